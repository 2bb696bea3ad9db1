#include "windows/services/suspend_win.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"
#include "ui/gui_font.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "windows/login_stage_screen.h"
#include "windows/services/ui_helper.h"

namespace {

using UI::GUIRect;

// The tooltip and the help box on the login stage's screen (1024 x 768, the content's fonts and
// layouts), so that texts are measured by the real font.
class TooltipTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen.Open(dir.path(), LoginStageScreen::Scripts::On);
        if (HasFatalFailure()) return;
        tip = CSuspendWin::GetInstance();
        ASSERT_TRUE(tip->Init());
        ASSERT_NE(tip->GetText()->font, nullptr);
    }
    void TearDown() override {
        UIHelper::DestroyInstance();
        screen.Close();
    }
    // A text of the tooltip's font at least `pixels` wide.
    std::wstring TextOfWidth(int32_t pixels) {
        std::wstring text;
        while (tip->GetText()->font->GetTextWidth(text.c_str()) < pixels) text += L'W';
        return text;
    }
    GUIRect Box() { return tip->GetWindow()->GetAbsoluteRect(); }

    testsupport::ScopedTempDir dir;
    LoginStageScreen screen;
    CSuspendWin* tip = nullptr;
};

// Which corner of the box stands at which point.
enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

struct Placement {
    const char* label;
    GUIRect anchor;  // top, bottom, left, right
    Corner corner;
    float x, y;
};

// The screen's centre lines are x 512 and y 384; an anchor on one of them counts as the upper
// left quarter's.
const Placement kTooltipPlacements[] = {
    {"upper left: right of it and below", {100, 120, 100, 140}, Corner::TopLeft, 141, 121},
    {"upper right: left of it and below", {100, 120, 700, 740}, Corner::TopRight, 699, 121},
    {"lower left: right of it and above", {500, 520, 100, 140}, Corner::BottomLeft, 141, 499},
    {"lower right: left of it and above", {500, 520, 700, 740}, Corner::BottomRight, 699, 499},
    {"on the vertical centre line, low", {500, 520, 512, 552}, Corner::TopLeft, 553, 521},
    {"on the horizontal centre line, right", {384, 404, 700, 740}, Corner::TopLeft, 741, 405},
    {"a point in the lower right", {600, 600, 800, 800}, Corner::BottomRight, 799, 599},
};

TEST_F(TooltipTest, TheBoxFacesTheScreensCentreFromItsAnchor) {
    for (const Placement& c : kTooltipPlacements) {
        SCOPED_TRACE(c.label);
        tip->Clear();
        tip->AddText(L"Bags (B)");
        tip->ShowAt(false, c.anchor);
        const GUIRect box = Box();
        EXPECT_TRUE(tip->GetWindow()->visible);
        EXPECT_GT(tip->GetTextWidth(), 0);
        EXPECT_EQ(tip->GetTextHeight(), tip->GetText()->font->GetLineHeight(nullptr));
        EXPECT_EQ(box.Width(), static_cast<float>(tip->GetTextWidth() + 12));
        EXPECT_EQ(box.Height(), static_cast<float>(tip->GetTextHeight() + 12));
        const bool left = c.corner == Corner::TopLeft || c.corner == Corner::BottomLeft;
        const bool top = c.corner == Corner::TopLeft || c.corner == Corner::TopRight;
        EXPECT_EQ(left ? box.left : box.right, c.x);
        EXPECT_EQ(top ? box.top : box.bottom, c.y);
    }
}

TEST_F(TooltipTest, ALineWiderThanTheBoxWrapsInsideTheWidestBox) {
    const std::wstring wide = TextOfWidth(300);
    tip->AddText(wide.c_str());
    tip->ShowAt(true, GUIRect{100, 120, 100, 140});
    EXPECT_EQ(tip->GetTextWidth(), CSuspendWin::kMaxTextWidth);
    EXPECT_EQ(Box().Width(), 240.0f);
    const int32_t line = tip->GetText()->font->GetLineHeight(nullptr);
    EXPECT_GE(tip->GetTextHeight(), 2 * line) << "laid out at the text's width, the line wraps";

    // Unwrapped, the text keeps its one line (and is cut by the text element).
    tip->ShowAt(false, GUIRect{100, 120, 100, 140});
    EXPECT_EQ(tip->GetTextHeight(), line);
    EXPECT_EQ(Box().Width(), 240.0f);
}

TEST_F(TooltipTest, LinesAddUpAndATextReplacesThemKeepingTheWidestWidth) {
    const std::wstring wide = TextOfWidth(150);
    tip->AddLine(wide.c_str());
    tip->AddLine(L"two");
    const int32_t widest = tip->GetTextWidth();
    EXPECT_EQ(widest, tip->GetText()->font->GetTextWidth(wide.c_str()));
    EXPECT_EQ(tip->GetText()->GetText(), wide + L"\ntwo");

    tip->AddText(L"one");
    EXPECT_EQ(tip->GetText()->GetText(), L"one");
    EXPECT_EQ(tip->GetTextWidth(), widest) << "the width is the widest since the last Clear";
    tip->ShowAt(false, GUIRect{100, 120, 100, 140});
    EXPECT_EQ(Box().Width(), static_cast<float>(widest + 12));

    tip->Clear();
    EXPECT_FALSE(tip->GetWindow()->visible);
    EXPECT_TRUE(tip->GetText()->GetText().empty());
    EXPECT_EQ(tip->GetTextWidth(), 0);
    EXPECT_EQ(tip->GetTextHeight(), 0);
    EXPECT_EQ(tip->GetText()->GetRelativeRect(), (GUIRect{5, 394, 7, 234}));
}

TEST_F(TooltipTest, AnyElementsLeaveClearsTheBoxAndNothingIsHandled) {
    tip->AddText(L"tip");
    tip->ShowAt(false, GUIRect{100, 120, 100, 140});
    UI::GUIText* other = screen.gui->AddText(GUIRect{0, 10, 0, 10}, nullptr, 5);
    UI::GUIEvent hovered;
    hovered.type = UI::GUIEventGUI;
    hovered.guiKind = UI::Hovered;
    hovered.caller = other;
    EXPECT_FALSE(tip->OnEvent(&hovered));
    EXPECT_TRUE(tip->GetWindow()->visible);
    UI::GUIEvent left = hovered;
    left.guiKind = UI::Left;
    EXPECT_FALSE(tip->OnEvent(&left));
    EXPECT_FALSE(tip->GetWindow()->visible);
    EXPECT_TRUE(tip->GetText()->GetText().empty());
}

// The box hears through the GUI the Left of every element, also of one whose window answers all
// its events itself, so it goes with what it explained however the mouse left it: by moving, or
// by the element's window closing under a still mouse. Once gone, it hears nothing more.
TEST_F(TooltipTest, ItGoesWhenTheMouseLeavesAnElementWhoseOwnWindowAnswersIt) {
    struct Owner : UI::IEventReceiver {
        bool OnEvent(UI::GUIEvent*) override { return true; }
    } owner;
    UI::GUIWindow* window = screen.gui->AddWindow(GUIRect{100, 200, 100, 200}, false, 3, nullptr, 6);
    UI::GUIText* element = screen.gui->AddText(GUIRect{10, 30, 10, 60}, window, 7);
    element->SetEventReceiver(&owner);
    const auto moveTo = [this](int32_t x, int32_t y) {
        UI::GUIEvent move;
        move.type = UI::GUIEventMouse;
        move.mouseKind = UI::MouseMove;
        move.mouseX = x;
        move.mouseY = y;
        screen.gui->PostEvent(&move);
    };
    const auto explain = [&] {
        moveTo(120, 120);
        ASSERT_EQ(screen.gui->GetHoveredElement(), element);
        tip->AddText(L"tip");
        tip->ShowAt(false, element->GetAbsoluteRect());
        ASSERT_TRUE(tip->GetWindow()->visible);
    };
    explain();
    moveTo(150, 180);
    EXPECT_FALSE(tip->GetWindow()->visible) << "moved off";
    explain();
    window->SetVisible(false);
    EXPECT_FALSE(tip->GetWindow()->visible) << "its window closed";

    element->SetEventReceiver(nullptr);
    CSuspendWin::DestroyInstance();
    EXPECT_EQ(screen.gui->GetLeaveWatcher(), nullptr);
}

TEST_F(TooltipTest, TheHelpBoxSizesToItsTextAndStandsBesideItsAnchor) {
    UIHelper* help = UIHelper::GetInstance();
    ASSERT_TRUE(help->Init());
    UI::IGUIElement* box = help->GetFrame();
    help->SetText(L"Drag a skill onto the bar");
    const GUIRect text = help->GetText()->GetAbsoluteRect();
    ASSERT_GT(text.Width(), 0.0f);
    const float w = text.Width() + 20, h = text.Height() + 20;
    EXPECT_EQ(box->GetAbsoluteRect().Width(), w);
    EXPECT_EQ(box->GetAbsoluteRect().Height(), h);

    const struct {
        const char* label;
        GUIRect anchor;
        float x, y;  // the box's top left corner
    } cases[] = {
        {"upper left", {100, 120, 100, 140}, 140, 120},
        {"upper right", {100, 120, 700, 740}, 700 - w, 120},
        {"lower left", {500, 520, 100, 140}, 140, 500 - h},
        {"lower right", {500, 520, 700, 740}, 700 - w, 500 - h},
        {"on the centre lines", {384, 404, 512, 552}, 552, 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        help->Place(c.anchor);
        EXPECT_EQ(box->GetAbsoluteRect().left, c.x);
        EXPECT_EQ(box->GetAbsoluteRect().top, c.y);
    }

    // A longer text grows the box; the script's keep-text call sizes it anew to what it holds.
    help->SetText(L"Drag a skill onto the bar, or press its key");
    EXPECT_GT(box->GetAbsoluteRect().Width(), w);
    const GUIRect grown = box->GetAbsoluteRect();
    help->UpdateLayout();
    EXPECT_EQ(box->GetAbsoluteRect().Width(), grown.Width());
}

}  // namespace
