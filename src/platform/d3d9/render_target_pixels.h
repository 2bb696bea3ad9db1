#pragma once
#include <cstdint>
#include <vector>

#include "platform/d3d9/d3d9.h"

namespace platform::d3d9 {

// A render target's picture as 0xAARRGGBB words, top row first.
struct RenderTargetPixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The device's current render target read back through the device, so that whatever it still
// holds of the frame is drawn first. Empty when the target can't be read (not a 32-bit format,
// or no device).
RenderTargetPixels ReadRenderTarget(IDirect3DDevice9* device);

}  // namespace platform::d3d9
