/*
 * Keeps the list of sub-meshes that make up a mesh, together with its skeleton and its cached
 * bounding volumes. Whether a piece is deleted with the mesh depends on the instance flag: a
 * stored mesh deletes its whole list, an instance just the copies made for it. Both the destructor
 * and remove_submesh() ask the same ownership helper. The boxes are merged from the pieces on
 * request and otherwise returned as last computed.
 */
#include "v3d/d3d9/d3d9_mesh.h"

#include "v3d/d3d9/d3d9_skeleton.h"
#include "v3d/d3d9/d3d9_sub_mesh.h"
#include "v3d/d3d9/mesh_manager.h"

namespace v3d {

namespace {

// An instance shares the stored mesh's pieces and owns only the copies it made.
bool Owns(bool instance, SubMesh* submesh) {
    if (submesh == nullptr) return false;
    auto* piece = dynamic_cast<D3D9SubMesh*>(submesh);
    // For an instance, a piece that is not a D3D9SubMesh counts as shared and is never deleted
    // through it.
    return !instance || (piece != nullptr && piece->is_instance());
}

}  // namespace

D3D9Mesh::~D3D9Mesh() {
    for (SubMesh* submesh : submeshes_) {
        if (Owns(instance_ != 0, submesh)) delete submesh;
    }
    submeshes_.clear();
    delete skeleton_;
}

int32_t D3D9Mesh::add_submesh(SubMesh* submesh) {
    submeshes_.push_back(submesh);
    return 1;
}

int32_t D3D9Mesh::remove_submesh(uint32_t index) {
    if (index >= submeshes_.size()) return -1;
    SubMesh* submesh = submeshes_[index];
    // A piece an instance shares with its stored mesh leaves the list but lives on there.
    if (Owns(instance_ != 0, submesh)) {
        if (MeshManager* manager = MeshManager::get_singleton()) {
            // Deletion goes through the mesh manager when there is one, so that the piece is freed
            // by the same object that offers create_submesh().
            manager->destroy_submesh(&submesh);
        } else {
            delete submesh;
        }
    }
    submeshes_.erase(submeshes_.begin() + index);
    return 1;
}

SubMesh* D3D9Mesh::get_submesh(uint32_t index) const {
    return index < submeshes_.size() ? submeshes_[index] : nullptr;
}

// The slot is overwritten without deleting the piece it held; a caller that still needs that
// pointer must fetch it before the call.
int32_t D3D9Mesh::set_submesh(uint32_t index, SubMesh* submesh) {
    if (index >= submeshes_.size()) return -1;
    submeshes_[index] = submesh;
    return 1;
}

void D3D9Mesh::set_frame_time(float time_step) {
    time_step_ = time_step;
    for (SubMesh* submesh : submeshes_) {
        if (auto* piece = dynamic_cast<D3D9SubMesh*>(submesh)) piece->set_frame_time(time_step);
    }
}

Skeleton* D3D9Mesh::get_skeleton() const { return skeleton_; }

void D3D9Mesh::merge_boxes(AxisBox& out, const Matrix4* transform) {
    out = AxisBox(Vector3(), Vector3());
    for (size_t i = 0; i < submeshes_.size(); ++i) {
        if (submeshes_[i] == nullptr) continue;
        AxisBox box;
        if (submeshes_[i]->get_bounding_box(box, transform) < 0) continue;
        if (i == 0) {
            out.set(box);
        } else {
            out.merge(box);
        }
    }
}

// The transform counts only together with recompute. Without it the caller gets the box of the
// last recomputation, in whatever space that transform gave.
int32_t D3D9Mesh::get_bounding_box(AxisBox& out, bool recompute, const Matrix4* transform) {
    if (recompute) merge_boxes(bounding_box_, transform);
    out.set(bounding_box_);
    return 1;
}

int32_t D3D9Mesh::get_oriented_box(OrientedBox& out, bool recompute, const Matrix4* transform) {
    if (recompute) {
        AxisBox box;
        merge_boxes(box, transform);
        // The extents are half sizes: a box from -1 to 3 along x gives 2. The merged box is
        // already aligned to the axes, so the unit vectors serve as its axes.
        const Vector3 half = box.maximum().subtract(box.minimum()).scale(0.5f);
        oriented_box_.extents[0] = half.x;
        oriented_box_.extents[1] = half.y;
        oriented_box_.extents[2] = half.z;
        oriented_box_.axes[0] = Vector3::UNIT_X;
        oriented_box_.axes[1] = Vector3::UNIT_Y;
        oriented_box_.axes[2] = Vector3::UNIT_Z;
        oriented_box_.flag = 1;
    }
    out = oriented_box_;
    return 1;
}

}  // namespace v3d
