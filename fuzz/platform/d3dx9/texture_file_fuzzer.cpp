// Texture files (PNG, JPEG, BMP, TGA, DDS) over any bytes, loaded onto the null device with the
// file's own size, levels and format and, from a second pass, resampled to powers of two with a
// full chain of levels, then every level read back.
#include <cstddef>
#include <cstdint>

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx9/d3dx9.h"

namespace {

IDirect3DDevice9* NullDevice() {
    static IDirect3DDevice9* device = [] {
        platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Null);
        IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferWidth = 64;
        parameters.BackBufferHeight = 64;
        parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
        parameters.BackBufferCount = 1;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.Windowed = TRUE;
        IDirect3DDevice9* made = nullptr;
        if (!d3d || FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                             &parameters, &made)))
            __builtin_trap();
        return made;
    }();
    return device;
}

void Load(const uint8_t* data, size_t size, UINT extent, UINT levels, D3DFORMAT format) {
    IDirect3DTexture9* texture = nullptr;
    D3DXIMAGE_INFO info{};
    HRESULT result = D3DXCreateTextureFromFileInMemoryEx(
        NullDevice(), data, static_cast<UINT>(size), extent, extent, levels, 0, format, D3DPOOL_MANAGED,
        D3DX_DEFAULT, D3DX_DEFAULT, 0, &info, nullptr, &texture);
    if (FAILED(result)) {
        if (texture) __builtin_trap();
        return;
    }
    for (DWORD level = 0; level < texture->GetLevelCount(); ++level) {
        D3DLOCKED_RECT locked{};
        if (SUCCEEDED(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY)))
            texture->UnlockRect(level);
    }
    texture->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Load(data, size, D3DX_DEFAULT_NONPOW2, D3DX_FROM_FILE, D3DFMT_FROM_FILE);
    Load(data, size, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_A8R8G8B8);
    return 0;
}
