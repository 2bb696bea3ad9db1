/*
 * Measures and normalises through fast_sqrt, so both results are approximate, and transforms
 * points by a full 4x4 matrix with a divide by w.
 */
#include "v3d/core/vector3.h"

#include "v3d/core/math_functions.h"
#include "v3d/core/matrix4.h"

namespace v3d {

float Vector3::length() const { return fast_sqrt(x * x + y * y + z * z); }

void Vector3::normalise() {
    const float len = length();
    if (len > 1e-8f) {
        const float inv = 1.0f / len;
        x *= inv;
        y *= inv;
        z *= inv;
    }
}

Vector3 Vector3::transform(const Matrix4& m) const {
    // A bottom row of 0, 0, 0, 1 gives w = 1, and the divide then changes nothing.
    const float w = m.m[3][0] * x + m.m[3][1] * y + m.m[3][2] * z + m.m[3][3];
    return {(m.m[0][0] * x + m.m[0][1] * y + m.m[0][2] * z + m.m[0][3]) / w,
            (m.m[1][0] * x + m.m[1][1] * y + m.m[1][2] * z + m.m[1][3]) / w,
            (m.m[2][0] * x + m.m[2][1] * y + m.m[2][2] * z + m.m[2][3]) / w};
}

}  // namespace v3d
