/*
 * Implements textures as a chain of surfaces that the texture owns, each half the size of the one
 * before. Calls that name a level check the index and go on to that surface, while mip generation
 * and preloading go to the device and do nothing once it has detached the texture. FilterMipLevels
 * instead fills the smaller levels in memory.
 */
#include "platform/d3d9/device/texture_object.h"

#include <algorithm>

#include "platform/d3d9/device/device_base.h"
#include "platform/d3d9/format_info.h"
#include "platform/d3d9/mip_halving.h"

namespace platform::d3d9 {

// Sides are halved rounding down and stop at 1, and the first level counts: 8x2, 4x1, 2x1, 1x1
// makes 4.
UINT FullMipLevelCount(UINT width, UINT height) {
    UINT levels = 1;
    while (width > 1 || height > 1) {
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
        ++levels;
    }
    return levels;
}

TextureObject::TextureObject(DeviceBase* device, UINT width, UINT height, UINT levels, DWORD usage,
                             D3DFORMAT format, D3DPOOL pool, bool withMemory)
    : DeviceChild(device, ChildKind::Texture), usage_(usage), format_(format) {
    UINT w = width;
    UINT h = height;
    // Makes exactly `levels` surfaces and does not stop at 1x1, so the count must be settled
    // before; zero makes none. A 5x3 texture continues with 2x1 and 1x1.
    for (UINT level = 0; level < levels; ++level) {
        D3DSURFACE_DESC desc{format, D3DRTYPE_SURFACE, usage, pool, D3DMULTISAMPLE_NONE, 0, w, h};
        levels_.push_back(std::make_unique<SurfaceObject>(device, desc, withMemory, this, level));
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
}

TextureObject::~TextureObject() { LeaveOwner(); }

HRESULT TextureObject::GetDevice(IDirect3DDevice9** device) {
    if (!device || !Owner()) return D3DERR_INVALIDCALL;
    *device = Owner();
    (*device)->AddRef();
    return D3D_OK;
}

void TextureObject::GenerateMipSubLevels() {
    if (Owner()) Owner()->GenerateMips(*this);
}

HRESULT TextureObject::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (level >= levels_.size()) return D3DERR_INVALIDCALL;
    return levels_[level]->GetDesc(desc);
}

HRESULT TextureObject::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
    if (!surface || level >= levels_.size()) return D3DERR_INVALIDCALL;
    *surface = levels_[level].get();
    // The reference is taken on the texture, and the surface's Release gives it back there. The
    // level itself lives exactly as long as the texture.
    AddRef();
    return D3D_OK;
}

HRESULT TextureObject::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    if (level >= levels_.size()) return D3DERR_INVALIDCALL;
    return levels_[level]->LockRect(locked, rect, flags);
}

HRESULT TextureObject::UnlockRect(UINT level) {
    if (level >= levels_.size()) return D3DERR_INVALIDCALL;
    return levels_[level]->UnlockRect();
}

void FilterMipLevels(TextureObject& texture) {
    // The halving works on 32-bit texels; textures of other formats are left as they are.
    if (FormatUnitBytes(texture.Format()) != 4 || IsCompressedFormat(texture.Format())) return;
    // Each level is made from the one just filled, so the order must run from large to small.
    for (UINT level = 1; level < texture.GetLevelCount(); ++level) {
        SurfaceObject& big = *texture.Level(level - 1);
        SurfaceObject& small = *texture.Level(level);
        // All levels are made with the same withMemory, so a texture without memory leaves at
        // level 1 with its version unchanged.
        if (!big.HasMemory() || !small.HasMemory()) return;
        HalveTexels32(big.Bits().data(), big.Desc().Width, big.Desc().Height, big.Pitch(),
                      small.Bits().data(), small.Pitch());
    }
    // One step covers all the levels written, and a texture with a single level gets it too.
    ++texture.contentVersion;
}

void PreloadTexture(IDirect3DTexture9* texture) {
    auto* object = static_cast<TextureObject*>(texture);
    if (object && object->Owner()) object->Owner()->Preload(*object);
}

bool TakeLevelBits(IDirect3DTexture9* texture, UINT level, std::vector<uint8_t>&& bits) {
    // Every texture the devices hand out is a TextureObject, as the devices themselves assume.
    auto* object = static_cast<TextureObject*>(texture);
    // On false nothing has been moved out of `bits`, so the caller can still use them.
    if (!object || level >= object->GetLevelCount()) return false;
    return object->Level(level)->TakeBits(std::move(bits));
}

}  // namespace platform::d3d9
