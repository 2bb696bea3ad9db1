#pragma once
#include "platform/d3d9/d3d9.h"
#include "v3d/d3d9/vertex_buffer.h"

namespace v3d {

class D3D9VertexBuffer : public VertexBuffer {
public:
    // A new buffer of vertex size x vertex count bytes. A failure is reported and leaves the
    // object without a native buffer.
    D3D9VertexBuffer(IDirect3DDevice9* device, uint32_t vertex_size, uint32_t vertex_count, uint32_t usage,
                     bool system_memory);
    // Wraps a buffer of a loaded mesh without owning it.
    D3D9VertexBuffer(IDirect3DVertexBuffer9* buffer, VertexDeclaration* declaration);
    ~D3D9VertexBuffer() override;

    void* lock(uint32_t offset, uint32_t length, uint32_t options) override;
    int32_t unlock() override;
    void read(uint32_t offset, uint32_t length, void* destination) override;
    void write(uint32_t offset, uint32_t length, const void* source, bool reserved = false) override;
    VertexDeclaration* get_vertex_declaration() const override { return declaration_; }

    IDirect3DVertexBuffer9* get_d3d_buffer() const { return buffer_; }

private:
    VertexDeclaration* declaration_ = nullptr;
    IDirect3DVertexBuffer9* buffer_ = nullptr;
    uint8_t wrapped_ = 0;
};

// The pool a buffer the manager makes lives in.
D3DPOOL BufferPool(uint32_t usage, bool system_memory);

}  // namespace v3d
