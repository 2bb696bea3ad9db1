/*
 * Keeps vertex and index buffers as plain memory that callers write through Lock and Unlock. A
 * writing lock first tells the owning device, then widens the storage's dirty range and raises the
 * object's content version. The index buffer compares that version with the one it last scanned,
 * so that a draw's index check can reuse the highest index found.
 */
#include "platform/d3d9/device/buffer_object.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d9/device/device_base.h"

namespace platform::d3d9 {

HRESULT BufferStorage::Lock(UINT offset, UINT size, void** data, DWORD flags) {
    if (!data) return D3DERR_INVALIDCALL;
    const UINT total = Size();
    if (offset > total) return D3DERR_INVALIDCALL;
    // A size of 0 locks the rest of the buffer (all of it from offset 0).
    if (size == 0) size = total - offset;
    // Comparing with the remainder cannot overflow as offset + size could, and total - offset
    // cannot wrap because a larger offset was refused above.
    if (size > total - offset) return D3DERR_INVALIDCALL;
    *data = data_.data() + offset;
    ++lockDepth_;
    if ((flags & D3DLOCK_READONLY) == 0 && size > 0) {
        // A discarding lock hands out a fresh buffer in the original; here the memory simply
        // stays, and the whole of it counts as rewritten.
        const UINT begin = (flags & D3DLOCK_DISCARD) ? 0 : offset;
        const UINT end = (flags & D3DLOCK_DISCARD) ? total : offset + size;
        // An empty range is replaced, not merged: joining a first write of 100 to 200 with the
        // initial 0 to 0 would wrongly mark bytes 0 to 100 as well.
        if (dirtyBegin >= dirtyEnd) {
            dirtyBegin = begin;
            dirtyEnd = end;
        } else {
            dirtyBegin = std::min(dirtyBegin, begin);
            dirtyEnd = std::max(dirtyEnd, end);
        }
    }
    return D3D_OK;
}

HRESULT BufferStorage::Unlock() {
    // Locks nest, so the buffer counts as locked until each successful Lock has been matched; an
    // Unlock too many is refused before the unsigned depth can wrap.
    if (lockDepth_ == 0) return D3DERR_INVALIDCALL;
    --lockDepth_;
    return D3D_OK;
}

namespace {

HRESULT OwnerDevice(DeviceBase* owner, IDirect3DDevice9** device) {
    if (!device || !owner) return D3DERR_INVALIDCALL;
    *device = owner;
    owner->AddRef();
    return D3D_OK;
}

}  // namespace

VertexBufferObject::VertexBufferObject(DeviceBase* device, const D3DVERTEXBUFFER_DESC& desc)
    : DeviceChild(device, ChildKind::VertexBuffer), desc_(desc), storage_(desc.Size) {}

VertexBufferObject::~VertexBufferObject() { LeaveOwner(); }

HRESULT VertexBufferObject::GetDevice(IDirect3DDevice9** device) { return OwnerDevice(Owner(), device); }

HRESULT VertexBufferObject::Lock(UINT offset, UINT size, void** data, DWORD flags) {
    // The device is told before the memory is handed out, while the old contents are still intact.
    // A buffer that outlived its device has no owner and skips this.
    if ((flags & D3DLOCK_READONLY) == 0 && Owner()) Owner()->BeforeChildWrite(*this);
    const HRESULT hr = storage_.Lock(offset, size, data, flags);
    // The version rises at the lock, before the caller has written. A scan made while the lock is
    // held would therefore be remembered as current, which is why draws must refuse a locked
    // buffer first.
    if (SUCCEEDED(hr) && (flags & D3DLOCK_READONLY) == 0) ++contentVersion;
    return hr;
}

HRESULT VertexBufferObject::Unlock() { return storage_.Unlock(); }

HRESULT VertexBufferObject::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = desc_;
    return D3D_OK;
}

IndexBufferObject::IndexBufferObject(DeviceBase* device, const D3DINDEXBUFFER_DESC& desc)
    : DeviceChild(device, ChildKind::IndexBuffer), desc_(desc), storage_(desc.Size) {}

IndexBufferObject::~IndexBufferObject() { LeaveOwner(); }

HRESULT IndexBufferObject::GetDevice(IDirect3DDevice9** device) { return OwnerDevice(Owner(), device); }

HRESULT IndexBufferObject::Lock(UINT offset, UINT size, void** data, DWORD flags) {
    if ((flags & D3DLOCK_READONLY) == 0 && Owner()) Owner()->BeforeChildWrite(*this);
    const HRESULT hr = storage_.Lock(offset, size, data, flags);
    if (SUCCEEDED(hr) && (flags & D3DLOCK_READONLY) == 0) ++contentVersion;
    return hr;
}

HRESULT IndexBufferObject::Unlock() { return storage_.Unlock(); }

bool IndexBufferObject::IndicesBelow(UINT first, UINT count, uint64_t limit) {
    // The whole buffer is scanned once per change, so a draw of checked content costs nothing.
    if (highestVersion_ != contentVersion) {
        highestIndex_ = HighestIndex(0, storage_.Size() / IndexSize());
        highestVersion_ = contentVersion;
    }
    // A high index elsewhere in the buffer must not fail this draw. With a highest index of 500
    // and a limit of 100, only the drawn range is scanned again, and that scan decides.
    return highestIndex_ < limit || HighestIndex(first, count) < limit;
}

UINT IndexBufferObject::HighestIndex(UINT first, UINT count) const {
    UINT highest = 0;
    const uint8_t* data = storage_.Data() + size_t(first) * IndexSize();
    for (UINT i = 0; i < count; ++i) {
        if (IndexSize() == 4) {
            uint32_t index;
            std::memcpy(&index, data + size_t(i) * 4, 4);
            highest = std::max<UINT>(highest, index);
        } else {
            uint16_t index;
            std::memcpy(&index, data + size_t(i) * 2, 2);
            highest = std::max<UINT>(highest, index);
        }
    }
    return highest;
}

HRESULT IndexBufferObject::GetDesc(D3DINDEXBUFFER_DESC* desc) {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = desc_;
    return D3D_OK;
}

}  // namespace platform::d3d9
