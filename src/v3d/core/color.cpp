#include "v3d/core/color.h"

#include <cmath>

namespace v3d {

namespace {

uint32_t Channel(float value) {
    const float scaled = value * 255.0f;
    // Values an int cannot hold (and NaN) would make the conversion undefined.
    if (!(std::fabs(scaled) < 2147483520.0f)) return 0;
    return static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFu;
}

}  // namespace

void Color::pack() { argb = Channel(a) << 24 | Channel(r) << 16 | Channel(g) << 8 | Channel(b); }

}  // namespace v3d
