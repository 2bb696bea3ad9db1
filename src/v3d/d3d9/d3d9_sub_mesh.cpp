/*
 * Gives a piece of geometry its pose and its bounds, and describes it to the renderer. A piece
 * with a skin refreshes its bone palette from a skeleton and then passes it to the shader or
 * blends stream 0 into a second vertex buffer; a rigid piece reduces its pose to one matrix.
 * Pieces can read each other's matrices through a raw pointer, and instance copies also share the
 * buffers, so a pose holds only until the next piece writes the same palette. That is why drawing
 * and skinned bounds pose again just before they read. Instance copies free nothing and must not
 * outlive the piece they came from.
 */
#include "v3d/d3d9/d3d9_sub_mesh.h"

#include <cstring>

#include "v3d/core/axis_box.h"
#include "v3d/core/exceptor.h"
#include "v3d/core/oriented_box.h"
#include "v3d/d3d9/d3d9_skeleton.h"
#include "v3d/d3d9/d3d9_tools.h"
#include "v3d/d3d9/index_buffer.h"
#include "v3d/d3d9/render_parameter.h"
#include "v3d/d3d9/vertex_buffer.h"
#include "v3d/d3d9/vertex_declaration.h"

namespace v3d {

namespace {

// Reinterprets without converting, so Matrix4 must keep the memory layout of D3DXMATRIX, also when
// several lie in a row as a palette.
const D3DXMATRIX* AsD3DX(const Matrix4* m) { return reinterpret_cast<const D3DXMATRIX*>(m); }

void ReportNoStream() {
    Exceptor(-1, "Can not calculate bounding box, m_vertex_data is emtpy.", "D3D9SubMesh::get_bounding_box",
             __FILE__, __LINE__, true);
}

}  // namespace

D3D9SubMesh::D3D9SubMesh(D3D9Skeleton* skeleton, ID3DXMesh* mesh) : skeleton_(skeleton), mesh_(mesh) {}

// An instance copy holds the same raw pointers as its original, so freeing them here as well would
// delete them twice. The skeletons are not freed by either.
D3D9SubMesh::~D3D9SubMesh() {
    if (instance_ != 0) return;
    delete index_buffer_;
    for (VertexBuffer* buffer : vertex_buffers_) delete buffer;
    vertex_buffers_.clear();
    delete declaration_;
    delete skinned_vertices_;
    if (mesh_ != nullptr) mesh_->Release();
}

// Has to run before the piece is copied or shared: both take the raw palette pointer, and a second
// assign may move the storage under them. The entries start as identity, and bone_count_ is not
// set here but by the first posing. With a palette_limit of 50, 50 bones still go to the shader
// and 51 are skinned on the CPU.
void D3D9SubMesh::set_skin(size_t skin, uint32_t bone_count, uint32_t palette_limit) {
    skin_ = static_cast<int32_t>(skin);
    own_palette_.assign(bone_count, Matrix4::identity());
    matrix_ = own_palette_.data();
    own_matrices_ = matrix_;
    cpu_skinning_ = bone_count > palette_limit;
}

// Keeps the address, not the value, so later changes of the frame show up by themselves and the
// matrix must live as long as this piece and its copies.
void D3D9SubMesh::set_frame(const Matrix4* combined, D3D9Skeleton* attached) {
    // The frame's matrix is read, never written, through these pointers.
    own_frame_matrix_ = const_cast<Matrix4*>(combined);
    matrix_ = own_frame_matrix_;
    own_matrices_ = own_frame_matrix_;
    attached_skeleton_ = attached;
}

// The copy's own_palette_ stays empty: its matrix_ points into the original's palette. Instances
// on different skeletons thus overwrite one another's pose, and each has to pose again before it
// is drawn. The mesh gets no extra reference, which matches the destructor's early return.
D3D9SubMesh* D3D9SubMesh::make_instance_copy(D3D9Skeleton* skeleton) const {
    auto* copy = new D3D9SubMesh(skeleton, mesh_);
    copy->instance_ = 1;
    copy->index_buffer_ = index_buffer_;
    copy->name_ = name_;
    copy->primitive_type_ = primitive_type_;
    copy->matrix_ = matrix_;
    copy->own_matrices_ = own_matrices_;
    copy->bone_count_ = bone_count_;
    copy->declaration_ = declaration_;
    copy->influence_count_ = influence_count_;
    copy->vertex_buffers_ = vertex_buffers_;
    copy->skinned_vertices_ = skinned_vertices_;
    copy->skin_ = skin_;
    copy->cpu_skinning_ = cpu_skinning_;
    copy->own_frame_matrix_ = own_frame_matrix_;
    // An attached piece must step the skeleton of its own instance, not the one of the original; a
    // piece without an attached skeleton stays without.
    copy->attached_skeleton_ = attached_skeleton_ != nullptr ? skeleton : nullptr;
    copy->frame_matrix_ = frame_matrix_;
    copy->time_step_ = time_step_;
    copy->pose_skeleton_ = pose_skeleton_;
    copy->pose_skin_ = pose_skin_;
    return copy;
}

VertexBuffer* D3D9SubMesh::get_vertex_buffer(uint32_t stream) const {
    return stream < vertex_buffers_.size() ? vertex_buffers_[stream] : nullptr;
}

uint32_t D3D9SubMesh::get_vertex_count() const {
    return vertex_buffers_.empty() || vertex_buffers_[0] == nullptr ? 0
                                                                    : vertex_buffers_[0]->get_vertex_count();
}

// With an index buffer, three indices make one primitive, so 36 indices give 12, and
// primitive_type_ counts only without one. A negative count from the helper becomes 0.
uint32_t D3D9SubMesh::get_primitive_count() const {
    if (index_buffer_ != nullptr) return index_buffer_->get_index_count() / 3;
    const int64_t count = PrimitiveCountWithoutIndices(primitive_type_, get_vertex_count());
    return count > 0 ? static_cast<uint32_t>(count) : 0;
}

// On failure, -1, nothing has changed yet. own_matrices_ is left alone on success, which is what
// lets unshare_animation find the way back. If B shares A's palette and C then shares B, C takes
// A's skeleton and skin directly and does not depend on B staying shared.
int32_t D3D9SubMesh::share_animation(SubMesh* other) {
    auto* piece = dynamic_cast<D3D9SubMesh*>(other);
    if (piece == nullptr || piece->skeleton_ == nullptr) return -1;
    matrix_ = piece->matrix_;
    // A palette is only as current as its last posing, and the piece that owns it may not be
    // drawn at all (a part takes its slot): whoever draws through it poses it again from the
    // skeleton that animates it. Following a follower leads back to the same skeleton.
    if (piece->pose_skeleton_ != nullptr) {
        pose_skeleton_ = piece->pose_skeleton_;
        pose_skin_ = piece->pose_skin_;
    } else if (piece->skin_ >= 0) {
        pose_skeleton_ = piece->skeleton_;
        pose_skin_ = piece->skin_;
    } else {
        pose_skeleton_ = nullptr;
        pose_skin_ = -1;
    }
    return 1;
}

// Harmless on a piece that shares nothing, since matrix_ then already equals own_matrices_.
int32_t D3D9SubMesh::unshare_animation() {
    matrix_ = own_matrices_;
    pose_skeleton_ = nullptr;
    pose_skin_ = -1;
    return 1;
}

// The shared source is tried first because matrix_ then points at the other piece's palette, which
// is sized for that piece's skin; posing it from this piece's own skin could write past its end.
// bone_count_ is passed by reference and becomes the count of the skin that was posed. A rigid
// piece that shares no palette falls through both cases.
void D3D9SubMesh::pose_palette() {
    if (matrix_ == nullptr) return;
    if (pose_skeleton_ != nullptr) {
        pose_skeleton_->compute_bone_palette(static_cast<size_t>(pose_skin_), matrix_, bone_count_);
    } else if (skeleton_ != nullptr && skin_ >= 0) {
        skeleton_->compute_bone_palette(static_cast<size_t>(skin_), matrix_, bone_count_);
    }
}

HRESULT D3D9SubMesh::skin_on_cpu() {
    if (skeleton_ == nullptr || skin_ < 0 || matrix_ == nullptr || skinned_vertices_ == nullptr ||
        vertex_buffers_.empty() || mesh_ == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    pose_palette();
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    // The blending reads the vertex layout from the D3DX mesh, so stream 0 must hold vertices in
    // exactly that layout.
    HRESULT hr = mesh_->GetDeclaration(declaration);
    if (FAILED(hr)) return hr;
    VertexBuffer* source = vertex_buffers_[0];
    const void* from = source->lock(0, 0, BBLOCK_READONLY);
    void* to = skinned_vertices_->lock(0, 0, BBLOCK_DISCARD);
    // The smaller of the two counts keeps the blending inside both buffers.
    const uint32_t count = std::min(source->get_vertex_count(), skinned_vertices_->get_vertex_count());
    hr = from != nullptr && to != nullptr
             ? SkinBlendedVertices(declaration, AsD3DX(matrix_), bone_count_, from, to, count)
             : D3DERR_INVALIDCALL;
    // Each lock is undone on its own, because one may have succeeded where the other failed.
    if (from != nullptr) source->unlock();
    if (to != nullptr) skinned_vertices_->unlock();
    return hr;
}

// Moves every vertex before measuring, which gives a tighter box than turning the corners of a
// finished one. The position must be the first three floats of a vertex. With a transform that
// doubles and shifts x by 5, the point (1,0,0) counts as (7,0,0), or as (2,0,0) with normal_only.
// On failure the output box keeps its old values.
HRESULT D3D9SubMesh::box_over(const void* vertices, uint32_t count, uint32_t stride, const Matrix4* transform,
                              bool normal_only, AxisBox& out) const {
    D3DXVECTOR3 minimum{0, 0, 0};
    D3DXVECTOR3 maximum{0, 0, 0};
    HRESULT hr = D3D_OK;
    if (transform == nullptr) {
        hr = D3DXComputeBoundingBox(static_cast<const D3DXVECTOR3*>(vertices), count, stride, &minimum,
                                    &maximum);
    } else {
        std::vector<D3DXVECTOR3> moved(count);
        for (uint32_t i = 0; i < count; ++i) {
            D3DXVECTOR3 p;
            std::memcpy(&p, static_cast<const char*>(vertices) + static_cast<size_t>(i) * stride, sizeof p);
            if (normal_only) {
                D3DXVec3TransformNormal(&moved[i], &p, AsD3DX(transform));
            } else {
                D3DXVec3TransformCoord(&moved[i], &p, AsD3DX(transform));
            }
        }
        hr = D3DXComputeBoundingBox(moved.data(), count, sizeof(D3DXVECTOR3), &minimum, &maximum);
    }
    if (SUCCEEDED(hr)) {
        out.set_minimum(Vector3(minimum.x, minimum.y, minimum.z));
        out.set_maximum(Vector3(maximum.x, maximum.y, maximum.z));
    }
    return hr;
}

HRESULT D3D9SubMesh::box_of_buffer(VertexBuffer* buffer, const Matrix4* transform, bool normal_only,
                                   AxisBox& out) const {
    const void* vertices = buffer != nullptr ? buffer->lock(0, 0, BBLOCK_READONLY) : nullptr;
    if (vertices == nullptr) return D3DERR_INVALIDCALL;
    const HRESULT hr = box_over(vertices, buffer->get_vertex_count(), buffer->get_vertex_size(), transform,
                                normal_only, out);
    buffer->unlock();
    return hr;
}

// Without a skeleton the transform's translation is ignored. A skinned piece is measured from
// freshly blended vertices and does not use the transform at all. A rigid piece is measured where
// its frame and the transform together put it.
int32_t D3D9SubMesh::get_bounding_box(AxisBox& out, const Matrix4* transform) {
    if (vertex_buffers_.empty() || vertex_buffers_[0] == nullptr) {
        ReportNoStream();
        return -1;
    }
    if (skeleton_ == nullptr) return box_of_buffer(vertex_buffers_[0], transform, true, out);
    if (skin_ >= 0) {
        const HRESULT hr = skin_on_cpu();
        return FAILED(hr) ? hr : box_of_buffer(skinned_vertices_, nullptr, false, out);
    }
    // A step of zero refreshes the frames without moving the animation on. It has to come before
    // update, which reads the matrix of the frame.
    if (skeleton_->get_controller() != nullptr) skeleton_->update(0.0f, &Matrix4::identity());
    update(0.0f);
    Matrix4 placed = frame_matrix_;
    if (transform != nullptr) Matrix4::multiply(placed, frame_matrix_, *transform);
    return box_of_buffer(vertex_buffers_[0], &placed, false, out);
}

// The axes stay those of the coordinate system and the extents are half the sides: a box from
// (-1,0,2) to (3,4,4) gives 2, 2 and 1. On failure the output is not touched.
int32_t D3D9SubMesh::get_oriented_box(OrientedBox& out, uint32_t) {
    if (vertex_buffers_.empty() || vertex_buffers_[0] == nullptr) {
        ReportNoStream();
        return -1;
    }
    AxisBox box;
    HRESULT hr = D3D_OK;
    if (skeleton_ == nullptr) {
        hr = box_of_buffer(vertex_buffers_[0], nullptr, false, box);
    } else if (skin_ >= 0) {
        // Skinned here and now: the skinned-vertices buffer holds nothing until a piece is drawn.
        hr = skin_on_cpu();
        if (SUCCEEDED(hr)) hr = box_of_buffer(skinned_vertices_, nullptr, false, box);
    } else {
        hr = get_bounding_box(box, nullptr);
    }
    if (FAILED(hr)) return hr;
    const Vector3 half = box.maximum().subtract(box.minimum()).scale(0.5f);
    out.extents[0] = half.x;
    out.extents[1] = half.y;
    out.extents[2] = half.z;
    out.axes[0] = Vector3::UNIT_X;
    out.axes[1] = Vector3::UNIT_Y;
    out.axes[2] = Vector3::UNIT_Z;
    out.flag = 1;
    return hr;
}

// While the skeleton does not play, frame_matrix_ keeps its last value and a rigid piece stays in
// its held pose.
void D3D9SubMesh::update(float time_step) {
    if (skeleton_ == nullptr || skeleton_->is_playing() == 0) return;
    if (skin_ >= 0) {
        skin_on_cpu();
        return;
    }
    // True while a rigid piece takes its matrix from another piece. The attached skeleton is
    // stepped here only in that case, and the borrowed matrix is then combined with the piece's
    // own frame.
    const bool follows = matrix_ != own_frame_matrix_;
    if (follows && attached_skeleton_ != nullptr && attached_skeleton_->get_controller() != nullptr) {
        attached_skeleton_->update(time_step, &Matrix4::identity());
    }
    if (pose_skeleton_ != nullptr) pose_palette();
    // When the borrowed matrix is a palette, only its first entry is used, so the palette must be
    // posed before this line.
    if (matrix_ != nullptr) frame_matrix_ = *matrix_;
    if (follows && own_frame_matrix_ != nullptr)
        Matrix4::multiply(frame_matrix_, *own_frame_matrix_, frame_matrix_);
}

void D3D9SubMesh::fill_render_parameter(RenderParameter& parameter) {
    // Streams beyond the limit of the parameter block are dropped.
    parameter.stream_count =
        static_cast<uint32_t>(std::min<size_t>(vertex_buffers_.size(), RenderParameter::kMaxStreams));
    parameter.base_vertex = 0;
    parameter.submesh = this;
    for (uint32_t i = 0; i < parameter.stream_count; ++i) parameter.vertex_buffers[i] = vertex_buffers_[i];
    if (skeleton_ != nullptr && skin_ >= 0) {
        if (parameter.skinned_in_shader != 0 && !cpu_skinning_) {
            pose_palette();
            // Hands over the pointer, not a copy, so the palette must be used before another piece
            // sharing it is posed.
            parameter.bone_matrices = matrix_;
            parameter.bone_matrix_count = bone_count_;
            parameter.influence_count = influence_count_;
        } else {
            // Past the shader's palette the piece is skinned here, and the caller draws it without
            // the skinning shader. A skeleton that does not play still shows its held pose.
            parameter.skinned_in_shader = 0;
            skin_on_cpu();
            parameter.vertex_buffers[0] = skinned_vertices_;
            // The blended vertices are already placed by the bones; a matrix on top would move
            // them twice.
            parameter.own_matrix_flag = 0;
        }
    } else {
        // Only a skinned piece has a bone palette for the skinning shader: a rigid piece on a
        // pass that asks for the shader (monsters, mesh NPCs) is drawn by the fixed pipeline
        // with its frame's matrix, or the shader would place it by bones it does not have.
        parameter.skinned_in_shader = 0;
        if (skeleton_ != nullptr) {
            // Uses the step stored by set_frame_time, so that must be set before the piece is
            // drawn.
            update(time_step_);
            parameter.own_matrix_flag = 1;
            parameter.own_matrix = frame_matrix_;
        }
    }
    parameter.vertex_count = get_vertex_count();
    parameter.indexed = index_buffer_ != nullptr ? 1 : 0;
    if (index_buffer_ != nullptr) {
        parameter.primitive_count = index_buffer_->get_index_count() / 3;
        parameter.index_count = index_buffer_->get_index_count();
        parameter.index_buffer = index_buffer_;
    } else {
        const int64_t count = PrimitiveCountWithoutIndices(primitive_type_, parameter.vertex_count);
        // A negative count leaves the caller's primitive_count as it was.
        if (count >= 0) parameter.primitive_count = static_cast<uint32_t>(count);
        parameter.index_count = 0;
        parameter.index_buffer = nullptr;
    }
    parameter.start_index = 0;
    parameter.vertex_declaration = declaration_;
    parameter.primitive_type = primitive_type_;
}

}  // namespace v3d
