#pragma once
#include "platform/d3dx9/math_types.h"

// The D3DX math the mesh and animation helpers use. Matrices act on row vectors (translation in
// the fourth row); every output may alias an input.

struct D3DXQUATERNION {
    float x, y, z, w;
};

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out);
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);
// The rotation of a unit quaternion, for row vectors.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q);
// Scaling, then rotation, then translation.
D3DXMATRIX* D3DXMatrixScaleRotateTranslate(D3DXMATRIX* out, const D3DXVECTOR3* scale,
                                           const D3DXQUATERNION* rotation, const D3DXVECTOR3* translation);
// The inverse of D3DXMatrixScaleRotateTranslate for a matrix without shear; false when a scale
// is zero (the rotation is then the identity).
bool D3DXMatrixDecompose(D3DXVECTOR3* scale, D3DXQUATERNION* rotation, D3DXVECTOR3* translation,
                         const D3DXMATRIX* m);
// Spherical interpolation along the shorter arc; t = 0 gives a, t = 1 gives b.
D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b,
                                    float t);
D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q);
D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float t);
// (v, 1) times m, divided by w.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
// (v, 0) times m: rotation and scale only.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
// The smallest box around `count` positions found every `stride` bytes from `first`.
// D3DERR_INVALIDCALL for null pointers or a stride below 12.
HRESULT D3DXComputeBoundingBox(const D3DXVECTOR3* first, DWORD count, DWORD stride, D3DXVECTOR3* minimum,
                               D3DXVECTOR3* maximum);
