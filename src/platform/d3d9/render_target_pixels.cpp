/*
 * Reads render target 0 through a temporary system-memory surface of the same size and format into
 * a tightly packed array. If the target, the copy or its lock can't be had, the picture stays
 * empty.
 */
#include "platform/d3d9/render_target_pixels.h"

#include <cstring>

namespace platform::d3d9 {

RenderTargetPixels ReadRenderTarget(IDirect3DDevice9* device) {
    RenderTargetPixels picture;
    IDirect3DSurface9* target = nullptr;
    if (!device || FAILED(device->GetRenderTarget(0, &target))) return picture;
    D3DSURFACE_DESC desc;
    target->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    if (SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                      &copy, nullptr)) &&
        SUCCEEDED(device->GetRenderTargetData(target, copy))) {
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            picture.width = static_cast<int32_t>(desc.Width);
            picture.height = static_cast<int32_t>(desc.Height);
            picture.pixels.resize(size_t(desc.Width) * desc.Height);
            // Pitch may exceed the bytes of a row, so rows are copied singly: at width 100 and
            // pitch 512, 400 bytes are taken and 112 skipped.
            for (UINT y = 0; y < desc.Height; ++y)
                std::memcpy(&picture.pixels[size_t(y) * desc.Width],
                            static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch,
                            size_t(desc.Width) * 4);
            copy->UnlockRect();
        }
    }
    // Runs after success and failure alike; copy is still null if it was never created.
    if (copy) copy->Release();
    target->Release();
    return picture;
}

}  // namespace platform::d3d9
