/*
 * Ties a mesh to a scene manager and caches the mesh's boxes, so that culling can read them
 * without asking the mesh. The getters refresh the cache only when told to and when there is a
 * mesh; the setters overwrite it. Setting a different bounding box is reported to the scene
 * manager, setting an equal one is not.
 */
#include "v3d/scene/entity.h"

#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/scene/scene_manager.h"

namespace v3d {

Entity::Entity(const std::string& name, Mesh* mesh, SceneManager* scene_manager)
    : name_(name), mesh_(mesh), scene_manager_(scene_manager) {}

Entity::~Entity() {
    MeshManager* meshes = MeshManager::get_singleton();
    if (mesh_ != nullptr && mesh_->is_instance() && meshes != nullptr)
        meshes->destroy_mesh(mesh_->get_name(), &mesh_);
}

int32_t Entity::get_bounding_box(AxisBox& out, bool recompute) {
    if (recompute && mesh_ != nullptr) mesh_->get_bounding_box(bounding_box_, true, nullptr);
    out.set_minimum(bounding_box_.minimum());
    out.set_maximum(bounding_box_.maximum());
    return 1;
}

int32_t Entity::set_bounding_box(const AxisBox& box) {
    auto equal = [](const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    // Compared before the cache is overwritten, since afterwards the two boxes would be equal.
    const bool same =
        equal(box.minimum(), bounding_box_.minimum()) && equal(box.maximum(), bounding_box_.maximum());
    bounding_box_.set_minimum(box.minimum());
    bounding_box_.set_maximum(box.maximum());
    if (!same && scene_manager_ != nullptr) scene_manager_->entity_box_changed();
    return 1;
}

int32_t Entity::get_oriented_box(OrientedBox& out, bool recompute) {
    if (recompute && mesh_ != nullptr) mesh_->get_oriented_box(oriented_box_, true, nullptr);
    out = oriented_box_;
    return 1;
}

int32_t Entity::set_oriented_box(const OrientedBox& box) {
    oriented_box_ = box;
    return 1;
}

}  // namespace v3d
