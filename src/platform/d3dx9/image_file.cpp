#include "platform/d3dx9/image_file.h"

#include <stb/stb_image.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/d3dx9/dds_reader.h"
#include "platform/d3dx9/jpeg_tables.h"
#include "platform/d3dx9/pixel_codec.h"
#include "platform/d3dx9/png_reader.h"
#include "platform/d3dx9/texture_errors.h"

namespace platform::d3dx9 {

namespace {

constexpr int kMaxImageSide = 16384;

// A TGA file has no signature: its header must at least describe an image we could read.
bool LooksLikeTga(const uint8_t* bytes, size_t size) {
    if (size < 18) return false;
    const uint8_t colour_map = bytes[1], type = bytes[2], depth = bytes[16];
    const uint16_t width = static_cast<uint16_t>(bytes[12] | bytes[13] << 8);
    const uint16_t height = static_cast<uint16_t>(bytes[14] | bytes[15] << 8);
    const bool known_type = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
    const bool known_depth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    return colour_map <= 1 && known_type && known_depth && width > 0 && height > 0;
}

// stb reads through these callbacks so that a file ending inside its image is noticed: stb
// itself would go on with zeros.
struct BoundedReader {
    const uint8_t* bytes;
    size_t size;
    size_t position = 0;
    bool read_past_end = false;

    static int Read(void* user, char* data, int wanted) {
        auto* self = static_cast<BoundedReader*>(user);
        if (self->position >= self->size) {
            self->read_past_end = true;
            return 0;
        }
        const size_t count = std::min(static_cast<size_t>(wanted), self->size - self->position);
        std::memcpy(data, self->bytes + self->position, count);
        self->position += count;
        return static_cast<int>(count);
    }
    static void Skip(void* user, int count) {
        auto* self = static_cast<BoundedReader*>(user);
        if (count < 0) {
            self->position -= std::min(self->position, static_cast<size_t>(-static_cast<int64_t>(count)));
        } else if (static_cast<size_t>(count) > self->size - self->position) {
            self->read_past_end = true;
            self->position = self->size;
        } else {
            self->position += static_cast<size_t>(count);
        }
    }
    static int Eof(void* user) {
        auto* self = static_cast<BoundedReader*>(user);
        return self->position >= self->size;
    }
};

// The fewest bytes a TGA, BMP or JPEG file of this size can have: stb would decode a huge image
// from a few bytes, going on with zeros, before the end of the file could be noticed. PNG answers
// 0: its compression has no such floor worth checking.
size_t LeastFileSize(const uint8_t* bytes, size_t size, D3DXIMAGE_FILEFORMAT kind, int width, int height) {
    const auto pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (kind == D3DXIFF_TGA && size >= 18) {
        const uint64_t pixel_bytes = (bytes[16] + 7u) / 8u;
        const uint64_t map_bytes = static_cast<uint64_t>(bytes[5] | bytes[6] << 8) * ((bytes[7] + 7u) / 8u);
        const uint64_t header = 18u + bytes[0] + (bytes[1] == 1 ? map_bytes : 0u);
        // A run-length packet is a count byte and one pixel, and stands for at most 128 pixels.
        const bool packed = bytes[2] >= 9;
        return static_cast<size_t>(
            header + (packed ? (pixels + 127u) / 128u * (1u + pixel_bytes) : pixels * pixel_bytes));
    }
    if (kind == D3DXIFF_BMP && size >= 30) {
        const uint64_t bits = static_cast<uint64_t>(bytes[28] | bytes[29] << 8);
        const uint64_t row = (static_cast<uint64_t>(width) * bits + 31u) / 32u * 4u;
        return static_cast<size_t>(14u + static_cast<uint64_t>(height) * row);
    }
    if (kind == D3DXIFF_JPG) {
        // Every 8 x 8 block of the fullest component costs at least one bit of its first scan.
        const uint64_t blocks =
            (static_cast<uint64_t>(width) + 7u) / 8u * ((static_cast<uint64_t>(height) + 7u) / 8u);
        return static_cast<size_t>(blocks / 8u);
    }
    return 0;
}

uint32_t BigEndian32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
}

// stb inflates a PNG's image data into a buffer that it doubles as needed, and reads zero bits
// past the end of a cut stream: a few damaged bytes make it fill gigabytes. The data is checked
// with zlib first: it must end inside the file and inflate to no more than the image needs.
// Every chunk up to the end chunk must be whole too: stb sizes its buffer for a data chunk from
// the chunk's length before it reads the data, so a file that ends inside a chunk's header could
// still claim gigabytes.
bool PngDataFits(const uint8_t* bytes, size_t size) {
    uint64_t width = 0, height = 0, channels = 0, depth = 0;
    bool interlaced = false;
    std::vector<uint8_t> data;
    for (size_t at = 8;;) {
        if (at + 12 > size) return false;
        const uint32_t length = BigEndian32(bytes + at);
        if (length > size - at - 12) return false;
        const uint8_t* type = bytes + at + 4;
        const uint8_t* body = bytes + at + 8;
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) {
            static const uint8_t kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
            width = BigEndian32(body);
            height = BigEndian32(body + 4);
            depth = body[8];
            channels = body[9] < 7 ? kChannels[body[9]] : 0;
            interlaced = body[12] != 0;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            data.insert(data.end(), body, body + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        at += 12 + static_cast<size_t>(length);
    }
    // Each row is a filter byte and its pixels; the passes of an interlaced image add at most as
    // many filter bytes again and a byte of rounding for each pass.
    const uint64_t rows = height * (1 + (width * channels * depth + 7) / 8);
    const uint64_t limit = interlaced ? 2 * rows + 7 * height : rows;
    if (data.empty() || limit == 0) return false;

    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    stream.next_in = data.data();
    stream.avail_in = static_cast<uInt>(std::min<size_t>(data.size(), UINT32_MAX));
    uint8_t out[16384];
    int result = Z_OK;
    while (result == Z_OK && stream.total_out <= limit) {
        stream.next_out = out;
        stream.avail_out = sizeof out;
        result = inflate(&stream, Z_NO_FLUSH);
    }
    const bool fits = result == Z_STREAM_END && stream.total_out <= limit;
    inflateEnd(&stream);
    return fits;
}

HRESULT DecodeWithStb(const uint8_t* bytes, size_t size, D3DXIMAGE_FILEFORMAT kind, ImageLevels* image) {
    if (size > static_cast<size_t>(INT32_MAX)) return D3DXERR_INVALIDDATA;
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &width, &height, &channels) || width <= 0 ||
        height <= 0 || width > kMaxImageSide || height > kMaxImageSide)
        return D3DXERR_INVALIDDATA;
    if (size < LeastFileSize(bytes, size, kind, width, height)) return D3DXERR_INVALIDDATA;
    if (kind == D3DXIFF_PNG && !PngDataFits(bytes, size)) return D3DXERR_INVALIDDATA;
    if (kind == D3DXIFF_JPG && !JpegScansHaveTheirTables(bytes, size)) return D3DXERR_INVALIDDATA;
    BoundedReader reader{bytes, size};
    const stbi_io_callbacks callbacks{&BoundedReader::Read, &BoundedReader::Skip, &BoundedReader::Eof};
    int components = 0;
    stbi_uc* rgba = stbi_load_from_callbacks(&callbacks, &reader, &width, &height, &components, 4);
    if (!rgba) return D3DXERR_INVALIDDATA;
    if (reader.read_past_end) {
        stbi_image_free(rgba);
        return D3DXERR_INVALIDDATA;
    }
    const bool alpha = components == 2 || components == 4;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const stbi_uc* p = rgba + i * 4;
        pixels[i] = static_cast<uint32_t>(alpha ? p[3] : 0xFF) << 24 | p[0] << 16 | p[1] << 8 | p[2];
    }
    stbi_image_free(rgba);
    image->format = alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    image->levels.clear();
    image->levels.push_back(
        EncodeFromArgb(pixels, static_cast<UINT>(width), static_cast<UINT>(height), image->format));
    return D3D_OK;
}

}  // namespace

bool SniffImageFormat(const uint8_t* bytes, size_t size, D3DXIMAGE_FILEFORMAT* format) {
    static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!bytes) return false;
    if (LooksLikeDds(bytes, size)) {
        *format = D3DXIFF_DDS;
    } else if (size >= sizeof kPng && std::memcmp(bytes, kPng, sizeof kPng) == 0) {
        *format = D3DXIFF_PNG;
    } else if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        *format = D3DXIFF_JPG;
    } else if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        *format = D3DXIFF_BMP;
    } else if (LooksLikeTga(bytes, size)) {
        *format = D3DXIFF_TGA;
    } else {
        return false;
    }
    return true;
}

HRESULT DecodeImageFile(const uint8_t* bytes, size_t size, ImageLevels* image, D3DXIMAGE_FILEFORMAT* format) {
    D3DXIMAGE_FILEFORMAT kind;
    if (!SniffImageFormat(bytes, size, &kind)) return D3DXERR_INVALIDDATA;
    if (format) *format = kind;
    if (kind == D3DXIFF_DDS) return ReadDds(bytes, size, image);
    if (kind == D3DXIFF_PNG) {
        // The kinds of PNG the game ships are read without stb, their data inflated only once.
        const PngRead read = ReadPlainPng(bytes, size, kMaxImageSide, image);
        if (read != PngRead::Declined) return read == PngRead::Decoded ? D3D_OK : D3DXERR_INVALIDDATA;
    }
    return DecodeWithStb(bytes, size, kind, image);
}

}  // namespace platform::d3dx9
