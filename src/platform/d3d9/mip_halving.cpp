#include "platform/d3d9/mip_halving.h"

#include <algorithm>

namespace platform::d3d9 {

namespace {

// `right` is the step to the second texel of a pair: 4, or 0 on a side of one texel.
template <size_t right>
void HalveTexelRow(const uint8_t* top, const uint8_t* bottom, size_t texels, uint8_t* out) {
    for (size_t x = 0; x < texels; ++x) {
        const size_t at = 8 * x;
        for (size_t c = 0; c < 4; ++c)
            out[4 * x + c] = static_cast<uint8_t>(
                (top[at + c] + top[at + right + c] + bottom[at + c] + bottom[at + right + c] + 2) >> 2);
    }
}

}  // namespace

void HalveTexels32(const uint8_t* source, UINT width, UINT height, size_t source_pitch, uint8_t* dest,
                   size_t dest_pitch) {
    const UINT w = std::max(1u, width / 2), h = std::max(1u, height / 2);
    // Halving an even side pairs every texel; an odd side leaves its last row or column out.
    const size_t down = height > 1 ? source_pitch : 0;
    for (UINT y = 0; y < h; ++y) {
        const uint8_t* top = source + 2 * static_cast<size_t>(y) * source_pitch;
        uint8_t* out = dest + static_cast<size_t>(y) * dest_pitch;
        if (width > 1)
            HalveTexelRow<4>(top, top + down, w, out);
        else
            HalveTexelRow<0>(top, top + down, w, out);
    }
}

}  // namespace platform::d3d9
