#pragma once
#include "platform/d3d9/d3d9_types.h"

// The D3DX result of an image file it cannot read (not found, truncated, unknown format).
constexpr HRESULT D3DXERR_INVALIDDATA = MakeD3DResult(2905);
