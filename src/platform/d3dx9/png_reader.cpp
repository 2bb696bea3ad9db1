#include "platform/d3dx9/png_reader.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform::d3dx9 {

namespace {

// Inflated rows are taken from a window this large (or three rows, when a row is longer): small
// enough to stay in the processor's cache, and to come from memory the allocator already has
// rather than fresh pages, whose first touch costs more than the rows.
constexpr size_t kInflateWindowBytes = 64 * 1024;
// Deflate's best case, a 258-byte match in two bits, makes at most this many bytes of a byte.
constexpr uint64_t kMostInflatedPerByte = 1032;

uint32_t PngWord(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
}

struct PlainHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    unsigned channels = 0;  // 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA
};

struct DataChunk {
    const uint8_t* data;
    size_t size;
};

// The header and image data of a file laid out as stb reads it without a doubt: the signature,
// IHDR first, every chunk whole inside the file, image data chunks, ancillary chunks stb skips,
// then IEND with its check value. False for anything else.
bool ReadPlainChunks(const uint8_t* bytes, size_t size, int max_side, PlainHeader* header,
                     std::vector<DataChunk>* data) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size < sizeof kSignature || std::memcmp(bytes, kSignature, sizeof kSignature) != 0) return false;
    for (size_t at = 8;;) {
        if (size < at || size - at < 12) return false;
        const uint32_t length = PngWord(bytes + at);
        const uint8_t* type = bytes + at + 4;
        const uint8_t* body = bytes + at + 8;
        if (at == 8) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13 || size - at - 12 < 13) return false;
            const uint32_t width = PngWord(body), height = PngWord(body + 4);
            const uint8_t depth = body[8], colour = body[9];
            if (width == 0 || height == 0 || width > static_cast<uint32_t>(max_side) ||
                height > static_cast<uint32_t>(max_side) || depth != 8 ||
                (colour != 0 && colour != 2 && colour != 4 && colour != 6) || body[10] != 0 ||
                body[11] != 0 || body[12] != 0)
                return false;
            *header = {width, height, (colour & 2 ? 3u : 1u) + (colour & 4 ? 1u : 0u)};
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            return !data->empty();
        } else if (length > size - at - 12) {
            return false;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            data->push_back({body, length});
        } else if ((type[0] & 0x20) == 0 || std::memcmp(type, "tRNS", 4) == 0) {
            // A second header, a palette, another critical chunk, or a transparent colour.
            return false;
        }
        at += 12 + static_cast<size_t>(length);
    }
}

uint8_t PaethPredictor(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes a row's filter in place; `prior` is the row above as reconstructed, zeros above the
// first row, which makes the first row's filters the ones the format defines for it.
void UnfilterRow(uint8_t filter, uint8_t* row, const uint8_t* prior, size_t length, size_t pixel) {
    switch (filter) {
        case 1:
            for (size_t i = pixel; i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - pixel]);
            break;
        case 2:
            for (size_t i = 0; i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + prior[i]);
            break;
        case 3:
            for (size_t i = 0; i < pixel; ++i) row[i] = static_cast<uint8_t>(row[i] + (prior[i] >> 1));
            for (size_t i = pixel; i < length; ++i)
                row[i] = static_cast<uint8_t>(row[i] + ((row[i - pixel] + prior[i]) >> 1));
            break;
        case 4:
            for (size_t i = 0; i < pixel; ++i) row[i] = static_cast<uint8_t>(row[i] + prior[i]);
            for (size_t i = pixel; i < length; ++i)
                row[i] =
                    static_cast<uint8_t>(row[i] + PaethPredictor(row[i - pixel], prior[i], prior[i - pixel]));
            break;
        default:
            break;
    }
}

// A row of the file's channels as the little-endian ARGB words of the level.
void StoreArgbRow(const uint8_t* row, uint32_t width, unsigned channels, uint8_t* out) {
    for (uint32_t x = 0; x < width; ++x, out += 4) {
        const uint8_t* p = row + static_cast<size_t>(x) * channels;
        const bool grey = channels < 3;
        out[0] = grey ? p[0] : p[2];
        out[1] = p[grey ? 0 : 1];
        out[2] = p[0];
        out[3] = channels == 2 ? p[1] : channels == 4 ? p[3] : 0xFF;
    }
}

}  // namespace

PngRead ReadPlainPng(const uint8_t* bytes, size_t size, int max_side, ImageLevels* image) {
    PlainHeader header;
    std::vector<DataChunk> data;
    if (!ReadPlainChunks(bytes, size, max_side, &header, &data)) return PngRead::Declined;

    const size_t row_bytes = static_cast<size_t>(header.width) * header.channels;
    const size_t stride = 1 + row_bytes;  // the filter byte, then the row
    const uint64_t expected = static_cast<uint64_t>(stride) * header.height;
    uint64_t stored = 0;
    for (const DataChunk& chunk : data) stored += chunk.size;
    if (expected / kMostInflatedPerByte > stored) return PngRead::Damaged;
    // The window holds the row above (zeros above the first row) and then rows as inflated.
    std::vector<uint8_t> window(std::max(kInflateWindowBytes, 3 * stride));
    // The level grows row by row into memory set aside (but not touched) at once, so that data
    // found damaged half way has cost no more than the rows it made.
    ImageLevel level{header.width, header.height, {}};
    const size_t out_pitch = static_cast<size_t>(header.width) * 4;
    level.bits.reserve(out_pitch * header.height);

    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return PngRead::Damaged;
    size_t next_chunk = 0, filled = stride, start = stride;
    uint64_t total = 0;
    uint32_t rows = 0;
    bool damaged = false;
    for (bool ended = false; !ended && !damaged;) {
        while (stream.avail_in == 0 && next_chunk < data.size()) {
            stream.next_in = const_cast<Bytef*>(data[next_chunk].data);
            stream.avail_in = static_cast<uInt>(data[next_chunk].size);
            ++next_chunk;
        }
        // One byte of room past what the image needs tells a stream that inflates to more.
        const size_t room =
            static_cast<size_t>(std::min<uint64_t>(window.size() - filled, expected + 1 - total));
        stream.next_out = window.data() + filled;
        stream.avail_out = static_cast<uInt>(room);
        const int result = inflate(&stream, Z_NO_FLUSH);
        const size_t produced = room - stream.avail_out;
        filled += produced;
        total += produced;
        // Z_BUF_ERROR here means the data ran out before the stream's end.
        damaged = total > expected || (result != Z_OK && result != Z_STREAM_END);
        ended = result == Z_STREAM_END;
        for (; !damaged && filled - start >= stride; start += stride, ++rows) {
            uint8_t* row = window.data() + start;
            if (row[0] > 4) {
                damaged = true;
                break;
            }
            UnfilterRow(row[0], row + 1, row + 1 - stride, row_bytes, header.channels);
            level.bits.resize(level.bits.size() + out_pitch);
            StoreArgbRow(row + 1, header.width, header.channels, level.bits.data() + rows * out_pitch);
        }
        if (window.size() - filled < stride) {
            // The last row made stays as the row above the next; the rest of the window is free.
            const size_t keep = start - stride;
            std::memmove(window.data(), window.data() + keep, filled - keep);
            filled -= keep;
            start = stride;
        }
    }
    inflateEnd(&stream);
    if (damaged || total != expected) return PngRead::Damaged;
    image->format = header.channels % 2 == 0 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    image->levels.clear();
    image->levels.push_back(std::move(level));
    return PngRead::Decoded;
}

}  // namespace platform::d3dx9
