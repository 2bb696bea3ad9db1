/*
 * Picks one image out of a cursor or icon file and turns it into 32-bit pixels, top row first,
 * with a hot spot. DecodeCursorFile checks the directory, gathers the entries whose data lies
 * inside the file, orders them by width and hands them to DecodePng or DecodeBitmap until one
 * succeeds. Entries point into the caller's bytes, which must stay in place during the call; the
 * result owns its pixels. Failures leave through Fail, and the caller's image is assigned only on
 * success.
 */
#include "platform/win/cursor_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/d3dx9/image_file.h"

namespace platform {

namespace {

constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
constexpr size_t kBitmapHeaderSize = 40;
// The largest image a directory entry can describe (a size byte of 0 means 256).
constexpr int kMaxSide = 256;
constexpr int kSystemCursorSide = 32;
constexpr uint16_t kTypeIcon = 1;
constexpr uint16_t kTypeCursor = 2;
constexpr uint32_t kBitmapUncompressed = 0;

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// Each byte is widened before its shift, because a byte of 0x80 or more moved up 24 bits doesn't
// fit a signed int. The bytes 28 00 00 00 read as 40.
uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
// PNG stores its numbers high byte first, unlike the directory and the bitmap header: 00 00 00 20
// is 32 here.
uint32_t ReadBig32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

bool Fail(std::string* error, const char* reason) {
    if (error) *error = reason;
    return false;
}

struct Entry {
    int width;
    int height;
    uint16_t hotX;
    uint16_t hotY;
    const uint8_t* data;
    size_t size;
};

bool IsPng(const Entry& entry) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return entry.size >= 8 && std::memcmp(entry.data, kSignature, 8) == 0;
}

bool DecodePng(const Entry& entry, CursorImage& out, std::string* error) {
    // Width and height sit in the header chunk, which follows the signature; checking them first
    // keeps a huge image from being decoded at all.
    if (entry.size < 24) return Fail(error, "PNG image ends in its header");
    // The signature takes 8 bytes, the chunk's length and type 4 each, so the width starts at 16
    // and the height at 20, which is why 24 bytes are needed.
    uint32_t width = ReadBig32(entry.data + 16);
    uint32_t height = ReadBig32(entry.data + 20);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return Fail(error, "PNG image is not between 1 and 256 pixels a side");
    d3dx9::ImageLevels image;
    D3DXIMAGE_FILEFORMAT format{};
    if (d3dx9::DecodeImageFile(entry.data, entry.size, &image, &format) != 0 || format != D3DXIFF_PNG ||
        image.levels.empty())
        return Fail(error, "PNG image is damaged");
    const d3dx9::ImageLevel& level = image.levels.front();
    out.width = static_cast<int>(level.width);
    out.height = static_cast<int>(level.height);
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    // The loop below reads four bytes for each pixel, so a 32 x 32 image needs 4096 of them.
    if (level.bits.size() < out.pixels.size() * 4) return Fail(error, "PNG image is damaged");
    // In other formats the top byte isn't taken as alpha but forced to 255: 0x00123456 becomes
    // 0xFF123456.
    const bool opaque = image.format != D3DFMT_A8R8G8B8;
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        uint32_t pixel = Read32(level.bits.data() + i * 4);
        out.pixels[i] = opaque ? (pixel | 0xFF000000u) : pixel;
    }
    return true;
}

bool DecodeBitmap(const Entry& entry, CursorImage& out, std::string* error) {
    if (entry.size < kBitmapHeaderSize) return Fail(error, "bitmap ends in its header");
    const uint8_t* header = entry.data;
    uint32_t headerSize = Read32(header);
    auto width = static_cast<int32_t>(Read32(header + 4));
    // The height counts the colour rows and the mask rows together.
    auto doubledHeight = static_cast<int32_t>(Read32(header + 8));
    uint16_t bitCount = Read16(header + 14);
    uint32_t compression = Read32(header + 16);
    // A longer header is accepted, as the pixels are looked for behind its stated size. The upper
    // bound keeps the subtraction from entry.size below from wrapping.
    if (headerSize < kBitmapHeaderSize || headerSize > entry.size)
        return Fail(error, "bitmap header size is wrong");
    if (bitCount != 32 || compression != kBitmapUncompressed)
        return Fail(error, "only uncompressed 32-bit bitmaps are read");
    // Both sides were read as signed, so a negative height, which marks a top-down bitmap, is
    // refused here and the rows can be taken as bottom-up.
    if (width <= 0 || width > kMaxSide || doubledHeight <= 0 || doubledHeight % 2 != 0 ||
        doubledHeight / 2 > kMaxSide)
        return Fail(error, "bitmap is not between 1 and 256 pixels a side");
    const int height = doubledHeight / 2;
    const size_t colourRow = static_cast<size_t>(width) * 4;
    // The mask has one bit a pixel, each row padded to four bytes: a width of 32 gives 4 bytes, 33
    // gives 8.
    const size_t maskRow = static_cast<size_t>((width + 31) / 32) * 4;
    const size_t colourBytes = colourRow * static_cast<size_t>(height);
    const size_t maskBytes = maskRow * static_cast<size_t>(height);
    // A 32 x 32 image needs 4096 colour bytes and 128 mask bytes behind its header.
    if (entry.size - headerSize < colourBytes + maskBytes) return Fail(error, "bitmap ends before its mask");
    const uint8_t* colour = entry.data + headerSize;
    const uint8_t* mask = colour + colourBytes;

    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    bool anyAlpha = false;
    // Rows are stored bottom-up.
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = colour + colourRow * static_cast<size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = Read32(row + static_cast<size_t>(x) * 4);
            anyAlpha = anyAlpha || (pixel >> 24) != 0;
            out.pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = pixel;
        }
    }
    // A bitmap whose alpha is all zero was written for the mask alone: a set mask bit is
    // transparent, a clear one opaque.
    if (!anyAlpha) {
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = mask + maskRow * static_cast<size_t>(height - 1 - y);
            for (int x = 0; x < width; ++x) {
                // The leftmost pixel is the high bit: x = 10 reads byte 1, shifted right by 5.
                bool transparent = (row[x / 8] >> (7 - x % 8)) & 1;
                uint32_t& pixel =
                    out.pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
                pixel = transparent ? 0 : (pixel | 0xFF000000u);
            }
        }
    }
    return true;
}

}  // namespace

bool DecodeCursorFile(const uint8_t* bytes, size_t size, CursorImage& out, std::string* error) {
    if (!bytes || size < kDirectorySize) return Fail(error, "file ends in its directory");
    uint16_t type = Read16(bytes + 2);
    uint16_t count = Read16(bytes + 4);
    if (Read16(bytes) != 0 || (type != kTypeIcon && type != kTypeCursor))
        return Fail(error, "not a cursor or icon file");
    if (count == 0) return Fail(error, "file holds no image");
    // Dividing the room left avoids a product of the file's count: 38 bytes hold (38 - 6) / 16 = 2
    // entries.
    if ((size - kDirectorySize) / kEntrySize < count) return Fail(error, "file ends in its directory");

    // The entry nearest the system cursor's size goes first; on a tie, the earlier one. An
    // entry we can't read gives way to the next nearest.
    std::vector<Entry> entries;
    for (uint16_t i = 0; i < count; ++i) {
        const uint8_t* e = bytes + kDirectorySize + kEntrySize * i;
        uint32_t length = Read32(e + 8);
        uint32_t offset = Read32(e + 12);
        // The offset is tested first so that size - offset can't wrap. A bad entry is skipped,
        // leaving the others usable.
        if (offset > size || length > size - offset || length == 0) continue;
        entries.push_back(Entry{e[0] == 0 ? kMaxSide : e[0], e[1] == 0 ? kMaxSide : e[1], Read16(e + 4),
                                Read16(e + 6), bytes + offset, length});
    }
    if (entries.empty()) return Fail(error, "every image lies outside the file");
    // Only the width counts: 16 and 48 are both 16 away from 32, so the stable sort leaves them in
    // file order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::abs(a.width - kSystemCursorSide) < std::abs(b.width - kSystemCursorSide);
    });
    std::string reason;
    for (const Entry& entry : entries) {
        // Each attempt starts from a fresh image, since a decoder may have set the size and pixels
        // before it fails. If all fail, the reason of the last one tried is reported.
        CursorImage image;
        bool decoded = IsPng(entry) ? DecodePng(entry, image, &reason) : DecodeBitmap(entry, image, &reason);
        if (!decoded) continue;
        if (type == kTypeCursor) {
            // The hot spot is held inside the decoded image, whose size may differ from the
            // entry's: 40 in an image 32 wide becomes 31.
            image.hotX = std::min<int>(entry.hotX, image.width - 1);
            image.hotY = std::min<int>(entry.hotY, image.height - 1);
        } else {
            image.hotX = image.width / 2;
            image.hotY = image.height / 2;
        }
        out = std::move(image);
        return true;
    }
    return Fail(error, reason.c_str());
}

}  // namespace platform
