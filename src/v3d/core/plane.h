#pragma once
#include "v3d/core/vector3.h"

namespace v3d {

// The plane a*x + b*y + c*z + d = 0.
struct Plane {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;

    constexpr Plane() = default;
    constexpr Plane(float a_, float b_, float c_, float d_) : a(a_), b(b_), c(c_), d(d_) {}
    Plane(const Vector3& point, const Vector3& normal)
        : a(normal.x), b(normal.y), c(normal.z), d(-point.dot(normal)) {}

    float distance(float x, float y, float z) const { return a * x + b * y + c * z + d; }
    // True, with the crossing point, when the segment from p1 to p2 meets the plane
    // (an end point on the plane counts).
    bool intersects_segment(const Vector3& p1, const Vector3& p2, Vector3& out) const;
};

}  // namespace v3d
