/*
 * Turns stored pixels into 32-bit ARGB words and back, and resizes or halves images in that form.
 * Decoding has two paths: uncompressed formats go through one table of channel masks, DXT formats
 * through blocks of 4x4 texels, and both give a packed array of width times height words. Encoding
 * covers fewer formats than decoding, so EncodesFromArgb has to be asked before EncodeFromArgb,
 * which does not check. Decoding reports an unusable format or a short level by an empty result.
 * Nothing is kept between calls.
 */
#include "platform/d3dx9/pixel_codec.h"

#include <stb/stb_dxt.h>
#include <stb/stb_image_resize.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/d3d9/format_info.h"

namespace platform::d3dx9 {

namespace {

struct MaskedFormat {
    D3DFORMAT format;
    PixelMasks masks;
};

// Searched in both directions, by MasksOf and by FormatOfMasks, so each set of masks must stay
// unique: the first match wins. The luminance flag is part of the set. The order within an entry
// is bits, red, green, blue, alpha, luminance.
constexpr MaskedFormat kMaskedFormats[] = {
    {D3DFMT_A8R8G8B8, {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, false}},
    {D3DFMT_X8R8G8B8, {32, 0xFF0000, 0xFF00, 0xFF, 0, false}},
    {D3DFMT_A8B8G8R8, {32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u, false}},
    {D3DFMT_X8B8G8R8, {32, 0xFF, 0xFF00, 0xFF0000, 0, false}},
    {D3DFMT_A2R10G10B10, {32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000u, false}},
    {D3DFMT_A2B10G10R10, {32, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000u, false}},
    {D3DFMT_G16R16, {32, 0xFFFF, 0xFFFF0000u, 0, 0, false}},
    {D3DFMT_R8G8B8, {24, 0xFF0000, 0xFF00, 0xFF, 0, false}},
    {D3DFMT_R5G6B5, {16, 0xF800, 0x7E0, 0x1F, 0, false}},
    {D3DFMT_X1R5G5B5, {16, 0x7C00, 0x3E0, 0x1F, 0, false}},
    {D3DFMT_A1R5G5B5, {16, 0x7C00, 0x3E0, 0x1F, 0x8000, false}},
    {D3DFMT_A4R4G4B4, {16, 0xF00, 0xF0, 0xF, 0xF000, false}},
    {D3DFMT_X4R4G4B4, {16, 0xF00, 0xF0, 0xF, 0, false}},
    {D3DFMT_A8R3G3B2, {16, 0xE0, 0x1C, 0x3, 0xFF00, false}},
    {D3DFMT_A8L8, {16, 0xFF, 0, 0, 0xFF00, true}},
    {D3DFMT_L16, {16, 0xFFFF, 0, 0, 0, true}},
    {D3DFMT_R3G3B2, {8, 0xE0, 0x1C, 0x3, 0, false}},
    {D3DFMT_L8, {8, 0xFF, 0, 0, 0, true}},
    {D3DFMT_A4L4, {8, 0xF, 0, 0, 0xF0, true}},
    {D3DFMT_A8, {8, 0, 0, 0, 0xFF, false}},
};

// The masked bits scaled to 0..255; `absent` when the mask is empty.
uint32_t Channel(uint32_t pixel, uint32_t mask, uint32_t absent) {
    if (mask == 0) return absent;
    // Divides by the largest value the mask can hold, rounding to nearest, so full scale gives
    // exactly 255 at any width. With mask 0x7C00 the top is 31, and a stored 16 gives (4080 + 15)
    // / 31 = 132. The 64-bit value keeps the product from overflowing for masks wider than 24
    // bits.
    const int shift = std::countr_zero(mask);
    const uint32_t top = mask >> shift;
    const uint64_t value = (pixel & mask) >> shift;
    return static_cast<uint32_t>((value * 255 + top / 2) / top);
}

// Repeats each channel's top bits in its low ones, so that 0 stays 0 and 31 or 63 becomes 255; a
// five-bit 16 gives 128 | 4 = 132. The alpha byte is left zero for the caller to fill.
uint32_t Expand565(uint16_t c) {
    const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// Weighted mean of the three colour bytes, rounded down; 255 and 0 mixed 2 to 1 give 170. Alpha is
// not mixed and comes out zero, so callers set it again.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= ((ca * wa + cb * wb) / (wa + wb)) << shift;
    }
    return out;
}

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The colour half of a DXT block into 16 RGB words; `punch` allows DXT1's three-colour mode.
void DecodeColourBlock(const uint8_t* block, bool punch, std::array<uint32_t, 16>& out) {
    const uint16_t c0 = Read16(block), c1 = Read16(block + 2);
    uint32_t palette[4] = {Expand565(c0) | 0xFF000000u, Expand565(c1) | 0xFF000000u, 0, 0};
    // In DXT1 the order of the two end colours selects the mode: four opaque colours when the
    // first is larger, otherwise three and a transparent one. The other DXT formats have alpha of
    // their own and use four colours whatever the order.
    if (c0 > c1 || !punch) {
        palette[2] = Mix(palette[0], palette[1], 2, 1) | 0xFF000000u;
        palette[3] = Mix(palette[0], palette[1], 1, 2) | 0xFF000000u;
    } else {
        palette[2] = Mix(palette[0], palette[1], 1, 1) | 0xFF000000u;
        palette[3] = 0;  // transparent black
    }
    // Two bits per texel, the first texel in the lowest bits. The last byte is widened to unsigned
    // before its shift so that it cannot run into the sign bit of an int.
    const uint32_t indexes =
        block[4] | block[5] << 8 | block[6] << 16 | static_cast<uint32_t>(block[7]) << 24;
    for (int i = 0; i < 16; ++i) out[i] = palette[(indexes >> (2 * i)) & 3];
}

void DecodeDxtBlock(const uint8_t* block, D3DFORMAT format, std::array<uint32_t, 16>& out) {
    if (format == D3DFMT_DXT1) {
        DecodeColourBlock(block, true, out);
        return;
    }
    // Outside DXT1 a block is 16 bytes: alpha in the first eight, colour in the last eight. The
    // colour half is decoded first, and the alpha branches below then replace its top byte.
    DecodeColourBlock(block + 8, false, out);
    if (format == D3DFMT_DXT2 || format == D3DFMT_DXT3) {
        for (int i = 0; i < 16; ++i) {
            // Even texels take the low half of a byte, odd ones the high half. Multiplying by 17
            // stretches 0..15 to 0..255, so 8 becomes 136.
            const uint32_t a = (block[i / 2] >> (4 * (i % 2))) & 0xF;
            out[i] = (out[i] & 0xFFFFFF) | (a * 17) << 24;
        }
        return;
    }
    const uint32_t a0 = block[0], a1 = block[1];
    uint32_t alphas[8] = {a0, a1};
    // The order of the end values picks the palette. With 255 and 0 there are six steps between
    // them, from 218 down to 36. With 0 and 100 there are four, 20 to 80, and the last two entries
    // are fixed at 0 and 255.
    if (a0 > a1) {
        for (uint32_t i = 1; i < 7; ++i) alphas[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        for (uint32_t i = 1; i < 5; ++i) alphas[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        alphas[6] = 0;
        alphas[7] = 255;
    }
    // The 16 three-bit indexes straddle byte borders, so the six bytes are first joined into one
    // 48-bit number, lowest byte first; texel 15 uses bits 45 to 47.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) out[i] = (out[i] & 0xFFFFFF) | alphas[(bits >> (3 * i)) & 7] << 24;
}

}  // namespace

// On false the output is left as it was.
bool MasksOf(D3DFORMAT format, PixelMasks* masks) {
    for (const auto& entry : kMaskedFormats) {
        if (entry.format == format) {
            *masks = entry.masks;
            return true;
        }
    }
    return false;
}

D3DFORMAT FormatOfMasks(const PixelMasks& masks) {
    for (const auto& entry : kMaskedFormats) {
        const PixelMasks& m = entry.masks;
        if (m.bits == masks.bits && m.red == masks.red && m.green == masks.green && m.blue == masks.blue &&
            m.alpha == masks.alpha && m.luminance == masks.luminance)
            return entry.format;
    }
    return D3DFMT_UNKNOWN;
}

bool DecodesToArgb(D3DFORMAT format) {
    PixelMasks masks;
    return d3d9::IsCompressedFormat(format) || MasksOf(format, &masks);
}

std::vector<uint32_t> DecodeMaskedToArgb(const uint8_t* bits, size_t size, UINT width, UINT height,
                                         const PixelMasks& masks) {
    const size_t bytes = masks.bits / 8;
    // Checks the size by division, because multiplying large dimensions could overflow. For a 4x4
    // image of two bytes per pixel, 31 bytes give 31 / 2 / 4 = 3 rows and are refused, while 32
    // pass. The max avoids dividing by a zero width.
    if (bytes == 0 || bytes > 4 || size / bytes / std::max(1u, width) < height) return {};
    std::vector<uint32_t> out(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < out.size(); ++i) {
        uint32_t pixel = 0;
        // Pixels are stored lowest byte first and rows follow each other without padding, so one
        // running index serves the whole image.
        for (size_t b = 0; b < bytes; ++b) pixel |= static_cast<uint32_t>(bits[i * bytes + b]) << (8 * b);
        const uint32_t red = Channel(pixel, masks.red, 0);
        const uint32_t green = masks.luminance ? red : Channel(pixel, masks.green, 0);
        const uint32_t blue = masks.luminance ? red : Channel(pixel, masks.blue, 0);
        // A format without alpha reads as opaque, whereas a missing colour reads as 0: an A8 pixel
        // becomes black with its own alpha.
        out[i] = Channel(pixel, masks.alpha, 255) << 24 | red << 16 | green << 8 | blue;
    }
    return out;
}

std::vector<uint32_t> DecodeToArgb(const ImageLevel& level, D3DFORMAT format) {
    // Widened before multiplying so that a large level cannot wrap to a small size. For compressed
    // formats these are rows of blocks, not of texels.
    const size_t needed = static_cast<size_t>(d3d9::FormatRowPitch(format, level.width)) *
                          d3d9::FormatRowCount(format, level.height);
    if (needed == 0 || level.bits.size() < needed) return {};
    if (!d3d9::IsCompressedFormat(format)) {
        PixelMasks masks;
        if (!MasksOf(format, &masks)) return {};
        return DecodeMaskedToArgb(level.bits.data(), level.bits.size(), level.width, level.height, masks);
    }
    std::vector<uint32_t> out(static_cast<size_t>(level.width) * level.height);
    const UINT block_bytes = d3d9::FormatUnitBytes(format);
    // Rounded up, since a partial block is stored whole: a width of 5 takes two columns. The inner
    // loops below then drop the texels beyond the level's edge.
    const UINT columns = (level.width + 3) / 4, rows = (level.height + 3) / 4;
    std::array<uint32_t, 16> texels;
    for (UINT by = 0; by < rows; ++by) {
        for (UINT bx = 0; bx < columns; ++bx) {
            DecodeDxtBlock(level.bits.data() + (static_cast<size_t>(by) * columns + bx) * block_bytes, format,
                           texels);
            for (UINT y = 0; y < 4 && by * 4 + y < level.height; ++y)
                for (UINT x = 0; x < 4 && bx * 4 + x < level.width; ++x)
                    out[static_cast<size_t>(by * 4 + y) * level.width + bx * 4 + x] = texels[y * 4 + x];
        }
    }
    return out;
}

bool EncodesFromArgb(D3DFORMAT format) {
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 || d3d9::IsCompressedFormat(format);
}

ImageLevel EncodeFromArgb(const std::vector<uint32_t>& pixels, UINT width, UINT height, D3DFORMAT format) {
    ImageLevel level{width, height, {}};
    if (!d3d9::IsCompressedFormat(format)) {
        level.bits.resize(pixels.size() * 4);
        // X8R8G8B8 has no alpha, so its spare byte is always written as 0xFF, whatever the source
        // held.
        const uint32_t opaque = format == D3DFMT_X8R8G8B8 ? 0xFF000000u : 0;
        for (size_t i = 0; i < pixels.size(); ++i) {
            const uint32_t p = pixels[i] | opaque;
            std::memcpy(level.bits.data() + i * 4, &p, 4);
        }
        return level;
    }
    const UINT block_bytes = d3d9::FormatUnitBytes(format);
    const UINT columns = (width + 3) / 4, rows = (height + 3) / 4;
    level.bits.resize(static_cast<size_t>(columns) * rows * block_bytes);
    uint8_t rgba[64];
    for (UINT by = 0; by < rows; ++by) {
        for (UINT bx = 0; bx < columns; ++bx) {
            // Blocks past the edge repeat the last row and column.
            for (UINT i = 0; i < 16; ++i) {
                // Repeating edge texels keeps invented colours out of the block's palette. At
                // width 5 the second block reads x = 4 four times per row. A zero width or height
                // gives no blocks, so the subtraction never wraps here.
                const UINT x = std::min(width - 1, bx * 4 + i % 4), y = std::min(height - 1, by * 4 + i / 4);
                const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
                // The compressor takes bytes in the order R, G, B, A, so the channels are picked
                // from the word one by one.
                rgba[i * 4] = (p >> 16) & 0xFF;
                rgba[i * 4 + 1] = (p >> 8) & 0xFF;
                rgba[i * 4 + 2] = p & 0xFF;
                rgba[i * 4 + 3] = p >> 24;
            }
            uint8_t* out = level.bits.data() + (static_cast<size_t>(by) * columns + bx) * block_bytes;
            // DXT1 stores colour only, and the source alpha is dropped. DXT4 and DXT5 let stb
            // write both halves. The last branch packs alpha itself, rounding to the nearest of 16
            // steps: 128 gives 136 / 17 = 8, which decodes as 136, and any multiple of 17 survives
            // unchanged.
            if (format == D3DFMT_DXT1) {
                stb_compress_dxt_block(out, rgba, 0, STB_DXT_NORMAL);
            } else if (format == D3DFMT_DXT4 || format == D3DFMT_DXT5) {
                stb_compress_dxt_block(out, rgba, 1, STB_DXT_NORMAL);
            } else {
                // Explicit four-bit alpha, then the colour block.
                for (int i = 0; i < 8; ++i)
                    out[i] = static_cast<uint8_t>((rgba[(2 * i) * 4 + 3] + 8) / 17 |
                                                  ((rgba[(2 * i + 1) * 4 + 3] + 8) / 17) << 4);
                stb_compress_dxt_block(out + 8, rgba, 0, STB_DXT_NORMAL);
            }
        }
    }
    return level;
}

std::vector<uint32_t> ResizeArgb(const std::vector<uint32_t>& pixels, UINT width, UINT height, UINT new_width,
                                 UINT new_height) {
    std::vector<uint32_t> out(static_cast<size_t>(new_width) * new_height);
    // The zero strides mean packed rows. All four bytes of a word are filtered alike, so their
    // order does not matter, but colours are not weighted by alpha: hidden colour in transparent
    // texels can show in their neighbours.
    stbir_resize_uint8(reinterpret_cast<const unsigned char*>(pixels.data()), static_cast<int>(width),
                       static_cast<int>(height), 0, reinterpret_cast<unsigned char*>(out.data()),
                       static_cast<int>(new_width), static_cast<int>(new_height), 0, 4);
    return out;
}

std::vector<uint32_t> HalveArgb(const std::vector<uint32_t>& pixels, UINT width, UINT height) {
    // Halves round down but never below 1, so a 5x1 image becomes 2x1. Both source dimensions must
    // be at least 1, or the clamps below would wrap.
    const UINT w = std::max(1u, width / 2), h = std::max(1u, height / 2);
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    for (UINT y = 0; y < h; ++y) {
        for (UINT x = 0; x < w; ++x) {
            uint32_t sum[4] = {0, 0, 0, 0};
            for (UINT dy = 0; dy < 2; ++dy) {
                for (UINT dx = 0; dx < 2; ++dx) {
                    // When a side is already 1, the clamp reads the same row or column twice, so
                    // there are still four samples and the divisor stays 4.
                    const UINT sx = std::min(width - 1, x * 2 + dx), sy = std::min(height - 1, y * 2 + dy);
                    const uint32_t p = pixels[static_cast<size_t>(sy) * width + sx];
                    for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFF;
                }
            }
            uint32_t p = 0;
            // Adding 2 rounds to nearest: one 255 among three zeros gives 257 / 4 = 64. Four times
            // 255 gives 1022 / 4 = 255, so no channel spills into the next.
            for (int c = 0; c < 4; ++c) p |= ((sum[c] + 2) / 4) << (8 * c);
            out[static_cast<size_t>(y) * w + x] = p;
        }
    }
    return out;
}

}  // namespace platform::d3dx9
