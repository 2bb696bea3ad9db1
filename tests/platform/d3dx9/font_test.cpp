/*
 * Checks text measurement and drawing on two routes: GDI's DrawTextW on a screen device context,
 * and the D3DX font drawing through a sprite. For GDI, expected sizes come from a FontFace of the
 * same height and weight, so layout is tested against glyph advances and line height instead of
 * fixed pixel counts. The D3DX test measures a string first, then draws it inside a scene and
 * sprite batch and reads the device's draw counter before and after the batch ends.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/d3d9/null_device_fixture.h"
#include "platform/d3dx9/d3dx9.h"
#include "platform/d3dx9/gdi_font.h"

namespace {

using platform::d3dx9::FontFace;

// Plain sum of advances with no kerning or line handling, so callers pass the text of a single
// line.
int Advances(FontFace& face, const wchar_t* text) {
    int sum = 0;
    for (; *text; ++text) sum += face.glyph(*text).advance;
    return sum;
}

// Measuring as DrawText with DT_CALCRECT does, through a GDI font selected into a screen
// device context.
class FontMeasureTest : public ::testing::Test {
protected:
    // Height and weight must match in the face and the LOGFONTA, or the expected widths would
    // belong to another font.
    FontMeasureTest() : face(-16, 400, false) {
        LOGFONTA logical{};
        logical.lfHeight = -16;
        logical.lfWeight = 400;
        font = CreateFontIndirectA(&logical);
        dc = GetDC(nullptr);
        SelectObject(dc, font);
    }
    // The context goes first because the font is still selected into it.
    ~FontMeasureTest() override {
        ReleaseDC(nullptr, dc);
        DeleteObject(font);
    }
    // The rectangle starts at 0,0, so right and bottom read directly as width and height.
    RECT measure(const wchar_t* text, UINT format, int width = 0) {
        RECT rect{0, 0, width, 0};
        DrawTextW(dc, text, -1, &rect, format | DT_CALCRECT);
        return rect;
    }

    FontFace face;
    HFONT font = nullptr;
    HDC dc = nullptr;
};

TEST_F(FontMeasureTest, LatinAndChineseLinesAndBreaks) {
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(face.valid());
    const int line = face.line_height();
    // A negative height asks for 16-pixel characters; the line adds leading to that.
    EXPECT_GT(line, 16);
    EXPECT_GT(face.glyph(L'你').advance, 0);
    EXPECT_FALSE(face.glyph(L'你').coverage.empty());

    // In the last row the width ends after "wor", so "world" moves down whole and the space counts
    // on neither line.
    struct {
        const wchar_t* text;
        UINT format;
        int width;
        int lines;
        int widest;
    } const cases[] = {
        {L"Hello world", DT_SINGLELINE, 0, 1, Advances(face, L"Hello world")},
        // With no width, every word gets a line of its own; the space between them is dropped.
        {L"Hello world", DT_WORDBREAK, 0, 2, std::max(Advances(face, L"Hello"), Advances(face, L"world"))},
        {L"a\nbb", 0, 0, 2, Advances(face, L"bb")},
        {L"a\nbb", DT_SINGLELINE, 0, 1, Advances(face, L"abb")},
        // Chinese text breaks between any two characters.
        {L"你好世界", DT_WORDBREAK, Advances(face, L"你好"), 2, Advances(face, L"你好")},
        {L"你好 world", DT_WORDBREAK, Advances(face, L"你好 wor"), 2,
         std::max(Advances(face, L"你好"), Advances(face, L"world"))},
    };
    for (const auto& row : cases) {
        const RECT rect = measure(row.text, row.format, row.width);
        EXPECT_EQ(rect.bottom, row.lines * line) << static_cast<int>(row.text[0]) << " " << row.format;
        EXPECT_EQ(rect.right, row.widest) << static_cast<int>(row.text[0]) << " " << row.format;
    }
    RECT untouched{0, 0, 0, 0};
    EXPECT_EQ(DrawTextW(dc, L"drawn", -1, &untouched, DT_SINGLELINE), 0)
        << "nothing is drawn through a context";
}

// The D3DX font measures as the GDI font does, and draws its glyphs from one page through the
// sprite: one draw at the end of the batch.
TEST_F(NullDeviceTest, FontMeasuresAndDrawsThroughTheSprite) {
    D3DXFONT_DESCA desc{};
    desc.Height = -16;
    desc.Weight = 700;
    ID3DXFont* font = nullptr;
    ASSERT_EQ(D3DXCreateFontIndirectA(device_, &desc, &font), D3D_OK);
    RECT measured{0, 0, 0, 0};
    const int height = font->DrawTextW(nullptr, L"Bold 粗体", -1, &measured, DT_CALCRECT | DT_SINGLELINE, 0);
    EXPECT_EQ(height, measured.bottom);
    EXPECT_GT(measured.right, 0);

    ID3DXSprite* sprite = nullptr;
    ASSERT_EQ(D3DXCreateSprite(device_, &sprite), D3D_OK);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    ASSERT_EQ(sprite->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    // Reset after Begin, so the counts below cover only the text.
    platform::d3d9::ResetDeviceStats(device_);
    RECT area{10, 10, 300, 100};
    // The area starts at y 10, so this matches only if the result is a height, not a bottom
    // coordinate.
    EXPECT_EQ(font->DrawTextW(sprite, L"Bold 粗体", -1, &area, DT_SINGLELINE, 0xFFFFFFFF), height);
    EXPECT_EQ(platform::d3d9::GetDeviceStats(device_)->drawCalls, 0u) << "still batched";
    sprite->End();
    EXPECT_EQ(platform::d3d9::GetDeviceStats(device_)->drawCalls, 1u);
    device_->EndScene();
    sprite->Release();
    font->Release();
}

}  // namespace
