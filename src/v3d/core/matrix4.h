#pragma once
#include "v3d/core/quaternion.h"
#include "v3d/core/vector3.h"

namespace v3d {

// A 4 by 4 matrix in the Direct3D layout: row-major, element m[row][column], row vectors,
// translation in the fourth row for the device-style operations. Camera and projection
// matrices are left-handed.
struct Matrix4 {
    float m[4][4] = {};

    constexpr Matrix4() = default;
    constexpr Matrix4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                      float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
        : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}} {}

    static const Matrix4& identity();

    // The engine's own rotation, scaling and translation matrices act on column vectors
    // (translation in the fourth column), as Vector3::transform expects.
    static Matrix4 make_rotation_x(float angle);
    static Matrix4 make_rotation_y(float angle);
    static Matrix4 make_rotation_z(float angle);
    static Matrix4 make_scaling(float sx, float sy, float sz);
    static Matrix4 make_translation(float x, float y, float z);

    // out = a * b; out may be a or b.
    static void multiply(Matrix4& out, const Matrix4& a, const Matrix4& b);
    static void scale_all(Matrix4& out, const Matrix4& mat, float s);
    // The row vector (v, 1) times mat, divided by w.
    static void transform_coord(Vector3& out, const Vector3& v, const Matrix4& mat);
    // False for a singular matrix, leaving out unchanged.
    static bool inverse(Matrix4& out, const Matrix4& mat);
    static float determinant(const Matrix4& mat);
    // out[i][j] is the minor of mat without row j and column i (no alternating signs).
    static void adjoint(Matrix4& out, const Matrix4& mat);
    // Scaling about a centre in a rotated frame, then rotation about a centre, then
    // translation; any argument may be null. Rotations are in the row-vector form.
    static void make_transformation(Matrix4& out, const Vector3* scaling_centre,
                                    const Quaternion* scaling_rotation, const Vector3* scaling,
                                    const Vector3* rotation_centre, const Quaternion* rotation,
                                    const Vector3* translation);
    static void make_look_at(Matrix4& out, const Vector3& eye, const Vector3& at, const Vector3& up);
    static void make_perspective(Matrix4& out, float fov, float aspect, float near_plane, float far_plane);

    bool operator==(const Matrix4& other) const;
    bool operator!=(const Matrix4& other) const { return !(*this == other); }
    Matrix4 operator+(const Matrix4& other) const;
};

}  // namespace v3d
