#pragma once
#include <memory>
#include <vector>

#include "platform/d3d9/d3d9_resources.h"
#include "platform/d3d9/device/ref_counted.h"
#include "platform/d3d9/device/surface_object.h"

namespace platform::d3d9 {

// A two-dimensional texture with its mip levels; each level is a SurfaceObject.
class TextureObject : public RefCounted<IDirect3DTexture9>, public DeviceChild {
public:
    TextureObject(DeviceBase* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                  D3DPOOL pool, bool withMemory);

    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD GetLevelCount() override { return static_cast<DWORD>(levels_.size()); }
    void GenerateMipSubLevels() override;
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

    SurfaceObject* Level(UINT level) { return levels_[level].get(); }
    D3DFORMAT Format() const { return format_; }
    bool IsRenderTarget() const { return (usage_ & D3DUSAGE_RENDERTARGET) != 0; }

private:
    ~TextureObject() override;

    DWORD usage_;
    D3DFORMAT format_;
    std::vector<std::unique_ptr<SurfaceObject>> levels_;
};

// Fills each level below the first from the one above (a box filter) in the memory images of a
// texture of four-byte texels; any other texture is left as it is.
void FilterMipLevels(TextureObject& texture);

// Number of levels of a full mip chain down to 1 x 1.
UINT FullMipLevelCount(UINT width, UINT height);

// Gives a level of a texture (one the devices here made) the bytes as its whole content without
// a copy, as SurfaceObject::TakeBits does; false for a level out of range and where TakeBits is.
bool TakeLevelBits(IDirect3DTexture9* texture, UINT level, std::vector<uint8_t>&& bits);

// Hands a texture's content to the backend now rather than at its first draw (Direct3D's
// PreLoad): a load that happens while the screen waits anyway keeps the upload, fresh driver
// memory written, out of the first frame that draws it. Nothing for a null texture or where the
// backend keeps no copy of its own.
void PreloadTexture(IDirect3DTexture9* texture);

}  // namespace platform::d3d9
