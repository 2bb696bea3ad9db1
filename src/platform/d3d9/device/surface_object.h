#pragma once
#include <cstddef>
#include <vector>

#include "platform/d3d9/d3d9_resources.h"
#include "platform/d3d9/device/ref_counted.h"

namespace platform::d3d9 {

class TextureObject;

// A surface: a level of a texture (its references are the texture's), a back buffer, a depth
// surface or an off-screen plain surface. Holds its pixels in memory when it can be locked or
// when the backend keeps images in memory; that memory is made, cleared, on first use, so that a
// level whose whole content arrives at once is never cleared first.
class SurfaceObject : public IDirect3DSurface9, public DeviceChild {
public:
    SurfaceObject(DeviceBase* device, const D3DSURFACE_DESC& desc, bool withMemory, TextureObject* container,
                  UINT level);
    ~SurfaceObject() override;

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    const D3DSURFACE_DESC& Desc() const { return desc_; }
    bool HasMemory() const { return bytes_ != 0; }
    std::vector<uint8_t>& Bits();
    // Makes the bytes the whole content, without a copy, as a write through a lock would; false
    // (the bytes left to the caller) when the surface keeps no memory, is locked or has another
    // size.
    bool TakeBits(std::vector<uint8_t>&& bits);
    UINT Pitch() const { return pitch_; }
    TextureObject* Container() const { return container_; }
    UINT Level() const { return level_; }
    // The content changed outside a lock (a clear or a copy into memory).
    void MarkChanged();

private:
    D3DSURFACE_DESC desc_;
    std::vector<uint8_t> bits_;
    size_t bytes_ = 0;  // of the memory image; 0 without one
    UINT pitch_ = 0;
    TextureObject* container_;
    UINT level_;
    ULONG references_ = 1;
    bool locked_ = false;
    bool lockedReadOnly_ = false;
};

}  // namespace platform::d3d9
