#pragma once

namespace UI {

// A screen rectangle in pixels, y downwards, kept in the order top, bottom, left, right.
struct GUIRect {
    float top = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
    float right = 0.0f;

    // Inclusive on every side.
    bool Contains(float x, float y) const { return left <= x && x <= right && top <= y && y <= bottom; }
    // The overlap when the two overlap strictly, otherwise all zero.
    GUIRect Intersect(const GUIRect& other) const {
        if (other.left < right && other.right > left && other.top < bottom && other.bottom > top) {
            return GUIRect{top > other.top ? top : other.top, bottom < other.bottom ? bottom : other.bottom,
                           left > other.left ? left : other.left, right < other.right ? right : other.right};
        }
        return GUIRect{};
    }
    void Offset(float dx, float dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    bool IsZero() const { return top == 0.0f && bottom == 0.0f && left == 0.0f && right == 0.0f; }
    bool operator==(const GUIRect&) const = default;
};

}  // namespace UI
