/*
 * Checks text drawing with a FreeType font against a fake engine that queues quads instead of
 * showing them. A test draws through the font, then compares the queued quads with the advances,
 * offsets and cache cells that the font and its glyph texture report. Expected positions are thus
 * mostly built from measured values, not fixed pixels. Glyphs share one cache of cells, so a test
 * that counts cells depends on the order in which characters are first asked for.
 */
#include "ui/free_type_font.h"

#include <gtest/gtest.h>

#include "gui_fake_engine.h"
#include "ui/gui_render_manager.h"

namespace {

using UI::GUIRect;

// GUIFixture is a base class, so its engine stands before this constructor's body runs and is
// still there when the destructor releases the font.
class FreeTypeFontTest : public ::testing::Test, public uitest::GUIFixture {
protected:
    FreeTypeFontTest() {
        font = static_cast<UI::V3dFreeTypeFont*>(
            UI::GUIRenderManager::Instance()->LoadFreeTypeFont("Main", uitest::kFontFile, 12, 0));
        glyphs = font->GetGlyphTexture();
        // Glyph pixels are read back from this image, at the cellX and cellY of a glyph's record.
        image = engine.images.begin()->second;
    }
    ~FreeTypeFontTest() override { font->Release(); }

    // Returns only the quads of this one text, since the queue is emptied first. GUIRect lists
    // top, bottom, left, right.
    std::vector<uitest::QueuedQuad> Draw(const wchar_t* text, GUIRect rect, uint32_t format,
                                         int32_t weight = 0) {
        engine.queue.clear();
        font->DrawText(text, rect, format, weight, 1.0f);
        return engine.queue;
    }
    // Asking for a glyph also caches it, so this can use up a cell when the character and weight
    // are new.
    UI::GlyphRecord Glyph(wchar_t c, int32_t weight = 0) {
        UI::GlyphRecord glyph;
        glyphs->RenderGlyph(static_cast<uint32_t>(c), 1.0f, weight, glyph);
        return glyph;
    }
    int32_t Advance(wchar_t c) { return font->GetTextWidth(std::wstring(1, c).c_str()); }

    // Only font is released by the fixture; glyphs comes from it and image from the engine.
    UI::V3dFreeTypeFont* font = nullptr;
    UI::V3dFreeTypeTexture* glyphs = nullptr;
    uitest::FakeImage* image = nullptr;
};

TEST_F(FreeTypeFontTest, TwelvePointsGive900CellsOf17AndThe901stGlyphStartsAgain) {
    ASSERT_TRUE(glyphs->HasFace());
    EXPECT_EQ(glyphs->CellSize(), 17);
    EXPECT_EQ(glyphs->FreeCellCount(), 900u);
    EXPECT_EQ(font->GetLineHeight(nullptr), static_cast<int32_t>(glyphs->LineHeight() + 1.0f));

    std::wstring cjk;
    // 900 different characters in one draw fill each cell of the cache once.
    for (int i = 0; i < 900; ++i) cjk += static_cast<wchar_t>(0x4E00 + i);
    Draw(cjk.c_str(), GUIRect{0, 768, 0, 100000}, 0);
    EXPECT_EQ(glyphs->FreeCellCount(), 0u);
    UI::GlyphRecord last = Glyph(static_cast<wchar_t>(0x4E00 + 899));
    // The cells form a grid of 30 by 30. Glyph 899, counted from 0, is in row 29 and column 29 (29
    // * 30 + 29 = 899), so both coordinates are 493.
    EXPECT_EQ(last.cellX, 29 * 17);
    EXPECT_EQ(last.cellY, 29 * 17);

    // The glyph that finds the cache full drops it and is drawn at once, in the first cell.
    auto quads = Draw(L"\u9F99", GUIRect{0, 768, 0, 1024}, 0);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].source, (GUIRect{0, static_cast<float>(Glyph(L'\u9F99').drawHeight), 0,
                                        static_cast<float>(Glyph(L'\u9F99').drawWidth)}));
    // The calls to Glyph in the check above found the character cached, so just one of the 900
    // cells is taken.
    EXPECT_EQ(glyphs->FreeCellCount(), 899u);
    EXPECT_EQ(Glyph(L'\u4E00').cellX, 17);  // dropped with the rest, so cached again in the next cell
}

TEST_F(FreeTypeFontTest, LightGlyphsAreWhiteAndWeightedOnesSitOnADarkOutlineInTheirOwnCell) {
    UI::GlyphRecord light = Glyph(L'H', 0);
    UI::GlyphRecord heavy = Glyph(L'H', 2);
    // The weight is part of what a cached glyph is found by: the same letter at another weight
    // gets a cell of its own.
    EXPECT_NE(light.cellX, heavy.cellX);
    EXPECT_GT(heavy.drawWidth, light.drawWidth);
    EXPECT_LE(heavy.drawWidth, glyphs->CellSize());

    int white = 0;
    int dark = 0;
    int lightOverOutline = 0;
    for (int y = 0; y < 17; ++y) {
        for (int x = 0; x < 17; ++x) {
            uint32_t p = image->At(light.cellX + x, light.cellY + y);
            // A light pixel is either wholly zero or has white as its colour; only its alpha may
            // vary.
            if (p != 0) {
                EXPECT_EQ(p & 0xFFFFFFu, 0xFFFFFFu);
                ++white;
            }
            uint32_t q = image->At(heavy.cellX + x, heavy.cellY + y);
            // Black with any alpha above 0 counts as outline. An opaque pixel whose low byte is
            // above 0x80 counts as the light glyph lying over it.
            if ((q >> 24) != 0 && (q & 0xFFFFFFu) == 0) ++dark;
            if ((q >> 24) == 0xFF && (q & 0xFFu) > 0x80) ++lightOverOutline;
        }
    }
    EXPECT_GT(white, 10);
    EXPECT_GT(dark, 10);
    EXPECT_GT(lightOverOutline, 5);
}

TEST_F(FreeTypeFontTest, AColourCodeRecoloursTheRestAndTakesNoWidth) {
    // A code is "|c" and eight hex digits, alpha first, so FFFF0000 is opaque red.
    EXPECT_EQ(font->GetTextWidth(L"|cFFFF0000AB"), font->GetTextWidth(L"AB"));
    auto quads = Draw(L"|cFFFF0000AB", GUIRect{0, 50, 0, 300}, 0);
    ASSERT_EQ(quads.size(), 2u);
    for (const auto& quad : quads) {
        EXPECT_FLOAT_EQ(quad.r, 1.0f);
        EXPECT_FLOAT_EQ(quad.g, 0.0f);
        EXPECT_FLOAT_EQ(quad.b, 0.0f);
        EXPECT_FLOAT_EQ(quad.a, 1.0f);
    }
    // A blank in the field reads as 0; a text ending inside a code draws nothing more.
    quads = Draw(L"|c 8FF0000A|cFF", GUIRect{0, 50, 0, 300}, 0);
    // The field " 8FF0000" starts with " 8", read as 08, which gives an alpha of 8 / 255. Only the
    // A after it makes a quad.
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].a, 8 / 255.0f);
}

TEST_F(FreeTypeFontTest, AnAmpersandTakesNoRoomAndATabOnlyItsAdvance) {
    EXPECT_EQ(font->GetTextWidth(L"A&B"), font->GetTextWidth(L"AB"));
    EXPECT_EQ(Draw(L"A&B", GUIRect{0, 50, 0, 300}, 0).size(), 2u);
    auto quads = Draw(L"A\tB", GUIRect{0, 50, 0, 300}, 0);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_GT(Advance(L'\t'), 0);
    // The tab queues no quad, so B is the second one, moved right by the advances of both A and
    // the tab.
    EXPECT_EQ(quads[1].x, Advance(L'A') + Advance(L'\t') + static_cast<int32_t>(Glyph(L'B').offsetX));
}

TEST_F(FreeTypeFontTest, FormatFlagsPlaceThePen) {
    // Top 100, bottom 140, left 50, right 250: the cases below work with a width of 200 and a
    // height of 40.
    const GUIRect rect{100, 140, 50, 250};
    int32_t w = font->GetTextWidth(L"Ab");
    int32_t lh = font->GetLineHeight(nullptr);
    auto ox = static_cast<int32_t>(Glyph(L'A').offsetX);
    auto oy = static_cast<int32_t>(Glyph(L'A').offsetY);
    struct Case {
        uint32_t format;
        int32_t x;
        int32_t y;
    };
    for (Case c :
         {Case{0, 50, 100}, Case{UI::TextCentre, 50 + (200 - w) / 2, 100}, Case{UI::TextRight, 250 - w, 100},
          Case{UI::TextVCentre, 50, 100 + (40 - lh) / 2}, Case{UI::TextBottom, 50, 100 + 40 - lh},
          Case{UI::TextMultiLine, 50, 100}, Case{UI::TextSingleLine, 50, 100}}) {
        auto quads = Draw(L"Ab", rect, c.format);
        ASSERT_EQ(quads.size(), 2u) << c.format;
        // A quad lies at the pen plus the glyph's own offset, so the offset is added to the pen
        // position of each case.
        EXPECT_EQ(quads[0].x, c.x + ox) << c.format;
        EXPECT_EQ(quads[0].y, c.y + oy) << c.format;
        EXPECT_EQ(quads[1].x, c.x + Advance(L'A') + static_cast<int32_t>(Glyph(L'b').offsetX)) << c.format;
    }
    // Centring a text wider than the rectangle leaves the pen at the left edge.
    auto quads = Draw(L"Ab", GUIRect{0, 40, 50, 52}, UI::TextCentre);
    // The rectangle is 2 wide. With a text width of 14, say, (2 - 14) / 2 = -6 would put the pen
    // at 44 instead of 50.
    EXPECT_EQ(quads[0].x, 50 + ox);
}

TEST_F(FreeTypeFontTest, LinesWrapByCharacterOrStopAtTheEdge) {
    int32_t a = Advance(L'W');
    int32_t lh = font->GetLineHeight(nullptr);
    // Three and a half characters wide: with an advance of 10 the edge is at 35, and a fourth W
    // would end at 40, so it starts the second line.
    GUIRect narrow{0, 200, 0, static_cast<float>(a * 3 + a / 2)};
    auto quads = Draw(L"WWWWW", narrow, UI::TextMultiLine);
    ASSERT_EQ(quads.size(), 5u);
    EXPECT_EQ(quads[3].y - quads[0].y, lh);
    EXPECT_EQ(quads[3].x, quads[0].x);
    EXPECT_EQ(quads[4].x - quads[3].x, a);
    quads = Draw(L"WW\nW", narrow, UI::TextMultiLine);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[2].y - quads[0].y, lh);

    // A single line ends before the character that would cross the edge, while format 0 neither
    // wraps nor stops there. The line break in the last text makes no quad.
    EXPECT_EQ(Draw(L"WWWWW", narrow, UI::TextSingleLine).size(), 3u);
    EXPECT_EQ(Draw(L"WWWWW", narrow, 0).size(), 5u);
    EXPECT_EQ(Draw(L"W\nW", narrow, 0).size(), 2u);
}

TEST_F(FreeTypeFontTest, BadTextsCodesAndWeightsDrawSafely) {
    std::wstring overlong(4097, L'a');
    // 4096 characters is the longest text accepted. One more and the whole text is refused, not
    // cut short.
    EXPECT_TRUE(Draw(overlong.c_str(), GUIRect{0, 50, 0, 300}, 0).empty());
    EXPECT_EQ(font->GetTextWidth(overlong.c_str()), 0);
    EXPECT_TRUE(Draw(nullptr, GUIRect{0, 50, 0, 300}, 0).empty());
    EXPECT_EQ(font->GetTextWidth(std::wstring(4096, L'a').c_str()), 4096 * Advance(L'a'));

    // A code outside the cache is skipped; the rest of the text is drawn.
    auto quads = Draw(L"a\U0001F600b", GUIRect{0, 50, 0, 300}, 0);
    EXPECT_EQ(quads.size(), 2u);

    // Weights outside 0 to 3 draw as the nearest.
    EXPECT_EQ(Glyph(L'x', 9).cellX, Glyph(L'x', 3).cellX);
    EXPECT_EQ(Glyph(L'y', -2).cellX, Glyph(L'y', 0).cellX);
    // None of the bad input above raised a message box.
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(FreeTypeFontTest, AFaceThatFailsToOpenIsReportedOnceAndDrawsNothing) {
    UI::GUIFont* missing =
        UI::GUIRenderManager::Instance()->LoadFreeTypeFont("Missing", "/no/such/font.ttf", 12, 0);
    // The box comes from loading. The caller still gets a font object, which must be usable and
    // released like any other.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "create face error");
    EXPECT_EQ(boxes.boxes[0].caption, "freetype error");
    // This font is drawn without the Draw helper, so the queue has to be emptied here.
    engine.queue.clear();
    missing->DrawText(L"abc", GUIRect{0, 50, 0, 300}, 0, 0, 1.0f);
    EXPECT_TRUE(engine.queue.empty());
    EXPECT_EQ(missing->GetTextWidth(L"abc"), 0);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    missing->Release();
}

}  // namespace
