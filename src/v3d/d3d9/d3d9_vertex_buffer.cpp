/*
 * Holds a Direct3D 9 vertex buffer in one of two ways: made on the device and owned, or borrowed
 * from a loaded mesh. The constructors record size, vertex count, usage and pool, and wrapped_
 * tells the destructor whether the native buffer is its to release. Locking, reading and writing
 * go through helpers of the base class, which get the byte range and the texts to report with.
 * After a failed construction buffer_ is null.
 */
#include "v3d/d3d9/d3d9_vertex_buffer.h"

#include "platform/d3d9/vertex_format.h"
#include "v3d/core/exceptor.h"
#include "v3d/d3d9/d3d9_tools.h"
#include "v3d/d3d9/d3d9_vertex_declaration.h"

namespace v3d {

namespace {

// The texts are in the system code page (GBK).
const char* CreationFailureText(HRESULT hr) {
    if (hr == D3DERR_NOTAVAILABLE || hr == E_OUTOFMEMORY || hr == D3DERR_INVALIDCALL) {
        // "Creating the vertex buffer failed, unknown error."
        return "\xB4\xB4\xBD\xA8\xB6\xA5\xB5\xE3\xBB\xBA\xB3\xE5\xCA\xA7\xB0\xDC\xA3\xAC\xCE\xB4\xD6\xAA\xB4"
               "\xED\xCE"
               "\xF3\xA1\xA3";
    }
    if (hr == D3DERR_OUTOFVIDEOMEMORY) {
        // "Creating the vertex buffer failed, not enough video or AGP memory."
        return "\xB4\xB4\xBD\xA8\xB6\xA5\xB5\xE3\xBB\xBA\xB3\xE5\xCA\xA7\xB0\xDC\xA3\xAC\xCF\xD4\xB4\xE6\xBB"
               "\xF2"
               "AGP\xB2\xBB\xD7\xE3\xA1\xA3";
    }
    return "";
}

const BufferLockReports kReports{"D3D9VertexBuffer::lock", "vertex_buffer is NULL!",
                                 "IDirect3DVertexBuffer9::Lock() is failed!", "D3D9VertexBuffer::unlock()",
                                 "IDirect3DVertexBuffer9::Unlock() is failed!"};

// A mesh with declaration data beyond any vertex format (tangents and the like) has none: the
// size of its vertex is read from the device declaration it was wrapped with.
uint32_t StreamZeroSize(VertexDeclaration* declaration) {
    // The cast gives null for a null declaration or one of another class, and the size is then 0.
    auto* device_declaration = dynamic_cast<D3D9VertexDeclaration*>(declaration);
    IDirect3DVertexDeclaration9* native =
        device_declaration != nullptr ? device_declaration->get_d3d_declaration() : nullptr;
    // The extra slot is for the end marker, which GetDeclaration also writes and at which
    // D3DXGetDeclVertexSize stops.
    D3DVERTEXELEMENT9 elements[MAXD3DDECLLENGTH + 1];
    UINT count = MAXD3DDECLLENGTH + 1;
    if (native == nullptr || FAILED(native->GetDeclaration(elements, &count))) return 0;
    return D3DXGetDeclVertexSize(elements, 0);
}

}  // namespace

// System memory outranks the dynamic bit. Otherwise a dynamic buffer must go to the default pool,
// because Direct3D 9 refuses dynamic usage in the managed one.
D3DPOOL BufferPool(uint32_t usage, bool system_memory) {
    if (system_memory) {
        return D3DPOOL_SYSTEMMEM;
    }
    return (usage & BBUSAGE_DYNAMIC) != 0 ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED;
}

D3D9VertexBuffer::D3D9VertexBuffer(IDirect3DDevice9* device, uint32_t vertex_size, uint32_t vertex_count,
                                   uint32_t usage, bool system_memory) {
    usage_ = usage;
    system_memory_ = system_memory ? 1 : 0;
    vertex_count_ = vertex_count;
    if (device == nullptr) {
        Exceptor(0, "dev is NULL!", "D3D9VertexBuffer::D3D9VertexBuffer", __FILE__, __LINE__, true);
        return;
    }
    made_on_device_ = 1;
    // The product is taken in 64 bits: 65536 vertices of 65536 bytes make 4294967296, which would
    // wrap to 0 in 32 bits and pass as an empty buffer. A length beyond 32 bits is treated as out
    // of memory without asking the device.
    uint64_t length = static_cast<uint64_t>(vertex_size) * vertex_count;
    HRESULT hr = length <= UINT32_MAX
                     ? device->CreateVertexBuffer(static_cast<UINT>(length), D3D9Tools::to_d3d_usage(usage),
                                                  0, BufferPool(usage, system_memory), &buffer_, nullptr)
                     : E_OUTOFMEMORY;
    if (FAILED(hr)) {
        buffer_ = nullptr;
        Exceptor(0, CreationFailureText(hr), "D3D9VertexBuffer::D3D9VertexBuffer", __FILE__, __LINE__, true);
        return;
    }
    vertex_size_ = vertex_size;
    // The size is kept for made buffers too: reads and writes are checked against it.
    size_ = static_cast<uint32_t>(length);
}

D3D9VertexBuffer::D3D9VertexBuffer(IDirect3DVertexBuffer9* buffer, VertexDeclaration* declaration) {
    D3DVERTEXBUFFER_DESC desc{};
    // GetDesc runs only once both pointers are known to be set. No field is assigned before this
    // check, so after a refusal the destructor finds no buffer to release.
    if (buffer == nullptr || declaration == nullptr || FAILED(buffer->GetDesc(&desc))) {
        Exceptor(0, "vertex_buffer is NULL!", "D3D9VertexBuffer::D3D9VertexBuffer", __FILE__, __LINE__, true);
        return;
    }
    // No reference is added, so the mesh must keep the buffer alive for as long as this object
    // uses it.
    buffer_ = buffer;
    declaration_ = declaration;
    wrapped_ = 1;
    made_on_device_ = 1;
    usage_ = D3D9Tools::from_d3d_usage(desc.Usage);
    // from_d3d_usage cannot produce the discardable bit. It is added here because the device
    // accepts discard locks on dynamic buffers, so plain D3DUSAGE_DYNAMIC becomes 5.
    if ((desc.Usage & D3DUSAGE_DYNAMIC) != 0) {
        usage_ |= BBUSAGE_DISCARDABLE;
    }
    system_memory_ = desc.Pool == D3DPOOL_SYSTEMMEM || desc.Pool == D3DPOOL_SCRATCH ? 1 : 0;
    // A buffer made from a vertex format code carries its layout in FVF; a zero there means that
    // only the declaration knows the vertex size.
    vertex_size_ = desc.FVF != 0 ? D3DXGetFVFVertexSize(desc.FVF) : StreamZeroSize(declaration);
    size_ = desc.Size;
    // Only whole vertices count: 1000 bytes at 32 per vertex give 31. An unknown vertex size of 0
    // gives a count of 0 instead of a division by zero.
    vertex_count_ = vertex_size_ != 0 ? size_ / vertex_size_ : 0;
}

D3D9VertexBuffer::~D3D9VertexBuffer() {
    if (buffer_ != nullptr && wrapped_ == 0) {
        buffer_->Release();
    }
}

void* D3D9VertexBuffer::lock(uint32_t offset, uint32_t length, uint32_t options) {
    return lock_native(buffer_, offset, length, options, kReports);
}

int32_t D3D9VertexBuffer::unlock() { return unlock_native(buffer_, kReports); }

void D3D9VertexBuffer::read(uint32_t offset, uint32_t length, void* destination) {
    read_bytes("D3D9VertexBuffer::read()", offset, length, destination);
}

void D3D9VertexBuffer::write(uint32_t offset, uint32_t length, const void* source, bool) {
    // The engine has always reported a failed write as its read.
    write_bytes("D3D9VertexBuffer::read()", offset, length, source);
}

}  // namespace v3d
