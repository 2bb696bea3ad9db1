#pragma once
#include <vector>

#include "platform/d3dx9/d3dx9.h"
#include "v3d/core/matrix4.h"
#include "v3d/d3d9/sub_mesh.h"

namespace v3d {

class D3D9Skeleton;

// A sub-mesh on the Direct3D 9 device. An imported piece wraps the buffers of its D3DX mesh and
// either follows a skin of its file's skeleton (skinned: a bone palette, skinned by the shader
// or, past the shader's palette, on the CPU into its skinned-vertices buffer) or the combined
// matrix of its own frame (rigid). A piece made by the mesh manager owns buffers it was given.
class D3D9SubMesh : public SubMesh {
public:
    // The sub-mesh takes over one reference to the mesh; neither argument is required.
    D3D9SubMesh(D3D9Skeleton* skeleton, ID3DXMesh* mesh);
    ~D3D9SubMesh() override;

    int32_t get_oriented_box(OrientedBox& out, uint32_t reserved) override;
    int32_t get_bounding_box(AxisBox& out, const Matrix4* transform) override;
    void fill_render_parameter(RenderParameter& parameter) override;
    int32_t share_animation(SubMesh* other) override;
    int32_t unshare_animation() override;
    void get_frame_matrix(Matrix4& out) const override { out = frame_matrix_; }
    IndexBuffer* get_index_buffer() const override { return index_buffer_; }
    VertexBuffer* get_vertex_buffer(uint32_t stream) const override;
    uint32_t get_primitive_count() const override;
    uint32_t get_vertex_count() const override;
    VertexDeclaration* get_vertex_declaration() const override { return declaration_; }
    void update(float time_step) override;

    // A copy for a mesh instance: on the instance's skeleton, sharing every buffer, the
    // declaration, the D3DX mesh and the matrices of this one; it frees nothing.
    D3D9SubMesh* make_instance_copy(D3D9Skeleton* skeleton) const;

    // Set up by the importer and the mesh manager; the sub-mesh owns what it is given.
    void add_vertex_buffer(VertexBuffer* buffer) { vertex_buffers_.push_back(buffer); }
    void set_index_buffer(IndexBuffer* buffer) { index_buffer_ = buffer; }
    void set_vertex_declaration(VertexDeclaration* declaration) { declaration_ = declaration; }
    void set_influence_count(uint32_t count) { influence_count_ = count; }
    // Makes a skinned piece of the skeleton's skin `skin`; `palette_limit` is the most bones
    // the skinning shader can take, beyond which it is skinned on the CPU.
    void set_skin(size_t skin, uint32_t bone_count, uint32_t palette_limit);
    void set_skinned_vertices(VertexBuffer* buffer) { skinned_vertices_ = buffer; }
    // Makes a rigid piece following a frame's combined matrix.
    void set_frame(const Matrix4* combined, D3D9Skeleton* attached);

    D3D9Skeleton* get_skeleton() const { return skeleton_; }
    ID3DXMesh* get_d3dx_mesh() const { return mesh_; }
    uint32_t get_influence_count() const { return influence_count_; }
    bool is_skinned() const { return skin_ >= 0; }
    bool is_cpu_skinned() const { return cpu_skinning_; }
    bool is_instance() const { return instance_ != 0; }
    uint32_t get_bone_count() const { return bone_count_; }
    const Matrix4* get_matrices() const { return matrix_; }
    VertexBuffer* get_skinned_vertices() const { return skinned_vertices_; }
    void set_frame_time(float time_step) { time_step_ = time_step; }

private:
    // Writes the current pose into the palette behind the matrix pointer: from the skeleton of
    // the skinned piece whose palette is shared, else from this piece's own skin.
    void pose_palette();
    // Poses the palette and skins stream 0 into the skinned-vertices buffer.
    HRESULT skin_on_cpu();
    // The box over `count` positions every `stride` bytes, each first moved by `transform`
    // (as a point, or with `normal_only` by its rotation and scale); 0 or the D3DX result.
    HRESULT box_over(const void* vertices, uint32_t count, uint32_t stride, const Matrix4* transform,
                     bool normal_only, AxisBox& out) const;
    HRESULT box_of_buffer(VertexBuffer* buffer, const Matrix4* transform, bool normal_only,
                          AxisBox& out) const;

    D3D9Skeleton* skeleton_;
    ID3DXMesh* mesh_;
    uint32_t influence_count_ = 0;
    uint8_t instance_ = 0;
    float time_step_ = 0.0f;
    uint32_t bone_count_ = 0;
    Matrix4* matrix_ = nullptr;
    Matrix4 frame_matrix_ = Matrix4::identity();
    D3D9Skeleton* attached_skeleton_ = nullptr;
    Matrix4* own_frame_matrix_ = nullptr;
    VertexBuffer* skinned_vertices_ = nullptr;
    VertexDeclaration* declaration_ = nullptr;
    // The skin of the skeleton this piece follows, or -1 for a rigid piece.
    int32_t skin_ = -1;
    bool cpu_skinning_ = false;
    // The palette this piece was given at import; the matrix pointer may point elsewhere while
    // the piece shares another's animation.
    std::vector<Matrix4> own_palette_;
    // While this piece shares a skinned piece's palette: the skeleton and skin that pose it.
    D3D9Skeleton* pose_skeleton_ = nullptr;
    int32_t pose_skin_ = -1;
    // What unshare_animation goes back to: the piece's palette or its own frame's matrix.
    Matrix4* own_matrices_ = nullptr;
};

}  // namespace v3d
