/*
 * Builds DDS and PNG files as byte strings in memory and turns encoded images back into ARGB
 * words. Both DDS builders start from one shared 128-byte header, fill in their own pixel format
 * fields at fixed offsets and append the pixels as given. PNGs take one of two paths: through
 * stb's writer, whose row filter is a global setting, or chunk by chunk, where raw rows are
 * deflated and then framed with lengths and CRCs. The chunk path does not compare the header
 * fields with the data, so a caller can make the two disagree.
 */
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <zlib.h>

#include <cstring>

#include "texture_images.h"

namespace texturetest {

namespace {

// Little-endian, as DDS stores its fields: 0x20000 becomes the bytes 00 00 02 00. It overwrites in
// place, so offset + 4 must not pass the end of the string.
void Put32(std::string& out, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Four bytes of magic and a 124-byte header make the 128. Offsets count from the start of the
// file, so the magic is included. Fields not set here stay zero, and the pixel format flags, code
// and masks from 80 on are left to the caller.
std::string Header(uint32_t width, uint32_t height, uint32_t levels) {
    std::string out(128, '\0');
    std::memcpy(out.data(), "DDS ", 4);
    Put32(out, 4, 124);
    Put32(out, 8, 0x1007 | (levels > 1 ? 0x20000u : 0u));  // caps, height, width, pixel format, mip count
    Put32(out, 12, height);
    Put32(out, 16, width);
    Put32(out, 28, levels);
    Put32(out, 76, 32);
    // Texture caps, joined by the complex and mipmap bits when there is more than one level.
    Put32(out, 108, 0x1000 | (levels > 1 ? 0x400008u : 0u));
    return out;
}

// PNG numbers are big-endian, and this one appends where Put32 overwrites.
void PutBig32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// The length counts the body alone, while the CRC covers type and body. An empty IEND therefore
// has length 0 but still a CRC over its four letters.
void AppendChunk(std::string& out, const std::string& type, const std::string& body) {
    PutBig32(out, static_cast<uint32_t>(body.size()));
    const std::string checked = type + body;
    out += checked;
    PutBig32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(checked.data()),
                                              static_cast<uInt>(checked.size()))));
}

}  // namespace

std::string FilteredPngFile(uint32_t width, uint32_t height, int channels,
                            const std::vector<uint8_t>& samples, int filter) {
    // The writer takes its filter from a global, which goes back to choosing per row.
    stbi_write_force_png_filter = filter;
    std::string out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            // Appending keeps the result whole whether the writer hands over its output in one
            // piece or several.
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<size_t>(size));
        },
        &out, static_cast<int>(width), static_cast<int>(height), channels, samples.data(),
        static_cast<int>(width) * channels);
    // Without this, later PngFile calls would inherit the forced filter.
    stbi_write_force_png_filter = -1;
    return out;
}

std::string Deflated(const std::string& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
             static_cast<uLong>(bytes.size()));
    // compress has put the real length into size; cutting there keeps the unused tail of the
    // worst-case buffer out of the stream.
    out.resize(size);
    return out;
}

std::string PngFileOfStream(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour, uint8_t interlace,
                            const std::string& stream, const std::vector<PngChunk>& before) {
    std::string out("\x89PNG\r\n\x1A\n", 8);
    std::string header;
    PutBig32(header, width);
    PutBig32(header, height);
    // The two zeros are the compression and filter methods, for which PNG defines no other value.
    // With the two sizes this makes the 13 bytes of IHDR.
    header +=
        std::string{static_cast<char>(depth), static_cast<char>(colour), 0, 0, static_cast<char>(interlace)};
    AppendChunk(out, "IHDR", header);
    for (const PngChunk& chunk : before) AppendChunk(out, chunk.type, chunk.body);
    AppendChunk(out, "IDAT", stream);
    AppendChunk(out, "IEND", "");
    return out;
}

std::string RawPngFile(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour, uint8_t interlace,
                       const std::string& raw, const std::vector<PngChunk>& before) {
    return PngFileOfStream(width, height, depth, colour, interlace, Deflated(raw), before);
}

std::string DdsFile(uint32_t width, uint32_t height, uint32_t levels, uint32_t four_cc,
                    const std::string& pixels) {
    std::string out = Header(width, height, levels);
    Put32(out, 80, 0x4);
    Put32(out, 84, four_cc);
    return out + pixels;
}

std::string MaskedDdsFile(uint32_t width, uint32_t height, uint32_t bits, uint32_t red, uint32_t green,
                          uint32_t blue, uint32_t alpha, const std::string& pixels) {
    std::string out = Header(width, height, 1);
    // 0x40 says the masks hold colour, and 0x1 that the alpha mask counts; a zero alpha mask
    // leaves that bit off.
    Put32(out, 80, 0x40 | (alpha ? 0x1u : 0u));
    Put32(out, 88, bits);
    Put32(out, 92, red);
    Put32(out, 96, green);
    Put32(out, 100, blue);
    Put32(out, 104, alpha);
    return out + pixels;
}

std::string PngFile(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb) {
    bool opaque = true;
    // One pixel below full alpha switches the whole image to four channels.
    for (uint32_t pixel : argb) opaque = opaque && (pixel >> 24) == 0xFF;
    const int channels = opaque ? 3 : 4;
    std::vector<unsigned char> rgba(argb.size() * channels);
    for (size_t i = 0; i < argb.size(); ++i) {
        rgba[i * channels] = (argb[i] >> 16) & 0xFF;
        rgba[i * channels + 1] = (argb[i] >> 8) & 0xFF;
        rgba[i * channels + 2] = argb[i] & 0xFF;
        if (!opaque) rgba[i * channels + 3] = argb[i] >> 24;
    }
    std::string out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<size_t>(size));
        },
        &out, static_cast<int>(width), static_cast<int>(height), channels, rgba.data(),
        static_cast<int>(width) * channels);
    return out;
}

std::vector<uint32_t> DecodeWithStb(const std::string& bytes, int* width, int* height) {
    int channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), width, height, &channels, 4);
    if (!rgba) return {};
    std::vector<uint32_t> out(static_cast<size_t>(*width) * *height);
    for (size_t i = 0; i < out.size(); ++i) {
        const stbi_uc* p = rgba + i * 4;
        // The buffer has four bytes per pixel whatever the file held, because four channels were
        // asked for. Alpha is widened first, since shifting an int of 128 or more by 24 would
        // reach the sign bit.
        out[i] = static_cast<uint32_t>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
    }
    stbi_image_free(rgba);
    return out;
}

}  // namespace texturetest
