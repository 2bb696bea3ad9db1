// Texture files (PNG, JPEG, BMP, TGA, DDS) over any bytes, loaded onto the null device with the
// file's own size, levels and format and, from a second pass, resampled to powers of two with a
// full chain of levels, then every level read back.
#include <cstddef>
#include <cstdint>

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx9/d3dx9.h"
#include "support/null_device.h"

namespace {

void Load(const uint8_t* data, size_t size, UINT extent, UINT levels, D3DFORMAT format) {
    IDirect3DTexture9* texture = nullptr;
    D3DXIMAGE_INFO info{};
    HRESULT result = D3DXCreateTextureFromFileInMemoryEx(
        fuzzsupport::NullDevice(), data, static_cast<UINT>(size), extent, extent, levels, 0, format,
        D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, &info, nullptr, &texture);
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
