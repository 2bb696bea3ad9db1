#pragma once

namespace v3d {

struct Matrix4;

// Operations that make a new vector return it by value, so calls may be nested freely.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    float dot(const Vector3& v) const { return x * v.x + y * v.y + z * v.z; }
    Vector3 cross(const Vector3& v) const {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    Vector3 add(const Vector3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    Vector3 subtract(const Vector3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    Vector3 scale(float s) const { return {x * s, y * s, z * s}; }
    void add_assign(const Vector3& v) {
        x += v.x;
        y += v.y;
        z += v.z;
    }
    void assign(const Vector3& v) { *this = v; }

    // Uses the fast approximate square root.
    float length() const;
    // Leaves a vector of length 1e-8 or less unchanged.
    void normalise();
    // The vector taken as a column (x, y, z, 1) multiplied by m from the left, divided by w.
    Vector3 transform(const Matrix4& m) const;

    static const Vector3 UNIT_X;
    static const Vector3 UNIT_Y;
    static const Vector3 UNIT_Z;
};

// Constant-initialised, so other static objects may use them.
inline constexpr Vector3 Vector3::UNIT_X(1.0f, 0.0f, 0.0f);
inline constexpr Vector3 Vector3::UNIT_Y(0.0f, 1.0f, 0.0f);
inline constexpr Vector3 Vector3::UNIT_Z(0.0f, 0.0f, 1.0f);

}  // namespace v3d
