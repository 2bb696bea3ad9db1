// The screenshot's bitmap file: its headers, its padded bottom-up rows, and the GUI screen's size
// whatever the frame's.
#include "windows/status/screenshot.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// A frame whose every pixel tells where it is: red the column, green the row, blue 0x5A.
platform::d3d9::RenderTargetPixels Frame(int32_t width, int32_t height) {
    platform::d3d9::RenderTargetPixels frame{width, height, {}};
    frame.pixels.resize(size_t(width) * height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            frame.pixels[size_t(y) * width + x] =
                0xFF000000u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | 0x5Au;
    return frame;
}

TEST(Screenshot, TheBitmapHasItsHeadersAndFourBytePaddedRowsBottomUp) {
    const struct {
        int32_t width, height;
        size_t rowBytes;
    } cases[] = {{1024, 768, 3072}, {1023, 767, 3072}, {1, 1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const std::vector<uint8_t> bmp = EncodeScreenshotBmp(Frame(c.width, c.height), c.width, c.height);
        const size_t imageBytes = c.rowBytes * size_t(c.height);
        ASSERT_EQ(bmp.size(), 54 + imageBytes);
        EXPECT_EQ(U16(bmp, 0), 0x4D42);
        EXPECT_EQ(U32(bmp, 2), bmp.size());
        EXPECT_EQ(U32(bmp, 10), 54u);
        EXPECT_EQ(U32(bmp, 14), 40u);
        EXPECT_EQ(U32(bmp, 18), uint32_t(c.width));
        EXPECT_EQ(U32(bmp, 22), uint32_t(c.height));
        EXPECT_EQ(U16(bmp, 26), 1);
        EXPECT_EQ(U16(bmp, 28), 24);
        EXPECT_EQ(U32(bmp, 30), 0u);
        EXPECT_EQ(U32(bmp, 34), imageBytes);
        for (int32_t y : {0, c.height - 1}) {
            for (int32_t x : {0, c.width - 1}) {
                // The frame's top row is the file's last.
                const size_t at = 54 + size_t(c.height - 1 - y) * c.rowBytes + size_t(x) * 3;
                EXPECT_EQ(bmp[at], 0x5A) << x << "," << y;
                EXPECT_EQ(bmp[at + 1], y & 0xFF) << x << "," << y;
                EXPECT_EQ(bmp[at + 2], x & 0xFF) << x << "," << y;
            }
            const size_t pad = 54 + size_t(c.height - 1 - y) * c.rowBytes + size_t(c.width) * 3;
            for (size_t i = pad; i < 54 + size_t(c.height - y) * c.rowBytes; ++i) EXPECT_EQ(bmp[i], 0) << i;
        }
    }
}

TEST(Screenshot, ThePictureTakesTheScreensSizeNotTheFramesAndIsBlackBeyondTheFrame) {
    // A frame smaller than the screen fills its top left; a larger one is cut.
    const std::vector<uint8_t> small = EncodeScreenshotBmp(Frame(3, 2), 4, 3);
    ASSERT_EQ(small.size(), 54u + 3 * 12);
    EXPECT_EQ(U32(small, 18), 4u);
    EXPECT_EQ(U32(small, 22), 3u);
    const uint8_t* rows = small.data() + 54;
    // File row 2 is the top row: three frame pixels, then black.
    EXPECT_EQ(rows[2 * 12 + 2 * 3 + 2], 2);
    for (int i = 9; i < 12; ++i) EXPECT_EQ(rows[2 * 12 + i], 0);
    // File row 0 is the screen's bottom row, below the frame.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(rows[i], 0);

    const std::vector<uint8_t> cut = EncodeScreenshotBmp(Frame(8, 8), 2, 2);
    ASSERT_EQ(cut.size(), 54u + 2 * 8);
    EXPECT_EQ(cut[54 + 8 + 3 + 2], 1) << "the top row's second pixel";

    // No screen, or a frame whose pixels do not fill it, gives nothing of the frame.
    EXPECT_TRUE(EncodeScreenshotBmp(Frame(4, 4), 0, 768).empty());
    EXPECT_TRUE(EncodeScreenshotBmp(Frame(4, 4), 1024, -1).empty());
    platform::d3d9::RenderTargetPixels broken{4, 4, {1, 2, 3}};
    const std::vector<uint8_t> black = EncodeScreenshotBmp(broken, 2, 2);
    ASSERT_EQ(black.size(), 54u + 16);
    for (size_t i = 54; i < black.size(); ++i) EXPECT_EQ(black[i], 0);
}

TEST(Screenshot, PicturesWithinOneSecondShareTheirName) {
    const int64_t t = 1700000000;
    EXPECT_EQ(ScreenshotPath(t), ScreenshotPath(t));
    EXPECT_NE(ScreenshotPath(t), ScreenshotPath(t + 1));
    const std::string path = ScreenshotPath(t);
    EXPECT_EQ(path.rfind("./ScreensHot/", 0), 0u) << path;
    EXPECT_EQ(path.size(), std::strlen("./ScreensHot/2023-11-14-22-13-20.bmp")) << path;
}

}  // namespace
