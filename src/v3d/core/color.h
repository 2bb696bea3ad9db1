#pragma once
#include <cstdint>

namespace v3d {

// The engine's colour: four floats from 0 to 1 and the packed ARGB word the device takes.
// Only the constructors and pack() keep the word in step with the floats.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    uint32_t argb = 0;

    Color() = default;
    // Alpha is 0, not 1.
    Color(float red, float green, float blue) : r(red), g(green), b(blue) { pack(); }
    Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) { pack(); }

    // Each channel is the float times 255 truncated toward zero, of which the low 8 bits
    // are kept (so 1.5 packs as 126).
    void pack();
};

}  // namespace v3d
