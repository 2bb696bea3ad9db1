/*
 * Turns a DDS file held in memory into a format and a list of mip levels. Header fields are read
 * at fixed offsets and checked before any pixel is touched. They choose one of two paths: level
 * bytes copied as they are when a Direct3D format fits, or pixels decoded through the masks and
 * encoded again as A8R8G8B8. One running offset then walks the levels, which lie end to end from
 * the largest down.
 */
#include "platform/d3dx9/dds_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/d3d9/format_info.h"
#include "platform/d3dx9/pixel_codec.h"
#include "platform/d3dx9/texture_errors.h"

namespace platform::d3dx9 {

namespace {

// The file: "DDS ", then a 124-byte header whose pixel format record starts at byte 72.
constexpr size_t kHeaderEnd = 4 + 124;
constexpr uint32_t kHeaderSize = 124;
constexpr uint32_t kPixelFormatSize = 32;
constexpr uint32_t kFlagMipCount = 0x20000;
constexpr uint32_t kPixelAlpha = 0x1;      // the alpha mask is valid
constexpr uint32_t kPixelAlphaOnly = 0x2;  // only alpha
constexpr uint32_t kPixelFourCc = 0x4;
constexpr uint32_t kPixelRgb = 0x40;
constexpr uint32_t kPixelLuminance = 0x20000;
constexpr uint32_t kCaps2Volume = 0x200000;
// Larger than any texture a device makes; keeps the level arithmetic far from overflow.
constexpr uint32_t kMaxSide = 16384;

// Copied rather than cast, as the offset need not be aligned. The value is taken in the machine's
// own byte order, so the little-endian file needs a little-endian machine. The caller must have
// checked the range.
uint32_t Read32(const uint8_t* bytes, size_t offset) {
    uint32_t value;
    std::memcpy(&value, bytes + offset, 4);
    return value;
}

}  // namespace

bool LooksLikeDds(const uint8_t* bytes, size_t size) {
    return size >= 4 && std::memcmp(bytes, "DDS ", 4) == 0;
}

HRESULT ReadDds(const uint8_t* bytes, size_t size, ImageLevels* image) {
    if (!bytes || !LooksLikeDds(bytes, size) || size < kHeaderEnd) return D3DXERR_INVALIDDATA;
    const uint8_t* header = bytes + 4;
    if (Read32(header, 0) != kHeaderSize || Read32(header, 72) != kPixelFormatSize)
        return D3DXERR_INVALIDDATA;
    const uint32_t flags = Read32(header, 4);
    const uint32_t height = Read32(header, 8);
    const uint32_t width = Read32(header, 12);
    const uint32_t mip_count = Read32(header, 24);
    const uint32_t pixel_flags = Read32(header, 76);
    const uint32_t four_cc = Read32(header, 80);
    PixelMasks masks;
    masks.bits = Read32(header, 84);
    masks.red = Read32(header, 88);
    masks.green = Read32(header, 92);
    masks.blue = Read32(header, 96);
    // Without either flag the mask field means nothing, and 0 stands for no alpha.
    masks.alpha = (pixel_flags & (kPixelAlpha | kPixelAlphaOnly)) ? Read32(header, 100) : 0;
    const uint32_t caps2 = Read32(header, 108);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || (caps2 & kCaps2Volume))
        return D3DXERR_INVALIDDATA;

    D3DFORMAT format = D3DFMT_UNKNOWN;
    bool convert = false;
    if (pixel_flags & kPixelFourCc) {
        format = static_cast<D3DFORMAT>(four_cc);
        if (!d3d9::IsCompressedFormat(format)) return D3DXERR_INVALIDDATA;
    } else if (pixel_flags & (kPixelRgb | kPixelLuminance | kPixelAlphaOnly)) {
        // Whole bytes per pixel, so that bits / 8 below is exact.
        if (masks.bits != 8 && masks.bits != 16 && masks.bits != 24 && masks.bits != 32)
            return D3DXERR_INVALIDDATA;
        masks.luminance = (pixel_flags & kPixelLuminance) != 0;
        // Masks the flags don't vouch for are cleared, so leftovers in the header can't spoil the
        // match; luminance keeps its one mask in red.
        if (pixel_flags & kPixelAlphaOnly) masks.red = masks.green = masks.blue = 0;
        if (masks.luminance) masks.green = masks.blue = 0;
        format = FormatOfMasks(masks);
        convert = format == D3DFMT_UNKNOWN;
    } else {
        return D3DXERR_INVALIDDATA;
    }

    // The longest possible chain: 256 x 64 gives 9 levels, 256 down to 1. A larger count in the
    // header is cut to that.
    const UINT full = static_cast<UINT>(std::bit_width(std::max(width, height)));
    UINT levels = (flags & kFlagMipCount) && mip_count > 0 ? mip_count : 1;
    levels = std::min(levels, full);
    image->format = convert ? D3DFMT_A8R8G8B8 : format;
    image->levels.clear();
    size_t offset = kHeaderEnd;
    UINT w = width, h = height;
    for (UINT level = 0; level < levels; ++level) {
        const size_t level_size =
            convert ? static_cast<size_t>(w) * h * (masks.bits / 8)
                    : static_cast<size_t>(d3d9::FormatRowPitch(format, w)) * d3d9::FormatRowCount(format, h);
        // The subtraction can't wrap: offset starts at 128, which size is known to reach, and
        // grows by amounts checked here.
        if (size - offset < level_size) return D3DXERR_INVALIDDATA;
        ImageLevel out{w, h, {}};
        if (convert) {
            out = EncodeFromArgb(DecodeMaskedToArgb(bytes + offset, level_size, w, h, masks), w, h,
                                 D3DFMT_A8R8G8B8);
        } else {
            out.bits.assign(bytes + offset, bytes + offset + level_size);
        }
        image->levels.push_back(std::move(out));
        offset += level_size;
        // A side stays at 1 while the other goes on halving: 8 x 2, 4 x 1, 2 x 1, 1 x 1.
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    return D3D_OK;
}

}  // namespace platform::d3dx9
