/*
 * Takes the length through fast_sqrt and normalises with it, so a normalised vector is only
 * approximately of unit length.
 */
#include "v3d/core/vector2.h"

#include "v3d/core/math_functions.h"

namespace v3d {

float Vector2::length() const { return fast_sqrt(x * x + y * y); }

void Vector2::normalise() {
    const float len = length();
    if (len > 1e-8f) {
        const float inv = 1.0f / len;
        x *= inv;
        y *= inv;
    }
}

}  // namespace v3d
