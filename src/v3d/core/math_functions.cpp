#include "v3d/core/math_functions.h"

#include <bit>
#include <cmath>

namespace v3d {

namespace {

// The magic constants work on the arithmetic shift of the signed bit pattern.
int32_t Bits(float x) { return std::bit_cast<int32_t>(x); }
float FromBits(int32_t i) { return std::bit_cast<float>(i); }

}  // namespace

float fast_sqrt(float x) {
    const int32_t half = Bits(x) >> 1;
    const float s = FromBits(0x5F3759DF - half);
    const float t = FromBits(half + 0x1FBCF800);
    return (x * s + t) * 0.5f;
}

float fast_inv_sqrt(float x) {
    const float s = FromBits(0x5F3759DF - (Bits(x) >> 1));
    return s * (1.5f - s * s * (x * 0.5f));
}

float degree_to_radian(int32_t degrees) { return static_cast<float>(degrees) * (PI / 180.0f); }

float sqrt(float x) { return std::sqrt(x); }
float sin(float x) { return std::sin(x); }
float cos(float x) { return std::cos(x); }
float Math::abs(float x) { return std::fabs(x); }

}  // namespace v3d
