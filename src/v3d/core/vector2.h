#pragma once

namespace v3d {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    Vector2() = default;
    Vector2(float x_, float y_) : x(x_), y(y_) {}

    float length() const;
    // Leaves a vector of length 1e-8 or less unchanged.
    void normalise();
    float dot(const Vector2& v) const { return x * v.x + y * v.y; }
};

}  // namespace v3d
