/*
 * Drives the main player's status windows as the game would and reads the result back from the GUI
 * elements. Tests change the player's fields, the clock or the mouse, call the window concerned,
 * then compare text, visibility and rectangles found by element id. Player values reach the frame
 * only through Setup() or Update(), so a changed field must be followed by one of them before it
 * is checked. The windows, the main player pointer and the clock source are process-wide, which is
 * why the fixture builds them in a fixed order and takes them down after every test.
 */
#include "windows/status/status_ui.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/window_table.h"
#include "platform/win/clock.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_text.h"
#include "windows/login_stage_screen.h"
#include "windows/services/suspend_win.h"
#include "windows/status/intone_ui.h"
#include "windows/status/level_exp.h"
#include "world/player.h"

namespace {

// The portrait frame, the experience bar and the casting bar from the content's layouts on the
// login stage's screen, over a main player of the test's own and a clock set by hand.
class StatusBarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The manual clock goes in before any window is built, so no window can take a start time
        // from the real one.
        platform::SetClockSource(&clock);
        screen.Open(dir.path(), LoginStageScreen::Scripts::On);
        // A fatal assertion inside a helper returns only from that helper, so SetUp asks for the
        // failure itself and stops before building windows on a screen that did not open.
        if (HasFatalFailure()) return;
        // Tooltip() and the hover tests dereference CSuspendWin::Find() without a check, so this
        // window has to exist before they run.
        ASSERT_TRUE(CSuspendWin::GetInstance()->Init());
        hero = std::make_unique<CPlayer>();
        hero->SetName("Hero");
        hero->level = 12;
        // The values give each gauge a different fill, so a mixed-up gauge shows: health 300/500
        // is 0.6, mana 50/200 is 0.25 and skill experience 55 of 100 is 0.55.
        hero->hp = 300;
        hero->maxHp = 500;
        hero->mp = 50;
        hero->maxMp = 200;
        hero->skillExperience = 55;
        hero->faction = 1;
        MainPlayer = hero.get();
        status = CStatusUI::GetInstance();
        ASSERT_TRUE(status->Init());
        status->Setup(hero.get());
        status->Update();
        exp = CLevelExp::GetInstance();
        ASSERT_TRUE(exp->Init());
        intone = CIntoneUI::GetInstance();
        ASSERT_TRUE(intone->Init());
    }
    void TearDown() override {
        // The windows go first, while the main player and the screen's GUI they were built on
        // still exist.
        CStatusUI::DestroyInstance();
        CLevelExp::DestroyInstance();
        CIntoneUI::DestroyInstance();
        MainPlayer = nullptr;
        screen.Close();
        // The clock is a member of the fixture, so the global pointer to it must be gone before
        // the fixture is destroyed.
        platform::SetClockSource(nullptr);
    }
    // A missing id is recorded as a failure but null is still returned, and the helpers below
    // dereference the result at once, so pass only ids that the layouts contain.
    UI::IGUIElement* Element(int32_t id) {
        UI::IGUIElement* element = screen.gui->GetElementById(id, true);
        EXPECT_NE(element, nullptr) << id;
        return element;
    }
    // How much of its texture a gauge shows across.
    float Shown(int32_t id) { return Element(id)->textureRect.Width(); }
    std::wstring Text(int32_t id) { return Element(id)->GetText(); }
    // Aims at the middle of the element's place on screen, so the GUI's own hit test chooses the
    // receiver. The move is also stored as the current GUI event, so code reading GetGUIEvent()
    // sees the same position as code given the pointer.
    void Hover(int32_t id) {
        UI::IGUIElement* element = Element(id);
        const UI::GUIRect at = element->GetAbsoluteRect();
        UI::GUIEvent event;
        event.type = UI::GUIEventMouse;
        event.mouseKind = UI::MouseMove;
        event.mouseX = static_cast<int32_t>((at.left + at.right) / 2);
        event.mouseY = static_cast<int32_t>((at.top + at.bottom) / 2);
        UI::GetGUIEvent() = event;
        screen.gui->PostEvent(&event);
    }
    // Returns the text whether or not the tooltip is visible; a test that cares about visibility
    // asks IsShown() as well.
    std::wstring Tooltip() { return CSuspendWin::Find()->GetText()->GetText(); }

    // Members are destroyed in reverse order, so the clock and the directory outlive the screen
    // that uses them. The three window pointers are borrowed from their singletons and dangle
    // after TearDown().
    platform::ManualClock clock;
    testsupport::ScopedTempDir dir;
    LoginStageScreen screen;
    std::unique_ptr<CPlayer> hero;
    CStatusUI* status = nullptr;
    CLevelExp* exp = nullptr;
    CIntoneUI* intone = nullptr;
};

TEST_F(StatusBarsTest, TheFrameShowsThePlayersNameLevelValuesAndCamp) {
    EXPECT_TRUE(status->GetFrame()->visible);
    EXPECT_FALSE(status->GetFrame()->IsEnable()) << "the frame cannot be dragged";
    EXPECT_EQ(Text(CStatusUI::kName), L"Hero");
    EXPECT_EQ(Text(CStatusUI::kLevelText), L"12");
    EXPECT_EQ(Text(CStatusUI::kHpText), L"300/500");
    EXPECT_EQ(Text(CStatusUI::kMpText), L"50/200");
    EXPECT_FALSE(Element(CStatusUI::kLeaderMark)->visible);

    struct Camp {
        uint8_t faction;
        bool zeroShown;
        bool oneShown;
    };
    // Faction 0 lights one mark, 1 the other and 2 neither, so both marks must be switched off as
    // well as on. Setup() is run again to bring the changed faction into the frame.
    for (const Camp& camp : {Camp{0, true, false}, Camp{1, false, true}, Camp{2, false, false}}) {
        SCOPED_TRACE(camp.faction);
        hero->faction = camp.faction;
        status->Setup(hero.get());
        EXPECT_EQ(Element(CStatusUI::kCampZero)->visible, camp.zeroShown);
        EXPECT_EQ(Element(CStatusUI::kCampOne)->visible, camp.oneShown);
    }
}

TEST_F(StatusBarsTest, GaugesShowTheirFillAsThePartOfTheirTextureAcross) {
    // Taken before any change as the full length: at a fill of 1.0 the texture rectangle is
    // exactly as wide as the element.
    const float width = Element(CStatusUI::kHpBar)->GetRelativeRect().Width();
    const UI::GUIRect place = Element(CStatusUI::kHpBar)->GetAbsoluteRect();
    struct Case {
        int32_t hp, maxHp;
        float fill;
        const wchar_t* text;
    };
    // 700/500 is capped at a full bar while the text keeps the real numbers, and a maximum of zero
    // gives an empty bar whatever the value, so the division must be guarded.
    for (const Case& c :
         {Case{300, 500, 0.6f, L"300/500"}, Case{700, 500, 1.0f, L"700/500"}, Case{50, 0, 0.0f, L"50/0"},
          Case{0, 0, 0.0f, L"0/0"}, Case{500, 500, 1.0f, L"500/500"}}) {
        SCOPED_TRACE(c.text);
        hero->hp = c.hp;
        hero->maxHp = c.maxHp;
        status->Update();
        EXPECT_FLOAT_EQ(Shown(CStatusUI::kHpBar), width * c.fill);
        EXPECT_EQ(Text(CStatusUI::kHpText), c.text);
    }
    EXPECT_EQ(Element(CStatusUI::kHpBar)->GetAbsoluteRect(), place) << "the gauge keeps its size and place";
    EXPECT_FLOAT_EQ(Element(CStatusUI::kHpBar)->textureRect.Height(), place.Height());
    EXPECT_FLOAT_EQ(Shown(CStatusUI::kMpBar), Element(CStatusUI::kMpBar)->GetRelativeRect().Width() * 0.25f);

    // The skill experience alone moving redraws its gauge.
    const float skillWidth = Element(CStatusUI::kSkillExpBar)->GetRelativeRect().Width();
    EXPECT_FLOAT_EQ(Shown(CStatusUI::kSkillExpBar), skillWidth * 0.55f);
    // Health and mana are the same as at the last Update(), so a redraw that depended on those two
    // alone would leave the gauge at 0.55.
    hero->skillExperience = 80;
    status->Update();
    EXPECT_FLOAT_EQ(Shown(CStatusUI::kSkillExpBar), skillWidth * 0.8f);
}

TEST_F(StatusBarsTest, TheExperienceBarFillsByItsUnsignedValues) {
    const float width = Element(CLevelExp::kBar)->GetRelativeRect().Width();
    const float height = Element(CLevelExp::kBar)->textureRect.Height();
    struct Case {
        uint32_t exp, next;
        float fill;
    };
    // The last pair lies above 2147483647, the largest signed 32-bit value, so signed arithmetic
    // would spoil the 0.75. 300 of 200 is capped at full, and a next value of zero gives an empty
    // bar.
    for (const Case& c : {Case{50, 100, 0.5f}, Case{0, 0, 0.0f}, Case{7, 0, 0.0f}, Case{300, 200, 1.0f},
                          Case{3'000'000'000u, 4'000'000'000u, 0.75f}}) {
        SCOPED_TRACE(c.exp);
        exp->SetExp(c.exp, c.next);
        EXPECT_FLOAT_EQ(Shown(CLevelExp::kBar), width * c.fill);
        EXPECT_FLOAT_EQ(Element(CLevelExp::kBar)->textureRect.Height(), height);
    }
    // The tooltip uses the values left by the last case; printed as signed, 3000000000 would come
    // out as -1294967296.
    Hover(CLevelExp::kWindow);
    EXPECT_EQ(Tooltip(), L"经验：3000000000/4000000000");
}

TEST_F(StatusBarsTest, GaugesAndTheLevelExplainThemselves) {
    Hover(CStatusUI::kHpBar);
    EXPECT_EQ(Tooltip(), L"生命值");
    Hover(CStatusUI::kMpBar);
    EXPECT_EQ(Tooltip(), L"法力值");
    Hover(CStatusUI::kSkillExpBar);
    EXPECT_EQ(Tooltip(), L"技能经验：55/100");
    Hover(CStatusUI::kLevelText);
    EXPECT_EQ(Tooltip(), L"等级");
    EXPECT_TRUE(CSuspendWin::Find()->IsShown());
    Hover(CStatusUI::kName);
    EXPECT_FALSE(CSuspendWin::Find()->IsShown()) << "leaving the level clears the tooltip";
}

TEST_F(StatusBarsTest, APressOnTheFrameTargetsTheMainPlayerAndGoesNoFurther) {
    const UI::GUIRect frame = status->GetFrame()->GetAbsoluteRect();
    UI::GUIEvent press;
    press.type = UI::GUIEventMouse;
    press.mouseKind = UI::MouseLeftDown;
    // Four units in from the left and bottom edges, a point inside the frame. OfferToWindows()
    // returns true when a window has consumed the press.
    press.mouseX = static_cast<int32_t>(frame.left + 4);
    press.mouseY = static_cast<int32_t>(frame.bottom - 4);
    EXPECT_TRUE(OfferToWindows(&press));
    EXPECT_EQ(hero->GetTarget(), hero.get());

    // Cleared so that the null target at the end proves that neither of the two refused presses
    // set it again.
    hero->ClearTarget();
    press.mouseX = static_cast<int32_t>(frame.right + 10);
    EXPECT_FALSE(OfferToWindows(&press)) << "a press beside the frame is the world's";
    // Back to the point that worked before, so the button is the only difference.
    press.mouseX = static_cast<int32_t>(frame.left + 4);
    press.mouseKind = UI::MouseRightDown;
    EXPECT_FALSE(OfferToWindows(&press));
    EXPECT_EQ(hero->GetTarget(), nullptr);
}

TEST_F(StatusBarsTest, TheLeaderMarkFollowsTheTeam) {
    status->ShowLeaderMark(true);
    EXPECT_TRUE(Element(CStatusUI::kLeaderMark)->visible);
    status->ShowLeaderMark(false);
    EXPECT_FALSE(Element(CStatusUI::kLeaderMark)->visible);
}

// A cast of 1.5 s begun just before the tick count wraps: half the bar at 750 ms, hidden at the
// first step once the time has run.
TEST_F(StatusBarsTest, ACastFillsItsBarOverItsTimeAcrossTheWrap) {
    // Read before the cast, because the casting bar's element itself shrinks to the filled part,
    // unlike the health gauge, which only narrows its texture.
    const float width = Element(CIntoneUI::kBar)->GetRelativeRect().Width();
    EXPECT_FALSE(intone->IsShown());
    // The 32-bit count wraps 301 ms after this, so at 750 ms it reads 449. Unsigned subtraction of
    // the start still gives 750, while comparing the two counts directly would put the present
    // before the start.
    clock.Set(0xFFFFFFFFull - 300);
    intone->ShowCast(1.5f, platform::GetTickCount());
    intone->Update();
    EXPECT_TRUE(intone->IsShown());
    EXPECT_FLOAT_EQ(intone->FilledLength(), 0.0f);
    clock.Advance(750);
    intone->Update();
    EXPECT_FLOAT_EQ(intone->FilledLength(), width / 2);
    EXPECT_FLOAT_EQ(Element(CIntoneUI::kBar)->GetRelativeRect().Width(), width / 2);
    EXPECT_FLOAT_EQ(Element(CIntoneUI::kBar)->textureRect.Width(), width / 2);
    // 750 + 749 = 1499 ms is still casting; the next millisecond reaches 1500 and ends it, so the
    // end is inclusive.
    clock.Advance(749);
    intone->Update();
    EXPECT_TRUE(intone->IsCasting());
    clock.Advance(1);
    intone->Update();
    EXPECT_FALSE(intone->IsShown());
    EXPECT_FALSE(intone->IsCasting());

    // An interruption hides the bar at once.
    intone->ShowCast(2.0f, platform::GetTickCount());
    // No Update() follows, so HideCast() has to hide the bar by itself.
    intone->HideCast();
    EXPECT_FALSE(intone->IsShown());
}

}  // namespace
