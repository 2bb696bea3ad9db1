/*
 * Holds a Direct3D 9 index buffer, either created here or wrapped around one that belongs to
 * someone else. Both constructors fill the same description (index size, count, byte size, usage),
 * and the lock, read and write calls then go through shared helpers with this class's own error
 * texts. A constructor that fails reports it and leaves buffer_ null, so code that binds the
 * buffer must test get_d3d_buffer() first.
 */
#include "v3d/d3d9/d3d9_index_buffer.h"

#include "v3d/core/exceptor.h"
#include "v3d/d3d9/d3d9_tools.h"
#include "v3d/d3d9/d3d9_vertex_buffer.h"

namespace v3d {

namespace {

// The texts are in the system code page (GBK).
const char* CreationFailureText(HRESULT hr) {
    // These codes share the general text. E_OUTOFMEMORY is also what the constructor sets itself
    // when the byte length does not fit 32 bits.
    if (hr == D3DERR_NOTAVAILABLE || hr == E_OUTOFMEMORY || hr == D3DERR_INVALIDCALL) {
        // "Creating the index buffer failed, unknown error."
        return "\xB4\xB4\xBD\xA8\xCB\xF7\xD2\xFD\xBB\xBA\xB3\xE5\xCA\xA7\xB0\xDC\xA3\xAC\xCE\xB4\xD6\xAA\xB4"
               "\xED\xCE"
               "\xF3\xA1\xA3";
    }
    if (hr == D3DERR_OUTOFVIDEOMEMORY) {
        // "Creating the index buffer failed, not enough video or AGP memory."
        return "\xB4\xB4\xBD\xA8\xCB\xF7\xD2\xFD\xBB\xBA\xB3\xE5\xCA\xA7\xB0\xDC\xA3\xAC\xCF\xD4\xB4\xE6\xBB"
               "\xF2"
               "AGP\xB2\xBB\xD7\xE3\xA1\xA3";
    }
    // Other failure codes give an empty text, so the report still goes out but without a reason.
    return "";
}

const BufferLockReports kReports{"D3D9IndexBuffer::lock", "Index buffer is invaildate.",
                                 "Failed to lock index buffer!", "D3D9IndexBuffer::unlock()",
                                 "IDirect3DIndexBuffer9::Unlock() is failed!"};

}  // namespace

D3D9IndexBuffer::D3D9IndexBuffer(IDirect3DDevice9* device, bool indices_32bit, uint32_t index_count,
                                 uint32_t usage, bool system_memory) {
    usage_ = usage;
    system_memory_ = system_memory ? 1 : 0;
    indices_32bit_ = indices_32bit ? 1 : 0;
    index_size_ = indices_32bit ? 4 : 2;
    index_count_ = index_count;
    if (device == nullptr) {
        Exceptor(0, "dev is NULL!", "D3D9IndexBuffer::D3D9IndexBuffer", __FILE__, __LINE__, true);
        return;
    }
    // The product is taken in 64 bits because it can pass the 32-bit limit of CreateIndexBuffer.
    // With 4-byte indices a count of 0x40000000 gives 0x100000000, one more than UINT32_MAX, so
    // the device is not called and the creation fails. In 32 bits the same product would wrap to
    // 0.
    uint64_t length = static_cast<uint64_t>(index_size_) * index_count;
    HRESULT hr = length <= UINT32_MAX
                     ? device->CreateIndexBuffer(static_cast<UINT>(length), D3D9Tools::to_d3d_usage(usage),
                                                 indices_32bit ? D3DFMT_INDEX32 : D3DFMT_INDEX16,
                                                 BufferPool(usage, system_memory), &buffer_, nullptr)
                     : E_OUTOFMEMORY;
    if (FAILED(hr)) {
        buffer_ = nullptr;
        Exceptor(0, CreationFailureText(hr), "D3D9IndexBuffer::D3D9IndexBuffer", __FILE__, __LINE__, true);
        return;
    }
    // The byte size is set after success only; the count and index size above are already filled
    // in even when there is no native buffer.
    size_ = static_cast<uint32_t>(length);
}

// Takes its description from the native buffer instead of from arguments. No reference is added,
// so the owner of the buffer must keep it alive longer than this object.
D3D9IndexBuffer::D3D9IndexBuffer(IDirect3DIndexBuffer9* buffer) {
    D3DINDEXBUFFER_DESC desc{};
    if (buffer == nullptr || FAILED(buffer->GetDesc(&desc))) {
        Exceptor(0, "IDirect3DIndexBuffer9 *ib is an empty pointers!", "D3D9IndexBuffer::D3D9IndexBuffer",
                 __FILE__, __LINE__, true);
        return;
    }
    buffer_ = buffer;
    wrapped_ = 1;
    usage_ = D3D9Tools::from_d3d_usage(desc.Usage);
    // The dynamic flag is turned back into the engine's discardable usage, which is added to
    // whatever from_d3d_usage() returned.
    if ((desc.Usage & D3DUSAGE_DYNAMIC) != 0) {
        usage_ |= BBUSAGE_DISCARDABLE;
    }
    system_memory_ = desc.Pool == D3DPOOL_SYSTEMMEM || desc.Pool == D3DPOOL_SCRATCH ? 1 : 0;
    indices_32bit_ = desc.Format != D3DFMT_INDEX16 ? 1 : 0;
    index_size_ = indices_32bit_ != 0 ? 4 : 2;
    size_ = desc.Size;
    // The count follows from the byte size: 6000 bytes hold 3000 indices of 2 bytes or 1500 of 4
    // bytes.
    index_count_ = size_ / index_size_;
}

D3D9IndexBuffer::~D3D9IndexBuffer() {
    // A wrapped buffer was taken without a reference, so releasing it here would take one away
    // from its owner.
    if (buffer_ != nullptr && wrapped_ == 0) {
        buffer_->Release();
    }
}

void* D3D9IndexBuffer::lock(uint32_t offset, uint32_t length, uint32_t options) {
    return lock_native(buffer_, offset, length, options, kReports);
}

int32_t D3D9IndexBuffer::unlock() { return unlock_native(buffer_, kReports); }

void D3D9IndexBuffer::read(uint32_t offset, uint32_t length, void* destination) {
    read_bytes("D3D9IndexBuffer::read()", offset, length, destination);
}

void D3D9IndexBuffer::write(uint32_t offset, uint32_t length, const void* source, bool) {
    write_bytes("D3D9IndexBuffer::write()", offset, length, source);
}

}  // namespace v3d
