/*
 * Answers centre, containment, overlap and corner queries for a box kept as a minimum and a
 * maximum. The first three use the local bounds without the offset; only the world corners include
 * it. Changes raise dirty_, and get_corners rebuilds its cached corners when it finds the flag
 * set.
 */
#include "v3d/core/axis_box.h"

#include <algorithm>

namespace v3d {

void AxisBox::get_centre(Vector3& out) const {
    centre_ = minimum_.add(maximum_).scale(0.5f);
    out = centre_;
}

void AxisBox::merge(const AxisBox& box) {
    minimum_ = Vector3(std::min(minimum_.x, box.minimum_.x), std::min(minimum_.y, box.minimum_.y),
                       std::min(minimum_.z, box.minimum_.z));
    maximum_ = Vector3(std::max(maximum_.x, box.maximum_.x), std::max(maximum_.y, box.maximum_.y),
                       std::max(maximum_.z, box.maximum_.z));
    // Without the flag get_corners would go on copying the corners from before the merge.
    dirty_ = 1;
}

bool AxisBox::contains(const Vector3& p) const {
    const float tolerance = 0.0001f;
    // The bounds are widened by the tolerance: with a maximum x of 1, 1.00005 counts as inside and
    // 1.001 does not.
    return p.x - minimum_.x > -tolerance && p.x - maximum_.x <= tolerance && p.y - minimum_.y > -tolerance &&
           p.y - maximum_.y <= tolerance && p.z - minimum_.z > -tolerance && p.z - maximum_.z <= tolerance;
}

bool AxisBox::intersects(const AxisBox& box) const {
    // A gap on a single axis is enough to keep the boxes apart.
    if (maximum_.x < box.minimum_.x || box.maximum_.x < minimum_.x) return false;
    if (maximum_.y < box.minimum_.y || box.maximum_.y < minimum_.y) return false;
    if (maximum_.z < box.minimum_.z || box.maximum_.z < minimum_.z) return false;
    return true;
}

bool AxisBox::get_corners(Vector3* out) {
    if (!out) return false;
    if (dirty_) {
        for (int i = 0; i < 8; ++i) {
            // Corner 5 has bits 0 and 2 set, so it takes maximum x, minimum y and maximum z.
            corners_[i] = Vector3((i & 1) ? maximum_.x : minimum_.x, (i & 2) ? maximum_.y : minimum_.y,
                                  (i & 4) ? maximum_.z : minimum_.z);
            world_corners_[i] = corners_[i].add(offset_);
        }
        dirty_ = 0;
    }
    std::copy(world_corners_, world_corners_ + 8, out);
    return true;
}

}  // namespace v3d
