/*
 * Checks the behaviour elements share, using texts, windows and a button on the fake engine:
 * scaling, bounded moves, texture rectangles, anchoring, drawing limits, visibility and reuse. The
 * geometry tests set an element's fields and compare the resulting rectangle, written top, bottom,
 * left, right. The drawing tests build a small tree under a window, render one frame and count the
 * quads the engine queued.
 */
#include "ui/gui_element.h"

#include <gtest/gtest.h>

#include "gui_fake_engine.h"
#include "ui/gui_button.h"
#include "ui/gui_render_manager.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"

namespace {

using UI::GUIRect;

class ElementTest : public ::testing::Test, public uitest::GUIFixture {
protected:
    UI::GUIText* Text(const GUIRect& rect, UI::IGUIElement* parent) { return gui->AddText(rect, parent, -1); }
};

TEST_F(ElementTest, ScaleSnapsFactorsNearOneToExactlyOne) {
    UI::GUIText* text = Text(GUIRect{10, 110, 20, 220}, nullptr);
    text->Scale(1.000005f, 1.000005f);
    EXPECT_EQ(text->scale.x, 1.0f);
    EXPECT_EQ(text->scale.y, 1.0f);
    text->Scale(2.0f, 1.5f);
    EXPECT_NEAR(text->scale.x, 2.0f, 1e-4);
    EXPECT_NEAR(text->scale.y, 1.5f, 1e-4);
    // The right edge was 220, and the horizontal factor of 2 takes it to 440.
    EXPECT_NEAR(text->absoluteRect.right, 440.0f, 1e-2);
}

TEST_F(ElementTest, MoveStaysStrictlyInsideItsBounds) {
    UI::GUIText* text = Text(GUIRect{10, 20, 10, 20}, nullptr);
    text->moveRect = GUIRect{0, 100, 0, 100};
    // The fraction is dropped: 5.9 moves the element by 5, from 10 to 15.
    text->Move(5.9f, 5.9f);
    EXPECT_EQ(text->relativeRect, (GUIRect{15, 25, 15, 25}));
    text->Move(75.0f, 0.0f);  // the right edge would touch the bound
    EXPECT_EQ(text->relativeRect, (GUIRect{15, 25, 15, 25}));
    // An empty rectangle means no bounds, so the next move may go negative: 15 - 100 = -85.
    text->moveRect = GUIRect{};
    text->Move(-100.0f, 0.0f);
    EXPECT_EQ(text->relativeRect.left, -85.0f);
}

TEST_F(ElementTest, TextureRectangleIsAtLeastOnePixelHighOrTheDesignSize) {
    UI::GUIText* text = Text(GUIRect{0, 0.5f, 0, 10}, nullptr);
    text->anchorMode = 1;
    text->SetTexturePos(3.0f, 4.0f);
    // The height of 0.5 is raised to 1, so the bottom is 4 + 1 = 5, while the width of 10 is kept.
    // With anchor mode 0 below, the size comes from the base rectangle instead, 30 high and 40
    // wide.
    EXPECT_EQ(text->textureRect, (GUIRect{4, 5, 3, 13}));
    text->anchorMode = 0;
    text->SetBaseRect(GUIRect{0, 30, 0, 40});
    text->SetTexturePos(3.0f, 4.0f);
    EXPECT_EQ(text->textureRect, (GUIRect{4, 34, 3, 43}));
}

TEST_F(ElementTest, OnScalePlacesByAnchor) {
    UI::GUIText* parent = Text(GUIRect{0, 200, 0, 400}, nullptr);
    UI::GUIText* child = Text(GUIRect{10, 30, 100, 150}, parent);
    child->anchorMode = 1;
    child->OnScale(2.0f, 1.0f);
    // The width doubles from 50 to 100 while the right edge stays at 150, which puts the left edge
    // at 50.
    EXPECT_EQ(child->relativeRect, (GUIRect{10, 30, 50, 150}));
    child->anchorMode = 3;
    child->OnScale(1.0f, 2.0f);
    // The height doubles from 20 to 40 above a bottom edge that stays at 30, so the top is -10.
    // The left edge is 100 again, because scaling starts from the design rectangle and not from
    // the previous result.
    EXPECT_EQ(child->relativeRect, (GUIRect{-10, 30, 100, 150}));
    // Proportional to a parent without a design width: nothing changes.
    child->anchorMode = 5;
    parent->SetBaseRect(GUIRect{0, 200, 0, 0});
    child->OnScale(3.0f, 3.0f);
    EXPECT_EQ(child->relativeRect, (GUIRect{-10, 30, 100, 150}));
    parent->SetBaseRect(GUIRect{0, 200, 0, 400});
    child->OnScale(1.0f, 1.0f);
    EXPECT_EQ(child->relativeRect, (GUIRect{10, 30, 100, 150}));
}

TEST_F(ElementTest, AWindowDrawsTenTexturesAndTheTextsOfTheRest) {
    UI::GUIFont* font = gui->LoadFreeTypeFont("Main", uitest::kFontFile, 12, 0);
    UI::GUIWindow* window = gui->AddWindow(GUIRect{0, 300, 0, 300}, false, 0, nullptr, 1);
    for (int i = 0; i < 11; ++i) {
        UI::GUIText* text =
            Text(GUIRect{0, 20, static_cast<float>(i * 20), static_cast<float>(i * 20 + 20)}, window);
        std::string name = "t" + std::to_string(i) + ".rvo";
        text->Create(name.c_str(), font, Color(1, 1, 1, 1));
        text->SetText(L"x");
    }
    int images = 0;
    int glyphs = 0;
    for (const auto& quad : Frame()) {
        // Glyph quads are told apart by the start of their texture name; rfind with position 0
        // matches only there. Each text holds one character, so eleven glyphs mean that the
        // eleventh text still appears without its image.
        if (quad.texture.rfind("GUIFreeTypeTexture", 0) == 0) {
            ++glyphs;
        } else {
            ++images;
        }
    }
    EXPECT_EQ(images, 10);
    EXPECT_EQ(glyphs, 11);
}

TEST_F(ElementTest, AGrandchildOfAHiddenElementKeepsItsImageButNotItsText) {
    UI::GUIFont* font = gui->LoadFreeTypeFont("Main", uitest::kFontFile, 12, 0);
    UI::GUIWindow* window = gui->AddWindow(GUIRect{0, 300, 0, 300}, false, 0, nullptr, 1);
    UI::GUIText* hidden = Text(GUIRect{0, 100, 0, 100}, window);
    UI::GUIText* middle = Text(GUIRect{0, 50, 0, 50}, hidden);
    UI::GUIText* leaf = Text(GUIRect{0, 20, 0, 20}, middle);
    leaf->Create("leaf.rvo", font, Color(1, 1, 1, 1));
    leaf->SetText(L"x");
    // Called while the whole chain is still visible; the hiding comes afterwards. The single quad
    // expected is the leaf's image, with no glyph for its x.
    window->UpdateRenderBuffer();
    hidden->SetVisible(false);
    const auto& quads = Frame();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, "leaf.rvo");
}

TEST_F(ElementTest, AReusedButtonKeepsItsFontColourUntilCreated) {
    UI::GUIButton* button = gui->AddButton(GUIRect{0, 10, 0, 10}, nullptr, 1);
    button->Create(nullptr, nullptr, Color(1, 0, 0, 1));
    gui->RemoveElement(button);
    button->Release();
    UI::GUIButton* again = gui->AddButton(GUIRect{0, 10, 0, 10}, nullptr, 2);
    ASSERT_EQ(again, button);
    EXPECT_EQ(again->id, 2);
    // The green of 0 comes from the red given to the button's first use, so taking it from the
    // pool does not reset the colour.
    EXPECT_FLOAT_EQ(again->fontColor.fg, 0.0f);
    again->Create(nullptr, nullptr, Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(again->fontColor.fg, 1.0f);
}

}  // namespace
