#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/d3dx9/image_levels.h"

namespace platform::d3dx9 {

enum class PngRead {
    Decoded,
    Damaged,   // image data that inflates wrongly, to another size, or with an unknown row filter
    Declined,  // a PNG of another kind, or laid out in a way left to the general decoder
};

// Reads the PNG files the game ships, 8-bit grey or truecolour with or without alpha, not
// interlaced, without a palette or a transparent colour, into one level of A8R8G8B8 (X8R8G8B8
// without alpha) exactly as stb would decode them. The image data is inflated once, a few rows at
// a time, and is refused as soon as it runs past what the image needs. Declines any other PNG
// and any chunk layout stb might read otherwise (a chunk running past the end, a missing IEND,
// a chunk it would refuse or handle specially), so that what this answers is never a case where
// the two could differ.
PngRead ReadPlainPng(const uint8_t* bytes, size_t size, int max_side, ImageLevels* image);

}  // namespace platform::d3dx9
