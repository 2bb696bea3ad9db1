#pragma once
#include <cstdint>

// The client's colour value: four bytes red, green, blue, alpha, then the same four
// components as floats from 0 to 1. The GUI copies it whole into fonts and images and hands
// only the floats to the renderer; data tables and windows build it from either form.
struct Color {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    float fr = 0.0f;
    float fg = 0.0f;
    float fb = 0.0f;
    float fa = 0.0f;

    constexpr Color() = default;
    // The floats are kept as given; each byte is the float times 255 truncated toward zero,
    // of which the low 8 bits are kept.
    constexpr Color(float red, float green, float blue, float alpha)
        : r(ToByte(red)),
          g(ToByte(green)),
          b(ToByte(blue)),
          a(ToByte(alpha)),
          fr(red),
          fg(green),
          fb(blue),
          fa(alpha) {}

    // Keeps the bytes and sets each float to byte / 255.
    constexpr void FromBytes(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
        r = red;
        g = green;
        b = blue;
        a = alpha;
        fr = red / 255.0f;
        fg = green / 255.0f;
        fb = blue / 255.0f;
        fa = alpha / 255.0f;
    }

private:
    static constexpr uint8_t ToByte(float value) {
        double scaled = value * 255.0;
        // Outside any integer's range (or NaN) the conversion has no defined result; such a
        // component reads 0.
        if (!(scaled > -9.0e18 && scaled < 9.0e18)) return 0;
        return static_cast<uint8_t>(static_cast<int64_t>(scaled) & 0xFF);
    }
};
