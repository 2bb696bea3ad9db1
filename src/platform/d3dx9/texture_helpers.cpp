/*
 * Fits a texture request to the device's limits and creates a texture from the result.
 * D3DXCheckTextureRequirements rewrites the values it is pointed to, and D3DXCreateTexture gives
 * it the addresses of its own parameters, so the adjusted values go straight on to CreateTexture.
 * Sizes are settled before levels, because the longest chain depends on the clamped size.
 */
#include "platform/d3dx9/texture_helpers.h"

#include <algorithm>

#include "platform/d3d9/direct3d9.h"
#include "platform/d3d9/format_info.h"

namespace {

// Used to choose a fallback format. A format that isn't listed counts as having alpha, so its
// fallback keeps an alpha channel.
bool HasAlpha(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_X8R8G8B8:
        case D3DFMT_X8B8G8R8:
        case D3DFMT_R8G8B8:
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_X4R4G4B4:
        case D3DFMT_R3G3B2:
        case D3DFMT_L8:
        case D3DFMT_L16:
        case D3DFMT_R16F:
        case D3DFMT_R32F:
        case D3DFMT_G16R16:
        case D3DFMT_G16R16F:
        case D3DFMT_G32R32F:
        case D3DFMT_DXT1:
            return false;
        default:
            return true;
    }
}

}  // namespace

HRESULT D3DXCheckTextureRequirements(IDirect3DDevice9* device, UINT* width, UINT* height, UINT* levels,
                                     DWORD usage, D3DFORMAT* format, D3DPOOL) {
    if (!device) return D3DERR_INVALIDCALL;
    D3DCAPS9 caps;
    D3DDEVICE_CREATION_PARAMETERS creation;
    if (FAILED(device->GetDeviceCaps(&caps)) || FAILED(device->GetCreationParameters(&creation)))
        return D3DERR_INVALIDCALL;
    UINT w = width ? *width : 0;
    UINT h = height ? *height : 0;
    if (w == 0 || w >= D3DX_DEFAULT_NONPOW2) w = 256;
    if (h == 0 || h >= D3DX_DEFAULT_NONPOW2) h = 256;
    w = std::min<UINT>(w, caps.MaxTextureWidth);
    h = std::min<UINT>(h, caps.MaxTextureHeight);
    if (width) *width = w;
    if (height) *height = h;
    if (levels) {
        UINT full = 1;
        // Counts the levels down to 1x1: 256x64 takes eight halvings, so full is 9, and the
        // shorter side stays at 1 for the last two.
        for (UINT a = w, b = h; a > 1 || b > 1; a = std::max(1u, a / 2), b = std::max(1u, b / 2)) ++full;
        UINT wanted = *levels;
        if (wanted == 0 || wanted >= D3DX_FROM_FILE) wanted = full;
        if (!(caps.TextureCaps & D3DPTEXTURECAPS_MIPMAP)) wanted = 1;
        *levels = std::min(wanted, full);
    }
    if (format) {
        D3DFORMAT wanted = *format;
        if (wanted == D3DFMT_UNKNOWN || wanted == D3DFMT_FROM_FILE) wanted = D3DFMT_A8R8G8B8;
        IDirect3D9* direct3d = nullptr;
        if (SUCCEEDED(device->GetDirect3D(&direct3d))) {
            // The usage is part of the question, since a device may accept a format for plain
            // textures but refuse it for render targets.
            const auto supported = [&](D3DFORMAT candidate) {
                return SUCCEEDED(direct3d->CheckDeviceFormat(creation.AdapterOrdinal, creation.DeviceType,
                                                             D3DFMT_X8R8G8B8, usage, D3DRTYPE_TEXTURE,
                                                             candidate));
            };
            // An unsupported D3DFMT_R5G6B5 is tried as D3DFMT_X8R8G8B8 and becomes D3DFMT_A8R8G8B8
            // when that is refused too.
            if (!supported(wanted)) wanted = HasAlpha(wanted) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
            if (!supported(wanted)) wanted = D3DFMT_A8R8G8B8;
            direct3d->Release();
        }
        *format = wanted;
    }
    return D3D_OK;
}

HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture) {
    if (!device || !texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    const HRESULT hr = D3DXCheckTextureRequirements(device, &width, &height, &levels, usage, &format, pool);
    if (FAILED(hr)) return hr;
    return device->CreateTexture(width, height, levels, usage, format, pool, texture, nullptr);
}
