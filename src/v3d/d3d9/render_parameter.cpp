/*
 * Returns a draw record to an empty, indexed triangle list with an identity matrix; the
 * constructor relies on it for the fields that have no initialiser.
 */
#include "v3d/d3d9/render_parameter.h"

namespace v3d {

void RenderParameter::reset() {
    submesh = nullptr;
    for (VertexBuffer*& buffer : vertex_buffers) {
        buffer = nullptr;
    }
    stream_count = 0;
    base_vertex = 0;
    vertex_count = 0;
    vertex_declaration = nullptr;
    indexed = 1;
    primitive_count = 0;
    index_count = 0;
    index_buffer = nullptr;
    start_index = 0;
    software_vertex_processing = 0;
    primitive_type = 3;
    own_matrix_flag = 0;
    own_matrix = Matrix4::identity();
}

}  // namespace v3d
