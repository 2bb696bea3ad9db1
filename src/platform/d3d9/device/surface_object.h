#pragma once
#include <vector>

#include "platform/d3d9/d3d9_resources.h"
#include "platform/d3d9/device/ref_counted.h"

namespace platform::d3d9 {

class TextureObject;

// A surface: a level of a texture (its references are the texture's), a back buffer, a depth
// surface or an off-screen plain surface. Holds its pixels in memory when it can be locked or
// when the backend keeps images in memory.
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
    bool HasMemory() const { return !bits_.empty(); }
    std::vector<uint8_t>& Bits() { return bits_; }
    UINT Pitch() const { return pitch_; }
    TextureObject* Container() const { return container_; }
    UINT Level() const { return level_; }
    // The content changed outside a lock (a clear or a copy into memory).
    void MarkChanged();

private:
    D3DSURFACE_DESC desc_;
    std::vector<uint8_t> bits_;
    UINT pitch_ = 0;
    TextureObject* container_;
    UINT level_;
    ULONG references_ = 1;
    bool locked_ = false;
    bool lockedReadOnly_ = false;
};

}  // namespace platform::d3d9
