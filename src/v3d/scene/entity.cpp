#include "v3d/scene/entity.h"

namespace v3d {

Entity::Entity(const std::string& name, Mesh* mesh, SceneManager* scene_manager)
    : name_(name), mesh_(mesh), scene_manager_(scene_manager) {}

Entity::~Entity() = default;

int32_t Entity::get_bounding_box(AxisBox& out, bool) {
    out.set_minimum(bounding_box_.minimum());
    out.set_maximum(bounding_box_.maximum());
    return 1;
}

int32_t Entity::set_bounding_box(const AxisBox& box) {
    bounding_box_.set_minimum(box.minimum());
    bounding_box_.set_maximum(box.maximum());
    return 1;
}

int32_t Entity::get_oriented_box(OrientedBox& out, bool) {
    out = oriented_box_;
    return 1;
}

int32_t Entity::set_oriented_box(const OrientedBox& box) {
    oriented_box_ = box;
    return 1;
}

}  // namespace v3d
