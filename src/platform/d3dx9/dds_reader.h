#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/d3dx9/image_levels.h"

namespace platform::d3dx9 {

// Whether the bytes start like a DDS file.
bool LooksLikeDds(const uint8_t* bytes, size_t size);

// Reads a DDS file: DXT1 to DXT5 as they are, uncompressed masked formats as the Direct3D format
// of the same masks or, for masks no format has, converted to A8R8G8B8. Of a cube map the first
// face is read. D3DXERR_INVALIDDATA for a header that is short, inconsistent or of an unknown
// format, and for pixel data shorter than the levels the header announces.
HRESULT ReadDds(const uint8_t* bytes, size_t size, ImageLevels* image);

}  // namespace platform::d3dx9
