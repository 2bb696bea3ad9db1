#include "platform/d3d9/device/texture_object.h"

#include <algorithm>

#include "platform/d3d9/device/device_base.h"
#include "platform/d3d9/format_info.h"

namespace platform::d3d9 {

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
    if (FormatUnitBytes(texture.Format()) != 4 || IsCompressedFormat(texture.Format())) return;
    for (UINT level = 1; level < texture.GetLevelCount(); ++level) {
        SurfaceObject& big = *texture.Level(level - 1);
        SurfaceObject& small = *texture.Level(level);
        if (!big.HasMemory() || !small.HasMemory()) return;
        const UINT bw = big.Desc().Width, bh = big.Desc().Height;
        for (UINT y = 0; y < small.Desc().Height; ++y) {
            for (UINT x = 0; x < small.Desc().Width; ++x) {
                // Box filter over the (up to) four texels below this one.
                UINT sum[4] = {0, 0, 0, 0};
                UINT taken = 0;
                for (UINT dy = 0; dy < 2; ++dy) {
                    for (UINT dx = 0; dx < 2; ++dx) {
                        const UINT sx = std::min(bw - 1, x * 2 + dx), sy = std::min(bh - 1, y * 2 + dy);
                        const uint8_t* texel = big.Bits().data() + size_t(sy) * big.Pitch() + sx * 4;
                        for (int c = 0; c < 4; ++c) sum[c] += texel[c];
                        ++taken;
                    }
                }
                uint8_t* out = small.Bits().data() + size_t(y) * small.Pitch() + x * 4;
                for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>((sum[c] + taken / 2) / taken);
            }
        }
    }
    ++texture.contentVersion;
}

}  // namespace platform::d3d9
