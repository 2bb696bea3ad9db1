/*
 * Classifies points and boxes against the six planes, whose positive side is outside. A box test
 * answers OUTSIDE as soon as one plane excludes the whole box, so a box that no single plane
 * excludes can be reported as INTERSECTS near an edge of the volume.
 */
#include "v3d/core/frustum.h"

#include <cmath>

namespace v3d {

bool Frustum::contains_point(float x, float y, float z) const {
    for (const Plane& plane : planes) {
        if (plane.distance(x, y, z) > 0.0f) return false;
    }
    return true;
}

int Frustum::test_box(const AxisBox& box) const {
    const Vector3 lo = box.minimum().add(box.get_offset());
    const Vector3 hi = box.maximum().add(box.get_offset());
    bool intersects = false;
    for (const Plane& plane : planes) {
        // The corner with the smallest signed distance; if even this one is outside the plane, so
        // is the whole box. For the plane x - 10 = 0 and a box from x 8 to 12, the near corner
        // gives -2 and the far one 2, hence INTERSECTS.
        const Vector3 near_vertex(plane.a >= 0.0f ? lo.x : hi.x, plane.b >= 0.0f ? lo.y : hi.y,
                                  plane.c >= 0.0f ? lo.z : hi.z);
        const Vector3 far_vertex(plane.a >= 0.0f ? hi.x : lo.x, plane.b >= 0.0f ? hi.y : lo.y,
                                 plane.c >= 0.0f ? hi.z : lo.z);
        if (plane.distance(near_vertex.x, near_vertex.y, near_vertex.z) > 0.0f) return OUTSIDE;
        // No early return here, since a later plane may still exclude the box.
        if (plane.distance(far_vertex.x, far_vertex.y, far_vertex.z) > 0.0f) intersects = true;
    }
    return intersects ? INTERSECTS : INSIDE;
}

int Frustum::test_oriented_box(const OrientedBox& box) const {
    bool intersects = false;
    for (const Plane& plane : planes) {
        const Vector3 normal(plane.a, plane.b, plane.c);
        // Half the box's width along the normal. With r = 2, a centre distance of 3 is OUTSIDE, 1
        // straddles and -3 is inside this plane. Both values scale with the normal's length, so it
        // need not be 1.
        const float r = std::fabs(normal.dot(box.axes[0]) * box.extents[0]) +
                        std::fabs(normal.dot(box.axes[1]) * box.extents[1]) +
                        std::fabs(normal.dot(box.axes[2]) * box.extents[2]);
        const float s = plane.distance(box.centre.x, box.centre.y, box.centre.z);
        if (std::fabs(r) >= std::fabs(s)) {
            intersects = true;
        } else if (s > 0.0f) {
            return OUTSIDE;
        }
    }
    return intersects ? INTERSECTS : INSIDE;
}

}  // namespace v3d
