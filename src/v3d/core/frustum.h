#pragma once
#include "v3d/core/axis_box.h"
#include "v3d/core/oriented_box.h"
#include "v3d/core/plane.h"

namespace v3d {

// Six outward-facing planes; a point is inside when its distance to every plane is at most 0.
struct Frustum {
    enum PlaneIndex { LEFT = 0, RIGHT, TOP, BOTTOM, NEAR, FAR, PLANE_COUNT };
    // Results of the box tests.
    enum { OUTSIDE = 0, INTERSECTS = 1, INSIDE = 2 };

    Plane planes[PLANE_COUNT];

    bool contains_point(float x, float y, float z) const;
    bool contains_point(const Vector3& p) const { return contains_point(p.x, p.y, p.z); }
    // The box is taken at its offset.
    int test_box(const AxisBox& box) const;
    int test_oriented_box(const OrientedBox& box) const;
};

}  // namespace v3d
