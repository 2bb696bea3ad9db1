/*
 * Works out how many bytes a pixel format takes in memory. FormatUnitBytes gives the size of a
 * pixel or block, and FormatRowPitch and FormatRowCount build on it and on IsCompressedFormat.
 * Pitch times row count is the size of a level's image.
 */
#include "platform/d3d9/format_info.h"

namespace platform::d3d9 {

bool IsCompressedFormat(D3DFORMAT format) {
    // A format added here is measured in 4x4 blocks by the row functions, so its entry in
    // FormatUnitBytes must be bytes per block.
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT2 || format == D3DFMT_DXT3 || format == D3DFMT_DXT4 ||
           format == D3DFMT_DXT5;
}

bool IsDepthFormat(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_D16_LOCKABLE:
        case D3DFMT_D32:
        case D3DFMT_D15S1:
        case D3DFMT_D24S8:
        case D3DFMT_D24X8:
        case D3DFMT_D24X4S4:
        case D3DFMT_D16:
        case D3DFMT_D32F_LOCKABLE:
        case D3DFMT_D24FS8:
            return true;
        default:
            return false;
    }
}

UINT FormatUnitBytes(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_A8:
        case D3DFMT_L8:
        case D3DFMT_A4L4:
        case D3DFMT_R3G3B2:
        case D3DFMT_P8:
            return 1;
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
        case D3DFMT_A4R4G4B4:
        case D3DFMT_X4R4G4B4:
        case D3DFMT_A8R3G3B2:
        case D3DFMT_A8L8:
        case D3DFMT_A8P8:
        case D3DFMT_L16:
        case D3DFMT_R16F:
        case D3DFMT_D16:
        case D3DFMT_D16_LOCKABLE:
        case D3DFMT_D15S1:
            return 2;
        case D3DFMT_R8G8B8:
            return 3;
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
        case D3DFMT_A8B8G8R8:
        case D3DFMT_X8B8G8R8:
        case D3DFMT_A2B10G10R10:
        case D3DFMT_A2R10G10B10:
        case D3DFMT_G16R16:
        case D3DFMT_G16R16F:
        case D3DFMT_R32F:
        case D3DFMT_D32:
        case D3DFMT_D24S8:
        case D3DFMT_D24X8:
        case D3DFMT_D24X4S4:
        case D3DFMT_D32F_LOCKABLE:
        case D3DFMT_D24FS8:
            return 4;
        case D3DFMT_A16B16G16R16:
        case D3DFMT_A16B16G16R16F:
        case D3DFMT_G32R32F:
        // Eight bytes for a block of 16 pixels, half a byte each; the other DXT formats take 16
        // bytes a block.
        case D3DFMT_DXT1:
            return 8;
        case D3DFMT_A32B32G32R32F:
        case D3DFMT_DXT2:
        case D3DFMT_DXT3:
        case D3DFMT_DXT4:
        case D3DFMT_DXT5:
            return 16;
        default:
            return 0;
    }
}

UINT FormatRowPitch(D3DFORMAT format, UINT width) {
    // Rounds up to whole blocks: a DXT1 row 5 pixels wide needs 2 blocks, 16 bytes, and a 1-pixel
    // mip level still takes a full block.
    if (IsCompressedFormat(format)) return ((width + 3) / 4) * FormatUnitBytes(format);
    // Rows are packed without padding: 5 pixels of D3DFMT_R8G8B8 give 15 bytes. A format of unit
    // size 0 gives pitch 0.
    return width * FormatUnitBytes(format);
}

UINT FormatRowCount(D3DFORMAT format, UINT height) {
    return IsCompressedFormat(format) ? (height + 3) / 4 : height;
}

}  // namespace platform::d3d9
