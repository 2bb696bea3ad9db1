#pragma once
#include "platform/d3d9/d3d9_types.h"

// The D3DX value types handed to the helpers: same layout as the device's records.
struct D3DXMATRIX : public D3DMATRIX {};

struct D3DXVECTOR2 {
    float x, y;
};

struct D3DXVECTOR3 {
    float x, y, z;
};

struct D3DXVECTOR4 {
    float x, y, z, w;
};
