/*
 * Converts rotations between angle and axis, quaternion and matrix, and combines or applies them.
 * The conversions and rotate_vector assume unit quaternions, which normalise provides only
 * approximately.
 */
#include "v3d/core/quaternion.h"

#include <cmath>

#include "v3d/core/math_functions.h"
#include "v3d/core/matrix4.h"

namespace v3d {

// Takes radians; the result has unit length only if the axis has.
void Quaternion::from_angle_axis(float angle, const Vector3& axis) {
    const float half = angle * 0.5f;
    const float s = std::sin(half);
    x = axis.x * s;
    y = axis.y * s;
    z = axis.z * s;
    w = std::cos(half);
}

float Quaternion::normalise() {
    const float n = x * x + y * y + z * z + w * w;
    // fast_sqrt(0) is a tiny positive number, not 0, so a zero quaternion stays zero instead of
    // turning into NaNs.
    const float inv = 1.0f / fast_sqrt(n);
    x *= inv;
    y *= inv;
    z *= inv;
    w *= inv;
    return n;
}

// Column i is where axis i ends up: a quarter turn about z makes column 0 (0, 1, 0).
void Quaternion::to_rotation_matrix(Matrix4& out) const {
    out = Matrix4::identity();
    out.m[0][0] = 1.0f - 2.0f * y * y - 2.0f * z * z;
    out.m[0][1] = 2.0f * x * y - 2.0f * w * z;
    out.m[0][2] = 2.0f * x * z + 2.0f * w * y;
    out.m[1][0] = 2.0f * x * y + 2.0f * w * z;
    out.m[1][1] = 1.0f - 2.0f * x * x - 2.0f * z * z;
    out.m[1][2] = 2.0f * y * z - 2.0f * w * x;
    out.m[2][0] = 2.0f * x * z - 2.0f * w * y;
    out.m[2][1] = 2.0f * y * z + 2.0f * w * x;
    out.m[2][2] = 1.0f - 2.0f * x * x - 2.0f * y * y;
}

void Quaternion::to_axes(Vector3& x_axis, Vector3& y_axis, Vector3& z_axis) const {
    Matrix4 r;
    to_rotation_matrix(r);
    x_axis = Vector3(r.m[0][0], r.m[1][0], r.m[2][0]);
    y_axis = Vector3(r.m[0][1], r.m[1][1], r.m[2][1]);
    z_axis = Vector3(r.m[0][2], r.m[1][2], r.m[2][2]);
}

// Expects the row-vector form, the transpose of what to_rotation_matrix writes; given that output
// directly, it yields the inverse rotation.
void Quaternion::from_rotation_matrix(const Matrix4& mat) {
    const auto& m = mat.m;
    // For a unit quaternion these are 4w² - 1, 4x² - 1, 4y² - 1 and 4z² - 1. The largest squared
    // component is at least 1/4, so choosing it keeps s near 0.5 or above and the division by s
    // well conditioned. A half turn about x gives -1, 3, -1, -1 and takes case 1, where w is 0.
    const float candidates[4] = {m[0][0] + m[1][1] + m[2][2], m[0][0] - m[1][1] - m[2][2],
                                 m[1][1] - m[0][0] - m[2][2], m[2][2] - m[0][0] - m[1][1]};
    int largest = 0;
    for (int i = 1; i < 4; ++i) {
        if (candidates[i] > candidates[largest]) largest = i;
    }
    const float s = fast_sqrt(candidates[largest] + 1.0f) * 0.5f;
    const float r = 0.25f / s;
    switch (largest) {
        case 0:
            w = s;
            x = r * (m[1][2] - m[2][1]);
            y = r * (m[2][0] - m[0][2]);
            z = r * (m[0][1] - m[1][0]);
            break;
        case 1:
            x = s;
            w = r * (m[1][2] - m[2][1]);
            y = r * (m[0][1] + m[1][0]);
            z = r * (m[2][0] + m[0][2]);
            break;
        case 2:
            y = s;
            w = r * (m[2][0] - m[0][2]);
            x = r * (m[0][1] + m[1][0]);
            z = r * (m[1][2] + m[2][1]);
            break;
        default:
            z = s;
            w = r * (m[0][1] - m[1][0]);
            x = r * (m[2][0] + m[0][2]);
            y = r * (m[1][2] + m[2][1]);
            break;
    }
}

// As a rotation, the product applies b first, then a.
Quaternion Quaternion::multiply(const Quaternion& a, const Quaternion& b) {
    return Quaternion(
        a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
        a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z, a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x);
}

Quaternion Quaternion::scale(const Quaternion& q, float s) {
    return Quaternion(q.w * s, q.x * s, q.y * s, q.z * s);
}

// Expands q * v * conjugate(q) into two cross products. A quarter turn about z takes (1, 0, 0) to
// (1, 0, 0) + (0, 1, 0) + (-1, 0, 0) = (0, 1, 0).
Vector3 Quaternion::rotate_vector(const Quaternion& q, const Vector3& v) {
    const Vector3 u(q.x, q.y, q.z);
    const Vector3 uv = u.cross(v);
    const Vector3 uuv = u.cross(uv);
    return v.add(uv.scale(2.0f * q.w)).add(uuv.scale(2.0f));
}

// Callers must expect ZERO, which is no rotation, for opposite directions.
Quaternion Quaternion::rotation_between(const Vector3& from, const Vector3& to) {
    Vector3 a = from;
    Vector3 b = to;
    a.normalise();
    b.normalise();
    const float d = a.dot(b);
    if (d >= 1.0f) return IDENTITY;
    // Opposite directions: the fast normalisation leaves d at or below -1, where the root
    // of a negative number would be meaningless.
    if (1.0f + d <= 0.0f) return ZERO;
    // s is twice the cosine of the half angle, so s / 2 is w and the cross product over s is the
    // axis times the half angle's sine. Perpendicular inputs give s of about 1.414 and w of about
    // 0.707.
    const float s = fast_sqrt((1.0f + d) * 2.0f);
    if (s == 0.0f) return ZERO;
    const Vector3 c = a.cross(b);
    return Quaternion(s * 0.5f, c.x / s, c.y / s, c.z / s);
}

}  // namespace v3d
