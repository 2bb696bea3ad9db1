#pragma once
#include "platform/d3d9/d3d9.h"
#include "v3d/d3d9/index_buffer.h"

namespace v3d {

class D3D9IndexBuffer : public IndexBuffer {
public:
    // A new buffer of index count x 2 (or x 4) bytes. A failure is reported and leaves the
    // object without a native buffer.
    D3D9IndexBuffer(IDirect3DDevice9* device, bool indices_32bit, uint32_t index_count, uint32_t usage,
                    bool system_memory);
    // Wraps a buffer of a loaded mesh without owning it.
    explicit D3D9IndexBuffer(IDirect3DIndexBuffer9* buffer);
    ~D3D9IndexBuffer() override;

    void* lock(uint32_t offset, uint32_t length, uint32_t options) override;
    int32_t unlock() override;
    void read(uint32_t offset, uint32_t length, void* destination) override;
    void write(uint32_t offset, uint32_t length, const void* source, bool reserved = false) override;

    IDirect3DIndexBuffer9* get_d3d_buffer() const { return buffer_; }

private:
    IDirect3DIndexBuffer9* buffer_ = nullptr;
    uint8_t wrapped_ = 0;
};

}  // namespace v3d
