/*
 * Finds where a segment crosses a plane, using the signed distances of its ends.
 */
#include "v3d/core/plane.h"

namespace v3d {

bool Plane::intersects_segment(const Vector3& p1, const Vector3& p2, Vector3& out) const {
    const Vector3 normal(a, b, c);
    const Vector3 direction = p2.subtract(p1);
    const float den = normal.dot(direction);
    // A parallel segment fails even when it lies in the plane.
    if (den == 0.0f) return false;
    // With end distances -2 and 6, den is 8 and t is -0.25, so subtracting moves a quarter of the
    // way to p2.
    const float t = (d + normal.dot(p1)) / den;
    const Vector3 hit = p1.subtract(direction.scale(t));
    const float s1 = distance(p1.x, p1.y, p1.z);
    const float s2 = distance(p2.x, p2.y, p2.z);
    if ((s1 <= 0.0f && s2 >= 0.0f) || (s1 >= 0.0f && s2 <= 0.0f)) {
        out = hit;
        return true;
    }
    return false;
}

}  // namespace v3d
