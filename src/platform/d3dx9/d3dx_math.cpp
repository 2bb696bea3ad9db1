/*
 * Does the matrix, quaternion and vector arithmetic for row vectors, so in a product a * b the
 * transform a applies first. Scale, rotation and translation are composed into a matrix by one
 * function and split out again by another; both rely on the same layout and signs, so a change to
 * one needs the same change in the other. Functions that could overwrite an input they still read
 * work on local copies. No state is kept between calls.
 */
#include "platform/d3dx9/d3dx_math.h"

#include <cmath>
#include <cstring>

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
    std::memset(out->m, 0, sizeof out->m);
    for (int i = 0; i < 4; ++i) out->m[i][i] = 1.0f;
    return out;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
    // Built aside because out may be a or b, whose elements are read until the last cell.
    D3DXMATRIX result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            result.m[r][c] = a->m[r][0] * b->m[0][c] + a->m[r][1] * b->m[1][c] + a->m[r][2] * b->m[2][c] +
                             a->m[r][3] * b->m[3][c];
        }
    }
    *out = result;
    return out;
}

// Expects unit length; any other length distorts the matrix. A quarter turn about z (z = w =
// 0.7071) gives m[0][1] = 1 and m[1][0] = -1, which turns the x axis into the y axis.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
    const float x = q->x, y = q->y, z = q->z, w = q->w;
    // Supplies the fourth row and column, which the assignments below leave alone.
    D3DXMatrixIdentity(out);
    out->m[0][0] = 1.0f - 2.0f * (y * y + z * z);
    out->m[0][1] = 2.0f * (x * y + z * w);
    out->m[0][2] = 2.0f * (x * z - y * w);
    out->m[1][0] = 2.0f * (x * y - z * w);
    out->m[1][1] = 1.0f - 2.0f * (x * x + z * z);
    out->m[1][2] = 2.0f * (y * z + x * w);
    out->m[2][0] = 2.0f * (x * z + y * w);
    out->m[2][1] = 2.0f * (y * z - x * w);
    out->m[2][2] = 1.0f - 2.0f * (x * x + y * y);
    return out;
}

D3DXMATRIX* D3DXMatrixScaleRotateTranslate(D3DXMATRIX* out, const D3DXVECTOR3* scale,
                                           const D3DXQUATERNION* rotation, const D3DXVECTOR3* translation) {
    D3DXMATRIX result;
    D3DXMatrixRotationQuaternion(&result, rotation);
    const float s[3] = {scale->x, scale->y, scale->z};
    // Row r is where axis r ends up, so multiplying the row by s[r] scales before rotating.
    // Scaling columns instead would scale after the rotation.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) result.m[r][c] *= s[r];
    }
    result.m[3][0] = translation->x;
    result.m[3][1] = translation->y;
    result.m[3][2] = translation->z;
    *out = result;
    return out;
}

bool D3DXMatrixDecompose(D3DXVECTOR3* scale, D3DXQUATERNION* rotation, D3DXVECTOR3* translation,
                         const D3DXMATRIX* m) {
    *translation = {m->m[3][0], m->m[3][1], m->m[3][2]};
    float s[3];
    // Without shear, each row is a unit rotation row times its scale, so its length gives back the
    // scale, but not the sign.
    for (int r = 0; r < 3; ++r) {
        s[r] = std::sqrt(m->m[r][0] * m->m[r][0] + m->m[r][1] * m->m[r][1] + m->m[r][2] * m->m[r][2]);
    }
    // A mirrored basis keeps a proper rotation by carrying the reflection in the x scale.
    const float det = m->m[0][0] * (m->m[1][1] * m->m[2][2] - m->m[1][2] * m->m[2][1]) -
                      m->m[0][1] * (m->m[1][0] * m->m[2][2] - m->m[1][2] * m->m[2][0]) +
                      m->m[0][2] * (m->m[1][0] * m->m[2][1] - m->m[1][1] * m->m[2][0]);
    // For diag(1, -1, 1) the determinant is -1, so the scale becomes (-1, 1, 1) and the rotation a
    // half turn about z, which multiply back to the same matrix.
    if (det < 0) s[0] = -s[0];
    *scale = {s[0], s[1], s[2]};
    // A zero row has no direction left and could not be divided by its scale. Scale and
    // translation are already stored at this point.
    if (s[0] == 0.0f || s[1] == 0.0f || s[2] == 0.0f) {
        *rotation = {0, 0, 0, 1};
        return false;
    }
    float r[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) r[i][j] = m->m[i][j] / s[i];
    }
    // The quaternion of a row-vector rotation matrix (the transpose of the column form).
    const float trace = r[0][0] + r[1][1] + r[2][2];
    D3DXQUATERNION q;
    // The branches derive the quaternion from a component that is clearly not zero, because k is a
    // divisor. The identity has trace 3, so k = 4 and w = 1. A half turn about x has trace -1 and
    // w = 0; the second branch gives k = 4 and x = 1.
    if (trace > 0.0f) {
        const float k = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(r[1][2] - r[2][1]) / k, (r[2][0] - r[0][2]) / k, (r[0][1] - r[1][0]) / k, 0.25f * k};
    } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
        const float k = std::sqrt(1.0f + r[0][0] - r[1][1] - r[2][2]) * 2.0f;
        q = {0.25f * k, (r[0][1] + r[1][0]) / k, (r[2][0] + r[0][2]) / k, (r[1][2] - r[2][1]) / k};
    } else if (r[1][1] > r[2][2]) {
        const float k = std::sqrt(1.0f + r[1][1] - r[0][0] - r[2][2]) * 2.0f;
        q = {(r[0][1] + r[1][0]) / k, 0.25f * k, (r[1][2] + r[2][1]) / k, (r[2][0] - r[0][2]) / k};
    } else {
        const float k = std::sqrt(1.0f + r[2][2] - r[0][0] - r[1][1]) * 2.0f;
        q = {(r[2][0] + r[0][2]) / k, (r[1][2] + r[2][1]) / k, 0.25f * k, (r[0][1] - r[1][0]) / k};
    }
    // Removes the small length error that rounding leaves in q.
    D3DXQuaternionNormalize(rotation, &q);
    return true;
}

D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
    const float length = std::sqrt(q->x * q->x + q->y * q->y + q->z * q->z + q->w * q->w);
    if (length == 0.0f) {
        *out = {0, 0, 0, 1};
        return out;
    }
    *out = {q->x / length, q->y / length, q->z / length, q->w / length};
    return out;
}

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b,
                                    float t) {
    float cosine = a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
    float sign = 1.0f;
    // A quaternion and its negative are the same rotation. Flipping the weight of b when the
    // cosine is negative takes the shorter arc: -0.5 (120 degrees) becomes 0.5 (60 degrees).
    if (cosine < 0.0f) {
        cosine = -cosine;
        sign = -1.0f;
    }
    float wa = 1.0f - t;
    float wb = t;
    // Close quaternions interpolate linearly: the sine below would lose all precision.
    if (cosine < 0.9999f) {
        const float angle = std::acos(cosine);
        const float sine = std::sin(angle);
        // At an angle of 90 degrees and t = 0.5, both weights are 0.7071.
        wa = std::sin((1.0f - t) * angle) / sine;
        wb = std::sin(t * angle) / sine;
    }
    wb *= sign;
    const D3DXQUATERNION result = {wa * a->x + wb * b->x, wa * a->y + wb * b->y, wa * a->z + wb * b->z,
                                   wa * a->w + wb * b->w};
    // The linear blend cuts inside the arc and comes out slightly short, so the length is restored
    // here.
    return D3DXQuaternionNormalize(out, &result);
}

D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float t) {
    *out = {a->x + (b->x - a->x) * t, a->y + (b->y - a->y) * t, a->z + (b->z - a->z) * t};
    return out;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    const float x = v->x, y = v->y, z = v->z;
    float w = x * m->m[0][3] + y * m->m[1][3] + z * m->m[2][3] + m->m[3][3];
    // A zero w would divide by zero; the sums are then stored undivided.
    if (w == 0.0f) w = 1.0f;
    *out = {(x * m->m[0][0] + y * m->m[1][0] + z * m->m[2][0] + m->m[3][0]) / w,
            (x * m->m[0][1] + y * m->m[1][1] + z * m->m[2][1] + m->m[3][1]) / w,
            (x * m->m[0][2] + y * m->m[1][2] + z * m->m[2][2] + m->m[3][2]) / w};
    return out;
}

// The fourth row is left out, so translation has no effect. The result is not normalised: a matrix
// that scales by 2 doubles the length.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    const float x = v->x, y = v->y, z = v->z;
    *out = {x * m->m[0][0] + y * m->m[1][0] + z * m->m[2][0],
            x * m->m[0][1] + y * m->m[1][1] + z * m->m[2][1],
            x * m->m[0][2] + y * m->m[1][2] + z * m->m[2][2]};
    return out;
}

HRESULT D3DXComputeBoundingBox(const D3DXVECTOR3* first, DWORD count, DWORD stride, D3DXVECTOR3* minimum,
                               D3DXVECTOR3* maximum) {
    if (first == nullptr || minimum == nullptr || maximum == nullptr || stride < sizeof(D3DXVECTOR3)) {
        return D3DERR_INVALIDCALL;
    }
    // With count 0 the loop does not run and both corners come out as the origin.
    D3DXVECTOR3 low{0, 0, 0};
    D3DXVECTOR3 high{0, 0, 0};
    for (DWORD i = 0; i < count; ++i) {
        D3DXVECTOR3 p;
        // Copying bytes puts no alignment demand on positions that sit inside larger vertices.
        std::memcpy(&p, reinterpret_cast<const char*>(first) + static_cast<size_t>(i) * stride, sizeof p);
        // The first point seeds both corners. Starting from zero would pull the origin into the
        // box: x values 5 and 7 would give 0 to 7.
        if (i == 0) {
            low = high = p;
            continue;
        }
        low = {std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z)};
        high = {std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z)};
    }
    *minimum = low;
    *maximum = high;
    return D3D_OK;
}
