/*
 * Declares the buffer factory that ties the engine's buffer interface to one Direct3D 9 device. It
 * stores the bare device pointer without taking a reference, so the device must stay alive as long
 * as objects are created through it.
 */
#pragma once
#include "platform/d3d9/d3d9.h"
#include "v3d/d3d9/base_buffer_manager.h"

namespace v3d {

class D3D9BaseBufferManager : public BaseBufferManager {
public:
    // On the render system's device (not owned).
    explicit D3D9BaseBufferManager(IDirect3DDevice9* device) : device_(device) {}

    VertexBuffer* create_vertex_buffer(uint32_t vertex_size, uint32_t vertex_count, uint32_t usage,
                                       bool system_memory) override;
    VertexDeclaration* create_vertex_declaration() override;
    IndexBuffer* create_index_buffer(bool indices_32bit, uint32_t index_count, uint32_t usage,
                                     bool system_memory) override;

private:
    IDirect3DDevice9* device_;
};

}  // namespace v3d
