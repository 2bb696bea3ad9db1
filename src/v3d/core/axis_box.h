#pragma once
#include <cstdint>

#include "v3d/core/vector3.h"

namespace v3d {

// An axis-aligned box in local coordinates with an offset that places it in the world.
// Corner i takes the maximum x when bit 0 of i is set, the maximum y for bit 1 and the
// maximum z for bit 2.
class AxisBox {
public:
    AxisBox() = default;
    AxisBox(const Vector3& minimum, const Vector3& maximum)
        : minimum_(minimum), maximum_(maximum), dirty_(1) {}

    void set_minimum(const Vector3& v) {
        minimum_ = v;
        dirty_ = 1;
    }
    void set_maximum(const Vector3& v) {
        maximum_ = v;
        dirty_ = 1;
    }
    void get_minimum(Vector3& out) const { out = minimum_; }
    void get_maximum(Vector3& out) const { out = maximum_; }
    const Vector3& minimum() const { return minimum_; }
    const Vector3& maximum() const { return maximum_; }
    void set(const AxisBox& box) {
        minimum_ = box.minimum_;
        maximum_ = box.maximum_;
        dirty_ = 1;
    }
    // The corners stay local; the offset moves the world corners.
    void set_offset(const Vector3& v) {
        offset_ = v;
        dirty_ = 1;
    }
    const Vector3& get_offset() const { return offset_; }
    void get_centre(Vector3& out) const;
    void merge(const AxisBox& box);
    bool contains(const Vector3& p) const;
    // Boxes that only touch intersect.
    bool intersects(const AxisBox& box) const;
    // Copies the eight world corners; false for a null buffer.
    bool get_corners(Vector3* out);

private:
    Vector3 minimum_;
    Vector3 maximum_;
    mutable Vector3 centre_;
    Vector3 offset_;
    Vector3 corners_[8];
    Vector3 world_corners_[8];
    uint8_t dirty_ = 0;
};

}  // namespace v3d
