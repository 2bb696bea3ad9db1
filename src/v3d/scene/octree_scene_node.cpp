/*
 * Keeps a tree of transforms in step with a culling grid. The position, orientation and scale
 * setters put a root child on its parent's moved list for placing and mark the kept world matrices
 * from the node down as stale; get_world_transform rebuilds a matrix only when asked. Attaching
 * and detaching do the same, since a node without entities has no transform. Each membership entry
 * mirrors an entry in a cell, so both sides change together when nodes enter, shift or leave.
 */
#include "v3d/scene/octree_scene_node.h"

#include "v3d/core/camera.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/skeleton.h"
#include "v3d/d3d9/sub_mesh.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_space_partition.h"
#include "v3d/scene/render_para_queue.h"

namespace v3d {

OctreeSceneNode::OctreeSceneNode(const std::string& name, OctreeSceneNode* parent,
                                 SceneManager* scene_manager)
    : SceneNode(name), scene_manager_(scene_manager), parent_(parent) {}

// The parent must still be alive here, as its two lists are searched so that neither keeps a
// pointer to the deleted node.
OctreeSceneNode::~OctreeSceneNode() {
    leave_grid();
    destroy_all();
    if (is_root_child()) {
        std::erase(parent_->moved_children_, this);
        std::erase(parent_->animated_children_, this);
    }
}

void OctreeSceneNode::raise_moved() {
    // Listing only when the flag goes up keeps a node that moves several times from being listed
    // twice. Deeper nodes raise their flag but are never listed.
    if (!moved_ && is_root_child()) parent_->moved_children_.push_back(this);
    moved_ = 1;
}

void OctreeSceneNode::invalidate_world() {
    dirty_ = 1;
    // This must not stop at a node that is already dirty: one without entities stays dirty while
    // its children compute and keep clean matrices below it.
    for (const auto& [name, child] : children_) child->invalidate_world();
}

void OctreeSceneNode::take_moved_children(std::vector<OctreeSceneNode*>& buffer) {
    buffer.clear();
    // The swap hands the old buffer's storage back for the next round. The children's moved flags
    // stay set, and until clear_moved is called on a child, moving it does not list it again.
    buffer.swap(moved_children_);
}

void OctreeSceneNode::set_animated_child(OctreeSceneNode* child, bool animated) {
    // Without this check a repeated call would list the child twice.
    if (static_cast<bool>(child->animated_) == animated) return;
    child->animated_ = animated ? 1 : 0;
    if (animated) {
        animated_children_.push_back(child);
    } else {
        std::erase(animated_children_, child);
    }
}

bool OctreeSceneNode::fill_render_parameters(RenderParaQueue& queue) {
    const Entity* entity = get_first_entity();
    Mesh* mesh = entity != nullptr ? entity->get_mesh() : nullptr;
    if (mesh == nullptr) return true;
    // Poses the frames and bones at the animation's current time without advancing it.
    if (Skeleton* skeleton = mesh->get_skeleton()) skeleton->update(0.0f, &Matrix4::identity());
    for (SubMesh* submesh : mesh->get_submeshes()) {
        if (submesh == nullptr) continue;
        RenderParameter* parameter = queue.next();
        // The queue is full; the sub-meshes already queued are still drawn.
        if (parameter == nullptr) break;
        parameter->vertex_declaration = submesh->get_vertex_declaration();
        submesh->fill_render_parameter(*parameter);
    }
    return true;
}

bool OctreeSceneNode::set_pre_matrix(const Matrix4* matrix) {
    pre_matrix_ = matrix != nullptr ? std::make_unique<Matrix4>(*matrix) : nullptr;
    invalidate_world();
    return true;
}

bool OctreeSceneNode::get_pre_matrix(Matrix4& out) const {
    if (!pre_matrix_) return false;
    out = *pre_matrix_;
    return true;
}

bool OctreeSceneNode::set_post_matrix(const Matrix4* matrix) {
    post_matrix_ = matrix != nullptr ? std::make_unique<Matrix4>(*matrix) : nullptr;
    invalidate_world();
    return true;
}

bool OctreeSceneNode::get_post_matrix(Matrix4& out) const {
    if (!post_matrix_) return false;
    out = *post_matrix_;
    return true;
}

bool OctreeSceneNode::get_local_transform(Matrix4& out) {
    if (attached_.empty()) {
        out = Matrix4::identity();
        return true;
    }
    Matrix4 result = pre_matrix_ ? *pre_matrix_ : Matrix4::identity();
    Matrix4::multiply(result, result, Matrix4::make_scaling(scale_.x, scale_.y, scale_.z));
    Matrix4 rotation;
    orientation_.to_rotation_matrix(rotation);
    Matrix4::multiply(result, result, rotation);
    // Written after scale and rotation, so neither affects it: x = 5 under a scale of 2 stays 5.
    // It replaces any translation from the pre-matrix, while the post-matrix still acts on it.
    result.m[3][0] = position_.x;
    result.m[3][1] = position_.y;
    result.m[3][2] = position_.z;
    if (post_matrix_) Matrix4::multiply(result, result, *post_matrix_);
    out = result;
    return true;
}

bool OctreeSceneNode::get_world_transform(Matrix4& out) {
    // Returns before the dirty flag is touched, so the children of an empty node are placed as if
    // it and everything above it were at the origin.
    if (attached_.empty()) {
        out = Matrix4::identity();
        return true;
    }
    if (dirty_) {
        get_local_transform(world_matrix_);
        if (parent_ != nullptr) {
            Matrix4 parent_world;
            // Recurses upwards, refreshing stale ancestors on the way, and ends at a clean or
            // empty node or at the root.
            parent_->get_world_transform(parent_world);
            Matrix4::multiply(world_matrix_, world_matrix_, parent_world);
        }
        dirty_ = 0;
    }
    out = world_matrix_;
    return true;
}

bool OctreeSceneNode::get_own_position(Vector3& out) const {
    out = position_;
    return true;
}

bool OctreeSceneNode::get_world_position(Vector3& out) const {
    if (parent_ == nullptr) {
        out = position_;
        return true;
    }
    parent_->get_world_position(out);
    out.add_assign(position_);
    return true;
}

// The squared distance, from the node's own position without its parents': an offset of (3, 0, 4)
// gives 25. It serves for ordering, not for comparing with a length.
float OctreeSceneNode::get_camera_distance(const Camera& camera) const {
    const Vector3 d = position_.subtract(camera.get_position());
    return d.dot(d);
}

RenderPass* OctreeSceneNode::get_render_pass() const {
    const Entity* entity = get_first_entity();
    return entity != nullptr ? entity->get_render_pass() : nullptr;
}

OctreeSceneNode* OctreeSceneNode::create_child(const std::string& name) {
    // One lookup both tests the name and reserves the entry, so a taken name leaves the existing
    // child alone.
    auto [it, inserted] = children_.try_emplace(name, nullptr);
    if (!inserted) return nullptr;
    it->second = new OctreeSceneNode(name, this, scene_manager_);
    // New nodes start moved, so that the first update places them.
    if (parent_ == nullptr) moved_children_.push_back(it->second);
    return it->second;
}

OctreeSceneNode* OctreeSceneNode::get_child(const std::string& name) const {
    auto it = children_.find(name);
    return it == children_.end() ? nullptr : it->second;
}

bool OctreeSceneNode::destroy_child(const std::string& name) {
    auto it = children_.find(name);
    if (it == children_.end()) return false;
    OctreeSceneNode* child = it->second;
    children_.erase(it);
    delete child;
    return true;
}

void OctreeSceneNode::destroy_all() {
    attached_.clear();
    attached_count_ = 0;
    first_entity_ = nullptr;
    // Setting the node's own flag is enough, as no child outlives this call.
    dirty_ = 1;
    // The map is emptied before the children go, so that nothing on this live node still
    // names a deleted child.
    std::map<std::string, OctreeSceneNode*> children;
    children.swap(children_);
    for (auto& [name, child] : children) delete child;
}

void OctreeSceneNode::set_position(const Vector3& position) {
    position_ = position;
    mark_moved();
}

void OctreeSceneNode::set_orientation(const Quaternion& orientation) {
    orientation_ = orientation;
    mark_moved();
}

void OctreeSceneNode::rotate(const Quaternion& q) {
    orientation_ = Quaternion::multiply(q, orientation_);
    mark_moved();
}

void OctreeSceneNode::set_scale(const Vector3& scale) {
    scale_ = scale;
    mark_moved();
}

Entity* OctreeSceneNode::get_attached_object(const std::string& name) const {
    auto it = attached_.find(name);
    return it == attached_.end() ? nullptr : it->second;
}

int32_t OctreeSceneNode::attach_object(Entity* entity) {
    if (entity == nullptr) return -1;
    attached_[entity->get_name()] = entity;
    // Read again from the map, since the new name may sort first: attaching "a" after "b" makes
    // "a" the first entity.
    first_entity_ = attached_.begin()->second;
    // A node with nothing attached stands for no transform, to itself and to its children.
    invalidate_world();
    // The grid places a node by its first entity's box: a node that gained or lost one is
    // placed again, or a node attached after its first update would never be drawn.
    raise_moved();
    return ++attached_count_;
}

bool OctreeSceneNode::detach_object(const std::string& name) {
    if (attached_.erase(name) == 0) return false;
    first_entity_ = attached_.empty() ? nullptr : attached_.begin()->second;
    --attached_count_;
    invalidate_world();
    raise_moved();
    return true;
}

void OctreeSceneNode::add_membership(OctreeSpacePartition* cell, uint32_t index) {
    // Entries past the count are leftovers from earlier placements and are overwritten before the
    // vector grows.
    if (membership_count_ < memberships_.size()) {
        memberships_[membership_count_] = {index, cell};
    } else {
        memberships_.emplace_back(index, cell);
    }
    ++membership_count_;
}

void OctreeSceneNode::update_membership(const OctreeSpacePartition* cell, uint32_t index) {
    for (uint32_t i = 0; i < membership_count_; ++i) {
        if (memberships_[i].second == cell) {
            memberships_[i].first = index;
            return;
        }
    }
}

void OctreeSceneNode::leave_grid() {
    for (uint32_t i = 0; i < membership_count_; ++i) {
        // Removal may shift another node into the gap and renumber that node's entry; this node's
        // own entries hold still during the loop as long as it is in each cell once.
        memberships_[i].second->remove_node(memberships_[i].first);
    }
    membership_count_ = 0;
}

}  // namespace v3d
