#pragma once
#include <cstdint>

// Scalar helpers of the engine. Lengths and normalisation throughout the engine use the fast
// approximate square root, so results match the values the content was tuned against.
namespace v3d {

constexpr float PI = 3.1415927f;
constexpr float HALF_PI = PI / 2.0f;
constexpr float QUARTER_PI = PI / 4.0f;

// Approximate square root from the bit pattern of x (no Newton step).
float fast_sqrt(float x);
// Approximate 1 / sqrt(x) with one Newton step.
float fast_inv_sqrt(float x);
float degree_to_radian(int32_t degrees);

float sqrt(float x);
float sin(float x);
float cos(float x);

struct Math {
    static float abs(float x);
};

}  // namespace v3d
