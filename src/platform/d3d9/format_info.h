#pragma once
#include "platform/d3d9/d3d9_types.h"

// Memory layout of the pixel formats the device stores.
namespace platform::d3d9 {

bool IsCompressedFormat(D3DFORMAT format);
bool IsDepthFormat(D3DFORMAT format);
// Bytes per pixel, or per 4x4 block for a compressed format; 0 for a format the device cannot store.
UINT FormatUnitBytes(D3DFORMAT format);
// Bytes of one row of pixels (of blocks for a compressed format).
UINT FormatRowPitch(D3DFORMAT format, UINT width);
// Rows of the memory image (block rows for a compressed format).
UINT FormatRowCount(D3DFORMAT format, UINT height);

}  // namespace platform::d3d9
