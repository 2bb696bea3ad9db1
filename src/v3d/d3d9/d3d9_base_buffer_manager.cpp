/*
 * Creates the Direct3D 9 vertex buffers, index buffers and vertex declarations behind the engine's
 * base types, each on the manager's device. The objects come from plain new and no list of them is
 * kept here, so deleting them falls to the code that receives them.
 */
#include "v3d/d3d9/d3d9_base_buffer_manager.h"

#include "v3d/d3d9/d3d9_index_buffer.h"
#include "v3d/d3d9/d3d9_vertex_buffer.h"
#include "v3d/d3d9/d3d9_vertex_declaration.h"

namespace v3d {

VertexBuffer* D3D9BaseBufferManager::create_vertex_buffer(uint32_t vertex_size, uint32_t vertex_count,
                                                          uint32_t usage, bool system_memory) {
    return new D3D9VertexBuffer(device_, vertex_size, vertex_count, usage, system_memory);
}

VertexDeclaration* D3D9BaseBufferManager::create_vertex_declaration() {
    return new D3D9VertexDeclaration(device_);
}

IndexBuffer* D3D9BaseBufferManager::create_index_buffer(bool indices_32bit, uint32_t index_count,
                                                        uint32_t usage, bool system_memory) {
    return new D3D9IndexBuffer(device_, indices_32bit, index_count, usage, system_memory);
}

}  // namespace v3d
