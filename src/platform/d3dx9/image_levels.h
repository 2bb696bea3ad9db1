#pragma once
#include <cstdint>
#include <vector>

#include "platform/d3d9/d3d9_types.h"

namespace platform::d3dx9 {

// One mip level of a decoded image, rows packed without padding (block rows for a compressed
// format).
struct ImageLevel {
    UINT width = 0;
    UINT height = 0;
    std::vector<uint8_t> bits;
};

// A decoded image file: its pixel format and its levels, largest first.
struct ImageLevels {
    D3DFORMAT format = D3DFMT_UNKNOWN;
    std::vector<ImageLevel> levels;
};

}  // namespace platform::d3dx9
