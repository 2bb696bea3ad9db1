#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/d3d9/d3d9_types.h"

namespace platform::d3d9 {

// The next smaller mip level (max(1, width / 2) x max(1, height / 2)) of four-byte texels: each
// byte the rounded mean of the same byte of the four texels below it, a side of one texel
// standing in for its own missing neighbour.
void HalveTexels32(const uint8_t* source, UINT width, UINT height, size_t source_pitch, uint8_t* dest,
                   size_t dest_pitch);

}  // namespace platform::d3d9
