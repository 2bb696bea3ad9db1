#pragma once
#include "v3d/core/vector3.h"

namespace v3d {

struct Matrix4;

struct Quaternion {
    // A default quaternion is the identity rotation.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    // w comes first.
    constexpr Quaternion(float w_, float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(w_) {}
    Quaternion(float angle, const Vector3& axis) { from_angle_axis(angle, axis); }

    // The axis is taken as given, not normalised.
    void from_angle_axis(float angle, const Vector3& axis);
    // Normalises with the fast square root; answers the squared norm before normalising.
    float normalise();
    // The engine's rotation matrix: the transpose of the row-vector form, which the scene
    // code is written against.
    void to_rotation_matrix(Matrix4& out) const;
    // The three columns of that rotation matrix.
    void to_axes(Vector3& x_axis, Vector3& y_axis, Vector3& z_axis) const;
    void from_rotation_matrix(const Matrix4& m);

    // The Hamilton product a * b.
    static Quaternion multiply(const Quaternion& a, const Quaternion& b);
    static Quaternion scale(const Quaternion& q, float s);
    static Vector3 rotate_vector(const Quaternion& q, const Vector3& v);
    // The shortest rotation taking the direction of `from` to that of `to`.
    static Quaternion rotation_between(const Vector3& from, const Vector3& to);

    static const Quaternion IDENTITY;
    static const Quaternion ZERO;
};

inline constexpr Quaternion Quaternion::IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);
inline constexpr Quaternion Quaternion::ZERO(0.0f, 0.0f, 0.0f, 0.0f);

}  // namespace v3d
