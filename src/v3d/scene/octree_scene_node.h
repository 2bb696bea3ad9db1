#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "v3d/core/matrix4.h"
#include "v3d/scene/scene_node.h"

namespace v3d {

class Entity;
class OctreeSpacePartition;
class SceneManager;

// A node of a scene manager's tree. It owns its children, carries entities it does not own,
// and records the grid cells it is in. Wherever the node needs "its" entity it takes the first
// attached one in name order.
class OctreeSceneNode : public SceneNode {
public:
    OctreeSceneNode(const std::string& name, OctreeSceneNode* parent, SceneManager* scene_manager);
    // Leaves the grid and deletes the subtree; attached entities stay with their scene manager.
    ~OctreeSceneNode() override;

    bool fill_render_parameters(RenderParaQueue& queue) override;
    bool set_pre_matrix(const Matrix4* matrix) override;
    bool get_pre_matrix(Matrix4& out) const override;
    bool set_post_matrix(const Matrix4* matrix) override;
    bool get_post_matrix(Matrix4& out) const override;
    // Pre-matrix, scale, rotation, the position as translation, post-matrix; the identity
    // while nothing is attached.
    bool get_local_transform(Matrix4& out) override;
    // The local transform times the parent's world transform, kept until the node or one above
    // it changes.
    bool get_world_transform(Matrix4& out) override;
    bool get_own_position(Vector3& out) const override;
    // The sum of the positions up the tree; the parents' rotations and scales do not enter.
    bool get_world_position(Vector3& out) const override;
    float get_camera_distance(const Camera& camera) const override;
    RenderPass* get_render_pass() const override;

    // Null when a child of that name exists.
    virtual OctreeSceneNode* create_child(const std::string& name);
    virtual OctreeSceneNode* get_child(const std::string& name) const;
    // Deletes the child with its subtree; false when there is none.
    virtual bool destroy_child(const std::string& name);
    // Detaches every entity and deletes every child.
    virtual void destroy_all();

    void set_position(const Vector3& position) override;
    void set_orientation(const Quaternion& orientation) override;
    void rotate(const Quaternion& q) override;
    void set_scale(const Vector3& scale) override;

    virtual OctreeSceneNode* get_parent() const { return parent_; }
    virtual Entity* get_attached_object(const std::string& name) const;
    // Stores the entity under its name and answers the raised count (-1 for null). Attaching
    // under a taken name replaces the entry and still raises the count.
    virtual int32_t attach_object(Entity* entity);
    // False when nothing is attached under the name.
    virtual bool detach_object(const std::string& name);

    // The first attached entity in name order, or null.
    Entity* get_first_entity() const { return first_entity_; }
    int32_t get_attached_count() const { return attached_count_; }
    const std::map<std::string, OctreeSceneNode*>& get_children() const { return children_; }
    const std::map<std::string, Entity*>& get_attached_objects() const { return attached_; }
    SceneManager* get_scene_manager() const { return scene_manager_; }

    // Grid bookkeeping of the scene manager. The root keeps the lists of its children that moved
    // and of those that animate, so that a frame touches only those and the visible cells, not
    // every node.
    uint8_t is_moved() const { return moved_; }
    void clear_moved() { moved_ = 0; }
    // Queued in the scene manager's frame of that number (frames count from 1).
    bool is_queued(uint32_t frame) const { return queued_frame_ == frame; }
    void set_queued(uint32_t frame) { queued_frame_ = frame; }
    void add_membership(OctreeSpacePartition* cell, uint32_t index);
    // A cell moved this node to another entry.
    void update_membership(const OctreeSpacePartition* cell, uint32_t index);
    // Removes the node from every cell it is in.
    void leave_grid();
    uint32_t get_membership_count() const { return membership_count_; }
    OctreeSpacePartition* get_membership_cell(uint32_t i) const { return memberships_[i].second; }
    // Has the scene manager place the node again at its next update.
    void mark_moved() {
        raise_moved();
        invalidate_world();
    }
    // The children marked moved since the last call, handed over in the buffer (emptied first).
    void take_moved_children(std::vector<OctreeSceneNode*>& buffer);
    // Whether the child is in the list of children whose first entity has a skeleton.
    void set_animated_child(OctreeSceneNode* child, bool animated);
    const std::vector<OctreeSceneNode*>& get_animated_children() const { return animated_children_; }

private:
    bool is_root_child() const { return parent_ != nullptr && parent_->parent_ == nullptr; }
    void raise_moved();
    // The kept world transforms of the node and of everything below it are out of date.
    void invalidate_world();

    std::vector<std::pair<uint32_t, OctreeSpacePartition*>> memberships_;
    uint32_t membership_count_ = 0;
    SceneManager* scene_manager_;
    uint32_t queued_frame_ = 0;
    uint8_t moved_ = 1;
    uint8_t animated_ = 0;
    OctreeSceneNode* parent_;
    std::map<std::string, OctreeSceneNode*> children_;
    std::map<std::string, Entity*> attached_;
    // Kept with the map: culling asks for it for every node in a visible cell.
    Entity* first_entity_ = nullptr;
    int32_t attached_count_ = 0;
    // Set while world_matrix_ is out of date: drawing asks for every node's world transform each
    // frame, and a deep node would otherwise multiply its way up the whole chain every time.
    uint8_t dirty_ = 1;
    Matrix4 world_matrix_ = Matrix4::identity();
    std::unique_ptr<Matrix4> pre_matrix_;
    std::unique_ptr<Matrix4> post_matrix_;
    std::vector<OctreeSceneNode*> moved_children_;
    std::vector<OctreeSceneNode*> animated_children_;
};

}  // namespace v3d
