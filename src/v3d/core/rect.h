/*
 * Integer and float rectangles stored as edge coordinates, not as a position and size. The
 * constructors do not reorder swapped edges.
 */
#pragma once
#include <cstdint>

namespace v3d {

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    constexpr Rect() = default;
    constexpr Rect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}

    // The overlap of the two rectangles; rectangles that only touch intersect.
    bool intersect(const Rect& other, Rect& out) const;
};

struct FloatRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    constexpr FloatRect() = default;
    constexpr FloatRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}

    // All four edges count as inside, so neighbours sharing an edge both contain its points.
    // Swapped edges contain nothing.
    bool contains(float x, float y) const { return left <= x && x <= right && top <= y && y <= bottom; }
};

}  // namespace v3d
