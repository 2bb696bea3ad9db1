#pragma once
#include <cstdint>
#include <string>

#include "v3d/core/axis_box.h"
#include "v3d/core/oriented_box.h"

namespace v3d {

class Mesh;
class RenderPass;
class SceneManager;
class Skeleton;

// A named, drawable instance of a mesh in one scene manager, which creates and owns it. It binds
// the mesh to a render pass, keeps the mesh's skeleton for animation and caches the mesh's
// boxes.
class Entity {
public:
    Entity(const std::string& name, Mesh* mesh, SceneManager* scene_manager);
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    // An instance copy of a loaded mesh goes back to the mesh manager; the loaded mesh stays.
    virtual ~Entity();

    const std::string& get_name() const { return name_; }
    Mesh* get_mesh() const { return mesh_; }
    Skeleton* get_skeleton() const { return skeleton_; }
    void set_skeleton(Skeleton* skeleton) { skeleton_ = skeleton; }
    SceneManager* get_scene_manager() const { return scene_manager_; }

    int32_t set_render_pass(RenderPass* pass) {
        render_pass_ = pass;
        return 1;
    }
    RenderPass* get_render_pass() const { return render_pass_; }

    // With recompute set, the mesh first recomputes the box; all zero until then or until
    // set_bounding_box, so the entity counts as a point at its node. Answers 1.
    int32_t get_bounding_box(AxisBox& out, bool recompute);
    int32_t set_bounding_box(const AxisBox& box);
    // The box as the scene manager reads it every frame, without recomputing.
    const AxisBox& get_local_box() const { return bounding_box_; }
    int32_t get_oriented_box(OrientedBox& out, bool recompute);
    int32_t set_oriented_box(const OrientedBox& box);

private:
    std::string name_;
    Mesh* mesh_;
    Skeleton* skeleton_ = nullptr;
    RenderPass* render_pass_ = nullptr;
    SceneManager* scene_manager_;
    AxisBox bounding_box_;
    OrientedBox oriented_box_;
};

}  // namespace v3d
