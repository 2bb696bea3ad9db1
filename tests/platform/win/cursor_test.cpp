/*
 * Builds cursor files byte by byte in memory, or reads shipped ones, and checks what the decoder
 * makes of them: size, hot spot, pixels, choice among several images, and refusal with a message.
 * The builders nest: the bitmap bytes become the image of a directory entry, and the directory
 * gives the whole file. The last fixture brings up SDL video and follows a loaded cursor through
 * being set, replaced and destroyed.
 */
#include "platform/win/cursor.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win/data_file.h"
#include "support/temp_dir.h"

namespace {

using platform::CursorImage;
using platform::DecodeCursorFile;

using Bytes = std::vector<uint8_t>;

// Low byte first, the byte order of the whole file format: 0x0102 is written as 02 01.
void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// One directory entry and its image. Sizes are single bytes as in the file, so 255 is the largest
// side that can be written here.
struct TestEntry {
    uint8_t width;
    uint8_t height;
    uint16_t hotX;
    uint16_t hotY;
    Bytes image;
};

// Lays out a 6-byte header, one 16-byte entry for each image, then the images. Type 2 marks a
// cursor and 1 an icon.
Bytes Directory(uint16_t type, const std::vector<TestEntry>& entries) {
    Bytes b;
    Put16(b, 0);
    Put16(b, type);
    Put16(b, static_cast<uint16_t>(entries.size()));
    // The first image starts right after the entries: at 22 with one entry, at 54 with three. The
    // running offset stays right only because the images are appended below in entry order.
    uint32_t offset = static_cast<uint32_t>(6 + 16 * entries.size());
    for (const TestEntry& e : entries) {
        b.insert(b.end(), {e.width, e.height, 0, 0});
        Put16(b, e.hotX);
        Put16(b, e.hotY);
        Put32(b, static_cast<uint32_t>(e.image.size()));
        Put32(b, offset);
        offset += static_cast<uint32_t>(e.image.size());
    }
    for (const TestEntry& e : entries) b.insert(b.end(), e.image.begin(), e.image.end());
    return b;
}

// A 32-bit bitmap of top-row-first ARGB pixels and a mask of top-row-first bits (1 transparent).
Bytes Bitmap(int width, int height, const std::vector<uint32_t>& argb, const std::vector<int>& mask,
             uint16_t bitCount = 32) {
    Bytes b;
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(width));
    // The header counts the colour rows and the mask rows together, so a 2-pixel-high image says
    // 4.
    Put32(b, static_cast<uint32_t>(height * 2));
    Put16(b, 1);
    // Only the header takes the bit count: pixels are written as 32 bits whatever it says, so 24
    // serves just to make an entry the decoder must pass over.
    Put16(b, bitCount);
    // Six zero fields bring the header to its 40 bytes (16 + 24). The first of them, at offset 16,
    // is the compression kind, zero for none.
    for (int i = 0; i < 6; ++i) Put32(b, 0);
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) Put32(b, argb[static_cast<size_t>(y * width + x)]);
    // Mask rows hold one bit a pixel, padded to 4 bytes: width 2 gives 33 / 32 * 4 = 4 bytes,
    // width 48 gives 79 / 32 * 4 = 8.
    const int rowBytes = (width + 31) / 32 * 4;
    for (int y = height - 1; y >= 0; --y) {
        Bytes row(static_cast<size_t>(rowBytes), 0);
        // The leftmost pixel is the highest bit, so x = 1 sets 0x40 in the first byte.
        for (int x = 0; x < width; ++x)
            if (mask[static_cast<size_t>(y * width + x)]) row[static_cast<size_t>(x / 8)] |= 0x80 >> (x % 8);
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

Bytes ContentCursor(const char* name) {
    std::vector<unsigned char> bytes;
    platform::ReadDataFile(
        (testsupport::ContentDir() / "Localization" / "zh_cn" / "UI" / "Texture" / "ico" / name).string(),
        bytes);
    return bytes;
}

TEST(CursorFile, ReadsTheShippedCursorsOfBothImageKinds) {
    struct Case {
        const char* name;
        int hotX, hotY;
    };
    // Normal holds a PNG image, the others bitmaps; each points with an opaque hot spot.
    for (const Case& c : {Case{"Normal.ico", 1, 1}, Case{"Attack.ico", 1, 1}, Case{"Hand.ico", 10, 2},
                          Case{"UnDo.ico", 7, 25}}) {
        SCOPED_TRACE(c.name);
        Bytes bytes = ContentCursor(c.name);
        CursorImage image;
        std::string error;
        ASSERT_TRUE(DecodeCursorFile(bytes.data(), bytes.size(), image, &error)) << error;
        EXPECT_EQ(image.width, 32);
        EXPECT_EQ(image.height, 32);
        EXPECT_EQ(image.hotX, c.hotX);
        EXPECT_EQ(image.hotY, c.hotY);
        // Alpha is the top byte of a pixel: the hot spot must be opaque, the top right corner
        // clear.
        EXPECT_EQ(image.At(c.hotX, c.hotY) >> 24, 0xFFu);
        EXPECT_EQ(image.At(31, 0) >> 24, 0u);
    }
}

TEST(CursorFile, BitmapRowsRunBottomUpAndTheMaskGivesTransparencyWhenAlphaIsEmpty) {
    // Top row red, green; bottom row blue, white. No alpha: the mask decides.
    Bytes noAlpha = Directory(
        2, {{2, 2, 1, 0, Bitmap(2, 2, {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF}, {0, 1, 1, 0})}});
    CursorImage image;
    ASSERT_TRUE(DecodeCursorFile(noAlpha.data(), noAlpha.size(), image));
    // Mask 0 makes red and white opaque (0x00FF0000 becomes 0xFFFF0000). Mask 1 clears green and
    // blue to 0, colour included.
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFFFF0000, 0, 0, 0xFFFFFFFF}));
    EXPECT_EQ(image.hotX, 1);
    EXPECT_EQ(image.hotY, 0);

    // With alpha present the alpha holds, whatever the mask says; an icon points at its centre.
    Bytes withAlpha = Directory(
        1, {{2, 2, 0, 0, Bitmap(2, 2, {0x80FF0000, 0xFF00FF00, 0x00000000, 0x40FFFFFF}, {1, 1, 1, 1})}});
    ASSERT_TRUE(DecodeCursorFile(withAlpha.data(), withAlpha.size(), image));
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0x80FF0000, 0xFF00FF00, 0x00000000, 0x40FFFFFF}));
    // The entry says 0, 0, but for type 1 the hot spot is half of each side: 2 / 2 = 1.
    EXPECT_EQ(image.hotX, 1);
    EXPECT_EQ(image.hotY, 1);
}

TEST(CursorFile, PicksTheImageNearestTheSystemCursorSizeAndSkipsOnesItCannotRead) {
    // One colour with a mask of zeros, so a pixel's colour tells which entry was chosen.
    auto solid = [](int side, uint32_t colour) {
        return Bitmap(side, side, std::vector<uint32_t>(static_cast<size_t>(side * side), colour),
                      std::vector<int>(static_cast<size_t>(side * side), 0));
    };
    Bytes file = Directory(2, {{16, 16, 0, 0, solid(16, 0xFF111111)},
                               {32, 32, 0, 0, solid(32, 0xFF222222)},
                               {48, 48, 0, 0, solid(48, 0xFF333333)}});
    CursorImage image;
    ASSERT_TRUE(DecodeCursorFile(file.data(), file.size(), image));
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.At(0, 0), 0xFF222222u);

    // The 32-pixel entry is a 24-bit bitmap: the next nearest readable one serves.
    Bytes mixed =
        Directory(2, {{16, 16, 0, 0, solid(16, 0xFF111111)},
                      {32, 32, 0, 0, Bitmap(32, 32, std::vector<uint32_t>(1024), std::vector<int>(1024), 24)},
                      {64, 64, 0, 0, solid(64, 0xFF333333)}});
    ASSERT_TRUE(DecodeCursorFile(mixed.data(), mixed.size(), image));
    // With 32 unreadable, 16 is 16 away from the wanted size and 64 is 32 away.
    EXPECT_EQ(image.width, 16);
}

TEST(CursorFile, RefusesDamagedFiles) {
    // The cases below patch this file by offset. The entry starts at 6, with its image offset at
    // 18. The bitmap starts at 22, so its width is at 22 + 4, its doubled height at 22 + 8 and its
    // compression at 22 + 16.
    const Bytes good = Directory(2, {{2, 2, 0, 0, Bitmap(2, 2, {1, 2, 3, 4}, {0, 0, 0, 0})}});
    // Overwrites bytes in a copy and leaves the length alone; the patch must fit inside the file,
    // as nothing here checks it.
    auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    Bytes png = ContentCursor("Normal.ico");
    Bytes hugePng = png;
    // A PNG stores its width high byte first, 16 bytes in, so this third byte adds 0x10 * 256 =
    // 4096. The 22 holds for a file with a single entry.
    hugePng[22 + 16 + 2] = 0x10;  // width 4096 in the PNG header
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"cut in the directory", Bytes(good.begin(), good.begin() + 5)},
        {"a bitmap file", with(0, {'B', 'M'})},
        {"type 3", with(2, {3})},
        {"no images", with(4, {0})},
        {"more entries than the file holds", with(4, {0xFF, 0xFF})},
        {"image beyond the end", with(18, {0xFF, 0xFF})},
        {"cut in the mask", Bytes(good.begin(), good.end() - 1)},
        {"odd doubled height", with(22 + 8, {3})},
        {"zero width", with(22 + 4, {0})},
        {"width over 256", with(22 + 4, {0x01, 0x01})},
        {"compressed", with(22 + 16, {1})},
        {"header size past the image", with(22, {0xFF, 0xFF})},
        {"PNG of 4096 pixels", hugePng},
        {"PNG cut short", Bytes(png.begin(), png.end() - 30)},
    };
    for (const Case& c : cases) {
        CursorImage image;
        // Fresh for each case, so a message left by an earlier refusal can't satisfy the check.
        std::string error;
        EXPECT_FALSE(DecodeCursorFile(c.bytes.data(), c.bytes.size(), image, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

class CursorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    void TearDown() override {
        // The current cursor is kept outside the fixture, so it is cleared while SDL video is
        // still up.
        platform::SetCursor(nullptr);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

TEST_F(CursorTest, LoadsAColourCursorAndAMissingOrBadFileKeepsTheSystemArrow) {
    testsupport::ScopedTempDir dir;
    dir.Write("Bad.ico", "not a cursor");
    EXPECT_EQ(platform::LoadCursorFromFile("Missing.ico"), nullptr);
    EXPECT_EQ(platform::LoadCursorFromFile("Bad.ico"), nullptr);

    // Data paths are found whatever their case and slashes.
    std::string folder = (testsupport::ContentDir() / "Localization" / "zh_cn" / "UI" / "Texture").string();
    platform::HCURSOR hand = platform::LoadCursorFromFile(folder + "\\ICO\\hand.ico");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->image.hotX, 10);
    // The offscreen driver draws no cursors, so SDL makes none there; a desktop driver does.
    bool drawsCursors = hand->sdl != nullptr;

    // Setting a cursor answers the one it replaces: null at first, then the hand when null is set
    // below.
    EXPECT_EQ(platform::SetCursor(hand), nullptr);
    EXPECT_EQ(platform::GetCursor(), hand);
    if (drawsCursors) {
        EXPECT_EQ(SDL_GetCursor(), hand->sdl);
    }
    EXPECT_EQ(platform::SetCursor(nullptr), hand);
    EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());

    // Destroyed while current: it must stop being current and SDL must fall back to its default.
    // The handle is not to be used afterwards.
    platform::SetCursor(hand);
    platform::DestroyCursor(hand);
    EXPECT_EQ(platform::GetCursor(), nullptr);
    EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
}

}  // namespace
