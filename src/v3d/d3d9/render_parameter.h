#pragma once
#include <cstdint>

#include "v3d/core/matrix4.h"

namespace v3d {

class IndexBuffer;
class SubMesh;
class VertexBuffer;
class VertexDeclaration;

// The draw record of one sub-mesh, filled by the sub-mesh and drawn by the render system.
class RenderParameter {
public:
    static constexpr uint32_t kMaxStreams = 16;

    RenderParameter() { reset(); }
    virtual ~RenderParameter() = default;

    // Every field with a reset value gets it; the skinning fields keep theirs.
    void reset();

    SubMesh* submesh;
    VertexBuffer* vertex_buffers[kMaxStreams];
    uint32_t stream_count;
    uint32_t base_vertex;
    uint32_t vertex_count;
    VertexDeclaration* vertex_declaration;
    uint32_t influence_count = 0;
    const Matrix4* bone_matrices = nullptr;
    uint32_t bone_matrix_count = 0;
    uint8_t skinned_in_shader = 0;
    uint8_t indexed;
    uint32_t primitive_count;
    uint32_t index_count;
    IndexBuffer* index_buffer;
    uint32_t start_index;
    uint8_t software_vertex_processing;
    // The engine's code: 0 points, 1 lines, 2 line strip, 3 triangles, 4 strip, 5 fan.
    int32_t primitive_type;
    uint8_t own_matrix_flag;
    Matrix4 own_matrix;
};

}  // namespace v3d
