/*
 * Builds, combines and inverts matrices under two conventions that must not be mixed unawares.
 * make_translation puts the offset in the fourth column, while make_transformation, make_look_at
 * and transform_coord use row vectors with the offset in the fourth row. Products are read left to
 * right for row vectors: the left factor acts first. Determinant, inverse and adjoint all rest on
 * the same unsigned 3 by 3 minors.
 */
#include "v3d/core/matrix4.h"

#include <cmath>

namespace v3d {

namespace {

// The row-vector rotation matrix of a quaternion (the transpose of the engine's own form).
Matrix4 RowVectorRotation(const Quaternion& q) {
    Matrix4 r;
    q.to_rotation_matrix(r);
    Matrix4 t = Matrix4::identity();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) t.m[i][j] = r.m[j][i];
    }
    return t;
}

// Puts the offset where transform_coord reads it; make_translation's result is the transpose of
// this one.
Matrix4 RowVectorTranslation(float x, float y, float z) {
    Matrix4 t = Matrix4::identity();
    t.m[3][0] = x;
    t.m[3][1] = y;
    t.m[3][2] = z;
    return t;
}

// Uses the exact square root, unlike fast_sqrt. A zero vector comes back unchanged instead of
// being divided by 0.
Vector3 ExactNormal(const Vector3& v) {
    const float len = std::sqrt(v.dot(v));
    return len > 0.0f ? v.scale(1.0f / len) : v;
}

// Determinant of the 3 by 3 matrix left after dropping one row and one column. The caller supplies
// the alternating sign. r and c advance only for kept elements, so with row 1 skipped, rows 0, 2
// and 3 fill rows 0, 1 and 2 of s.
float Minor3(const Matrix4& mat, int skip_row, int skip_col) {
    float s[3][3];
    for (int i = 0, r = 0; i < 4; ++i) {
        if (i == skip_row) continue;
        for (int j = 0, c = 0; j < 4; ++j) {
            if (j == skip_col) continue;
            s[r][c++] = mat.m[i][j];
        }
        ++r;
    }
    return s[0][0] * (s[1][1] * s[2][2] - s[1][2] * s[2][1]) -
           s[0][1] * (s[1][0] * s[2][2] - s[1][2] * s[2][0]) +
           s[0][2] * (s[1][0] * s[2][1] - s[1][1] * s[2][0]);
}

}  // namespace

// One shared instance, so callers copy it before changing elements.
const Matrix4& Matrix4::identity() {
    static const Matrix4 id(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return id;
}

// Row 1 is (0, c, s), so through transform_coord a quarter turn takes +y to +z.
Matrix4 Matrix4::make_rotation_x(float angle) {
    Matrix4 r = identity();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

Matrix4 Matrix4::make_rotation_y(float angle) {
    Matrix4 r = identity();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}

Matrix4 Matrix4::make_rotation_z(float angle) {
    Matrix4 r = identity();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

Matrix4 Matrix4::make_scaling(float sx, float sy, float sz) {
    Matrix4 r = identity();
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    r.m[2][2] = sz;
    return r;
}

Matrix4 Matrix4::make_translation(float x, float y, float z) {
    Matrix4 r = identity();
    r.m[0][3] = x;
    r.m[1][3] = y;
    r.m[2][3] = z;
    return r;
}

void Matrix4::multiply(Matrix4& out, const Matrix4& a, const Matrix4& b) {
    // Collected in a local because out may be a or b; make_transformation passes result as both
    // out and a.
    Matrix4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] =
                a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
        }
    }
    out = r;
}

// The fourth column is scaled too, so transform_coord gives the same point for any finite non-zero
// s, apart from rounding: w grows by the same factor.
void Matrix4::scale_all(Matrix4& out, const Matrix4& mat, float s) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) out.m[i][j] = mat.m[i][j] * s;
    }
}

void Matrix4::transform_coord(Vector3& out, const Vector3& v, const Matrix4& mat) {
    const auto& m = mat.m;
    // w is 1 for matrices whose fourth column is (0, 0, 0, 1). With make_perspective it is the
    // view-space z, so the point must not lie at z = 0.
    const float w = v.x * m[0][3] + v.y * m[1][3] + v.z * m[2][3] + m[3][3];
    out = Vector3((v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + m[3][0]) / w,
                  (v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + m[3][1]) / w,
                  (v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + m[3][2]) / w);
}

float Matrix4::determinant(const Matrix4& mat) {
    float det = 0.0f;
    for (int j = 0; j < 4; ++j) {
        const float sign = (j % 2 == 0) ? 1.0f : -1.0f;
        det += sign * mat.m[0][j] * Minor3(mat, 0, j);
    }
    return det;
}

bool Matrix4::inverse(Matrix4& out, const Matrix4& mat) {
    const float det = determinant(mat);
    // Only an exact 0, an infinity or a NaN is refused; a nearly singular matrix passes and yields
    // very large elements.
    if (det == 0.0f || !std::isfinite(det)) return false;
    Matrix4 r;
    const float inv = 1.0f / det;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const float sign = ((i + j) % 2 == 0) ? 1.0f : -1.0f;
            // Row and column are swapped in the minor, which transposes the cofactors. For
            // make_scaling(2, 4, 5) the determinant is 40 and the first minor 20, giving 0.5.
            r.m[i][j] = sign * Minor3(mat, j, i) * inv;
        }
    }
    out = r;
    return true;
}

// For an invertible matrix this is the inverse times the determinant where i + j is even, and its
// negative elsewhere.
void Matrix4::adjoint(Matrix4& out, const Matrix4& mat) {
    Matrix4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) r.m[i][j] = Minor3(mat, j, i);
    }
    out = r;
}

// Each step is multiplied on the right, so it acts after the ones before it. A null centre means
// the origin. With scaling centre x = 1 and scale 2, a point at x = 3 moves to 2, scales to 4 and
// returns to 5.
void Matrix4::make_transformation(Matrix4& out, const Vector3* scaling_centre,
                                  const Quaternion* scaling_rotation, const Vector3* scaling,
                                  const Vector3* rotation_centre, const Quaternion* rotation,
                                  const Vector3* translation) {
    const Vector3 sc = scaling_centre ? *scaling_centre : Vector3();
    const Vector3 rc = rotation_centre ? *rotation_centre : Vector3();
    Matrix4 result = RowVectorTranslation(-sc.x, -sc.y, -sc.z);
    if (scaling) {
        const Matrix4 scaling_frame = scaling_rotation ? RowVectorRotation(*scaling_rotation) : identity();
        // The transpose undoes the rotation only if the quaternion has unit length. Points enter
        // the scaling frame, are scaled along its axes and are turned back.
        Matrix4 frame_inverse = identity();
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) frame_inverse.m[i][j] = scaling_frame.m[j][i];
        }
        multiply(result, result, frame_inverse);
        multiply(result, result, make_scaling(scaling->x, scaling->y, scaling->z));
        multiply(result, result, scaling_frame);
    }
    // Leaves the scaling centre and moves to the rotation centre in a single translation.
    multiply(result, result, RowVectorTranslation(sc.x - rc.x, sc.y - rc.y, sc.z - rc.z));
    if (rotation) multiply(result, result, RowVectorRotation(*rotation));
    multiply(result, result, RowVectorTranslation(rc.x, rc.y, rc.z));
    if (translation)
        multiply(result, result, RowVectorTranslation(translation->x, translation->y, translation->z));
    out = result;
}

// The axes fill the columns, so a row vector is projected on each, and the fourth row moves the
// eye to the origin. With the eye at (0, 0, -5) looking at the origin, the origin lands at z = 5.
// The eye must differ from at, and up must not be parallel to the view direction, or axes become
// zero.
void Matrix4::make_look_at(Matrix4& out, const Vector3& eye, const Vector3& at, const Vector3& up) {
    const Vector3 zaxis = ExactNormal(at.subtract(eye));
    const Vector3 xaxis = ExactNormal(up.cross(zaxis));
    const Vector3 yaxis = zaxis.cross(xaxis);
    out = Matrix4(xaxis.x, yaxis.x, zaxis.x, 0.0f, xaxis.y, yaxis.y, zaxis.y, 0.0f, xaxis.z, yaxis.z, zaxis.z,
                  0.0f, -xaxis.dot(eye), -yaxis.dot(eye), -zaxis.dot(eye), 1.0f);
}

// fov is the full vertical angle in radians. Depth runs from 0 at the near plane to 1 at the far
// one: for planes 1 and 5, depth is 1.25, and z = 5 gives (6.25 - 1.25) / 5 = 1. The planes must
// differ.
void Matrix4::make_perspective(Matrix4& out, float fov, float aspect, float near_plane, float far_plane) {
    const float y_scale = 1.0f / std::tan(fov * 0.5f);
    const float x_scale = y_scale / aspect;
    const float depth = far_plane / (far_plane - near_plane);
    out = Matrix4(x_scale, 0, 0, 0, 0, y_scale, 0, 0, 0, 0, depth, 1.0f, 0, 0, -near_plane * depth, 0);
}

// Exact comparison without tolerance; a matrix holding a NaN is not even equal to itself.
bool Matrix4::operator==(const Matrix4& other) const {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (m[i][j] != other.m[i][j]) return false;
        }
    }
    return true;
}

Matrix4 Matrix4::operator+(const Matrix4& other) const {
    Matrix4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) r.m[i][j] = m[i][j] + other.m[i][j];
    }
    return r;
}

}  // namespace v3d
