#pragma once
#include "v3d/core/axis_box.h"
#include "v3d/core/oriented_box.h"
#include "v3d/d3d9/mesh.h"

namespace v3d {

class D3D9Skeleton;

// A mesh on the Direct3D 9 device. A stored mesh owns every sub-mesh in its list and its
// skeleton; an instance owns its skeleton copy and the sub-mesh copies it made.
class D3D9Mesh : public Mesh {
public:
    explicit D3D9Mesh(bool instance = false) { instance_ = instance ? 1 : 0; }
    ~D3D9Mesh() override;

    int32_t add_submesh(SubMesh* submesh) override;
    int32_t remove_submesh(uint32_t index) override;
    SubMesh* get_submesh(uint32_t index) const override;
    int32_t set_submesh(uint32_t index, SubMesh* submesh) override;
    uint32_t get_submesh_count() const override { return static_cast<uint32_t>(submeshes_.size()); }
    void set_frame_time(float time_step) override;
    Skeleton* get_skeleton() const override;
    int32_t get_oriented_box(OrientedBox& out, bool recompute, const Matrix4* transform) override;
    int32_t get_bounding_box(AxisBox& out, bool recompute, const Matrix4* transform) override;
    const std::vector<SubMesh*>& get_submeshes() const override { return submeshes_; }

    void set_skeleton(D3D9Skeleton* skeleton) { skeleton_ = skeleton; }
    D3D9Skeleton* get_d3d9_skeleton() const { return skeleton_; }

private:
    void merge_boxes(AxisBox& out, const Matrix4* transform);

    std::vector<SubMesh*> submeshes_;
    D3D9Skeleton* skeleton_ = nullptr;
    uint32_t reserved_ = 0;
    AxisBox bounding_box_;
    OrientedBox oriented_box_;
    float time_step_ = 0.0f;
};

}  // namespace v3d
