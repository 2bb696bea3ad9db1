#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/d3dx9/image_levels.h"

// D3DXIMAGE_FILEFORMAT: the kinds of image file, with their Direct3D numbers.
enum D3DXIMAGE_FILEFORMAT : uint32_t {
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
    D3DXIFF_DDS = 4,
};

namespace platform::d3dx9 {

// The kind of image the bytes hold, told by their content (never by a file name); false when
// they are none that we read.
bool SniffImageFormat(const uint8_t* bytes, size_t size, D3DXIMAGE_FILEFORMAT* format);

// Decodes an image file of any kind SniffImageFormat knows. PNG, JPEG, BMP and TGA become one
// level of A8R8G8B8 (X8R8G8B8 for images without alpha). D3DXERR_INVALIDDATA for an unknown
// kind, a file that ends before its image does, or a damaged one.
HRESULT DecodeImageFile(const uint8_t* bytes, size_t size, ImageLevels* image, D3DXIMAGE_FILEFORMAT* format);

}  // namespace platform::d3dx9
