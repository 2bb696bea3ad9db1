/*
 * Intersects a ray with a plane from either side.
 */
#include "v3d/core/ray.h"

namespace v3d {

bool Ray::intersects(const Plane& plane, Vector3* out) const {
    const Vector3 normal(plane.a, plane.b, plane.c);
    const float den = direction.dot(normal);
    if (den == 0.0f) return false;
    // t counts lengths of direction, which need not be a unit vector.
    const float t = (-plane.d - origin.dot(normal)) / den;
    if (t < 0.0f) return false;
    if (out) *out = origin.add(direction.scale(t));
    return true;
}

}  // namespace v3d
