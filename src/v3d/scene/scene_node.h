#pragma once
#include <cstdint>
#include <string>

#include "v3d/core/quaternion.h"
#include "v3d/core/vector3.h"
#include "v3d/scene/renderable.h"

namespace v3d {

// A named place in the world: scale, position relative to the parent, orientation and
// visibility. These setters only change the values; the octree node's versions also mark the
// node for repositioning.
class SceneNode : public Renderable {
public:
    explicit SceneNode(const std::string& name) : name_(name) {}

    virtual void get_position(Vector3& out) const { out = position_; }
    virtual void set_position(const Vector3& position) { position_ = position; }
    virtual void get_orientation(Quaternion& out) const { out = orientation_; }
    virtual void set_orientation(const Quaternion& orientation) { orientation_ = orientation; }
    // Orientation = q * orientation.
    virtual void rotate(const Quaternion& q) { orientation_ = Quaternion::multiply(q, orientation_); }
    virtual void get_scale(Vector3& out) const { out = scale_; }
    virtual void set_scale(const Vector3& scale) { scale_ = scale; }
    virtual std::string get_name() const { return name_; }
    // A hidden node is neither animated nor drawn.
    virtual uint8_t is_visible() const { return visible_; }
    virtual void set_visible(uint8_t visible) { visible_ = visible; }

protected:
    Vector3 scale_ = Vector3(1.0f, 1.0f, 1.0f);
    Vector3 position_;
    Quaternion orientation_;
    uint8_t visible_ = 1;
    std::string name_;
};

}  // namespace v3d
