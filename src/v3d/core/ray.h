#pragma once
#include "v3d/core/plane.h"
#include "v3d/core/vector3.h"

namespace v3d {

struct Ray {
    Vector3 direction;
    Vector3 origin;

    Ray() = default;
    Ray(const Vector3& origin_, const Vector3& direction_) : direction(direction_), origin(origin_) {}

    void get_direction(Vector3& out) const { out = direction; }
    void get_origin(Vector3& out) const { out = origin; }
    // False when the ray runs parallel to the plane or meets it behind its origin; the out
    // point, when given, is then left untouched.
    bool intersects(const Plane& plane, Vector3* out) const;
};

}  // namespace v3d
