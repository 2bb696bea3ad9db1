#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3dx9/image_levels.h"

// Conversions between the stored pixel formats and 32-bit ARGB words, which the loaders use
// wherever an image must be resized, given mip levels or changed to another format.
namespace platform::d3dx9 {

// Channel masks of an uncompressed format with up to 32 bits per pixel.
struct PixelMasks {
    UINT bits = 0;  // 8, 16, 24 or 32
    uint32_t red = 0, green = 0, blue = 0, alpha = 0;
    bool luminance = false;  // red holds luminance, copied to all three colours
};

// The masks of a Direct3D format; false for a format that is not a plain masked one.
bool MasksOf(D3DFORMAT format, PixelMasks* masks);
// The Direct3D format with exactly these masks, or D3DFMT_UNKNOWN.
D3DFORMAT FormatOfMasks(const PixelMasks& masks);

// Whether DecodeToArgb understands the format.
bool DecodesToArgb(D3DFORMAT format);
// A level of the format as ARGB words, top row first; empty when the level is too short.
std::vector<uint32_t> DecodeToArgb(const ImageLevel& level, D3DFORMAT format);
std::vector<uint32_t> DecodeMaskedToArgb(const uint8_t* bits, size_t size, UINT width, UINT height,
                                         const PixelMasks& masks);

// Whether EncodeFromArgb can write the format (A8R8G8B8, X8R8G8B8 and DXT1 to DXT5).
bool EncodesFromArgb(D3DFORMAT format);
ImageLevel EncodeFromArgb(const std::vector<uint32_t>& pixels, UINT width, UINT height, D3DFORMAT format);

// Resampled to another size (linear filtering).
std::vector<uint32_t> ResizeArgb(const std::vector<uint32_t>& pixels, UINT width, UINT height, UINT new_width,
                                 UINT new_height);
// The next smaller mip level: each texel the mean of the (up to) four below it.
std::vector<uint32_t> HalveArgb(const std::vector<uint32_t>& pixels, UINT width, UINT height);

}  // namespace platform::d3dx9
