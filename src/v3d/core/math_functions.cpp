#include "v3d/core/math_functions.h"

#include <bit>
#include <cmath>

namespace v3d {

namespace {

// The magic constants work on the arithmetic shift of the signed bit pattern; the sums then
// wrap, as a negative input (rounding below zero) would otherwise overflow.
uint32_t HalfBits(float x) { return static_cast<uint32_t>(std::bit_cast<int32_t>(x) >> 1); }
float FromBits(uint32_t i) { return std::bit_cast<float>(i); }

}  // namespace

float fast_sqrt(float x) {
    const uint32_t half = HalfBits(x);
    const float s = FromBits(0x5F3759DFu - half);
    const float t = FromBits(half + 0x1FBCF800u);
    return (x * s + t) * 0.5f;
}

float fast_inv_sqrt(float x) {
    const float s = FromBits(0x5F3759DFu - HalfBits(x));
    return s * (1.5f - s * s * (x * 0.5f));
}

float degree_to_radian(int32_t degrees) { return static_cast<float>(degrees) * (PI / 180.0f); }

float sqrt(float x) { return std::sqrt(x); }
float sin(float x) { return std::sin(x); }
float cos(float x) { return std::cos(x); }
float Math::abs(float x) { return std::fabs(x); }

}  // namespace v3d
