/*
 * Implements surfaces that stand alone or form one level of a texture. A level passes its
 * references, its device lookup and its change marks on to the texture, while a stand-alone
 * surface handles them itself. Content written through TakeBits or a writable LockRect is
 * announced to the device first and marked changed afterwards, for a lock at UnlockRect.
 */
#include "platform/d3d9/device/surface_object.h"

#include "platform/d3d9/device/device_base.h"
#include "platform/d3d9/device/texture_object.h"
#include "platform/d3d9/format_info.h"

namespace platform::d3d9 {

// A texture level gives DeviceChild no device, so only the texture is registered and the level's
// own Owner() is null.
SurfaceObject::SurfaceObject(DeviceBase* device, const D3DSURFACE_DESC& desc, bool withMemory,
                             TextureObject* container, UINT level)
    : DeviceChild(container ? nullptr : device, ChildKind::Surface),
      desc_(desc),
      container_(container),
      level_(level) {
    pitch_ = FormatRowPitch(desc.Format, desc.Width);
    if (withMemory) bytes_ = static_cast<size_t>(pitch_) * FormatRowCount(desc.Format, desc.Height);
}

SurfaceObject::~SurfaceObject() { LeaveOwner(); }

ULONG SurfaceObject::AddRef() {
    if (container_) return container_->AddRef();
    return ++references_;
}

ULONG SurfaceObject::Release() {
    if (container_) return container_->Release();
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT SurfaceObject::GetDevice(IDirect3DDevice9** device) {
    if (!device) return D3DERR_INVALIDCALL;
    if (container_) return container_->GetDevice(device);
    *device = Owner();
    if (!*device) return D3DERR_INVALIDCALL;
    (*device)->AddRef();
    return D3D_OK;
}

HRESULT SurfaceObject::GetDesc(D3DSURFACE_DESC* desc) {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = desc_;
    return D3D_OK;
}

std::vector<uint8_t>& SurfaceObject::Bits() {
    // A size other than bytes_ means the memory was not made yet. Bytes moved in by TakeBits
    // already have that size and are not cleared.
    if (bits_.size() != bytes_) bits_.assign(bytes_, 0);
    return bits_;
}

bool SurfaceObject::TakeBits(std::vector<uint8_t>&& bits) {
    // A lock has handed out a pointer into bits_, which replacing the vector would leave dangling.
    if (bytes_ == 0 || locked_ || bits.size() != bytes_) return false;
    DeviceChild& written = container_ ? static_cast<DeviceChild&>(*container_) : *this;
    if (DeviceBase* device = written.Owner()) device->BeforeChildWrite(written);
    bits_ = std::move(bits);
    MarkChanged();
    return true;
}

HRESULT SurfaceObject::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    if (!locked || !HasMemory() || locked_) return D3DERR_INVALIDCALL;
    RECT area{0, 0, static_cast<int32_t>(desc_.Width), static_cast<int32_t>(desc_.Height)};
    // A rectangle must be non-empty and lie inside the surface; null locks all of it.
    if (rect) {
        if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
            rect->right > area.right || rect->bottom > area.bottom)
            return D3DERR_INVALIDCALL;
        area = *rect;
    }
    const bool compressed = IsCompressedFormat(desc_.Format);
    // Compressed formats are addressed in blocks of 4 by 4 texels: top 8 and left 4 become block
    // row 2 and block column 1, so pBits lies two pitches and one block into the memory.
    const size_t row = compressed ? static_cast<size_t>(area.top) / 4 : static_cast<size_t>(area.top);
    const size_t column = compressed ? static_cast<size_t>(area.left) / 4 : static_cast<size_t>(area.left);
    // The device is told before the pointer goes out, because the caller may write as soon as this
    // returns.
    if ((flags & D3DLOCK_READONLY) == 0) {
        DeviceChild& written = container_ ? static_cast<DeviceChild&>(*container_) : *this;
        if (DeviceBase* device = written.Owner()) device->BeforeChildWrite(written);
    }
    locked->Pitch = static_cast<INT>(pitch_);
    locked->pBits = Bits().data() + row * pitch_ + column * FormatUnitBytes(desc_.Format);
    locked_ = true;
    lockedReadOnly_ = (flags & D3DLOCK_READONLY) != 0;
    return D3D_OK;
}

HRESULT SurfaceObject::UnlockRect() {
    if (!locked_) return D3DERR_INVALIDCALL;
    locked_ = false;
    if (!lockedReadOnly_) MarkChanged();
    return D3D_OK;
}

void SurfaceObject::MarkChanged() {
    // Levels share the texture's version, so a change to one of them marks the whole texture.
    if (container_)
        ++container_->contentVersion;
    else
        ++contentVersion;
}

}  // namespace platform::d3d9
