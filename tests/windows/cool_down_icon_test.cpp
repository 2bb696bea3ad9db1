// The cool-down sweep and flash stepped on a hand-set clock.
#include "windows/services/cool_down_icon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/win/clock.h"
#include "state/engine_handles.h"
#include "ui/color.h"
#include "ui/gui_fake_engine.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"

namespace {

using Cell = CoolDownIcon::Cell;

class CoolDownIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.Set(5000000);
        platform::SetClockSource(&clock);
    }
    void TearDown() override { platform::SetClockSource(nullptr); }
    // The clock to `ms` after the start, one 40-ms interface step at a time as the game runs.
    void RunTo(uint64_t ms) {
        while (clock.NowMs() + 40 < start + ms) {
            clock.Advance(40);
            icon.Update();
        }
        clock.Set(start + ms);
        icon.Update();
    }

    platform::ManualClock clock;
    CoolDownIcon icon;
    uint64_t start = 0;
};

TEST_F(CoolDownIconTest, TheStepPeriodIs12Point5MsPerSecondInWholeMs) {
    const struct {
        float seconds;
        uint32_t period;
    } cases[] = {{10.0f, 125}, {1.0f, 12}, {3.0f, 37}, {0.0f, 0}, {-2.0f, 0}, {NAN, 0}, {1.0e9f, UINT32_MAX}};
    for (const auto& c : cases) {
        icon.SetDuration(c.seconds);
        EXPECT_EQ(icon.stepPeriod, c.period) << c.seconds;
    }
}

// Ten seconds: 84 steps of 125 ms take the sweep along the first row, on to the second and to
// its end at 10.5 s (each cell for two steps), then 11 flash cells of 110 ms each.
TEST_F(CoolDownIconTest, ATenSecondSweepRunsTenAndAHalfSecondsThenFlashesElevenCells) {
    icon.SetDuration(10.0f);
    start = clock.NowMs();
    icon.Start(0);
    EXPECT_TRUE(icon.IsSweeping());
    EXPECT_EQ(icon.SweepCell(), CoolDownIcon::kSweepStart);

    const struct {
        uint64_t at;
        bool sweeping;
        bool flashing;
        Cell sweep;
        Cell flash;
    } steps[] = {
        {125, true, false, {0, 828}, {432, 864}},     // a step exactly one period on waits
        {126, true, false, {0, 828}, {432, 864}},     // one step: the alphas move, the cell stays
        {251, true, false, {36, 828}, {432, 864}},    // the second step moves to the next cell
        {6751, true, false, {972, 828}, {432, 864}},  // 54 steps: the first row's last cell
        {7001, true, false, {0, 864}, {432, 864}},    // 56 steps: the second row begins
        {10500, true, false, {468, 864}, {432, 864}},
        {10501, false, true, {504, 864}, {432, 864}},  // the 84th step ends the sweep
        {10611, false, true, {504, 864}, {432, 864}},  // the flash cell waits strictly over 110 ms
        {10612, false, true, {504, 864}, {468, 864}},
        {11602, false, true, {504, 864}, {792, 864}},   // ten flash cells in
        {11712, false, false, {504, 864}, {828, 864}},  // the eleventh ends it all
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.at);
        RunTo(s.at);
        EXPECT_EQ(icon.IsSweeping(), s.sweeping);
        EXPECT_EQ(icon.IsFlashing(), s.flashing);
        EXPECT_EQ(icon.SweepCell(), s.sweep);
        EXPECT_EQ(icon.FlashCell(), s.flash);
    }
}

TEST_F(CoolDownIconTest, StartingPartWayCatchesUpAtTheNextUpdate) {
    icon.SetDuration(10.0f);
    icon.Start(7000);
    clock.Advance(1);
    icon.Update();
    // 56 steps at once: 28 cells, through the end of the first row.
    EXPECT_EQ(icon.SweepCell(), (Cell{0, 864}));
    EXPECT_TRUE(icon.HasLessLeftThan(3.1f));
    EXPECT_FALSE(icon.HasLessLeftThan(2.9f));
}

TEST_F(CoolDownIconTest, LessLeftThanHoldsForAnIconThatNeverRanOrWasStopped) {
    EXPECT_TRUE(icon.HasLessLeftThan(1.0f)) << "never ran";
    icon.SetDuration(5.0f);
    icon.Start(0);
    EXPECT_FALSE(icon.HasLessLeftThan(1.0f));
    clock.Advance(4001);
    EXPECT_TRUE(icon.HasLessLeftThan(1.0f));
    icon.Stop();
    EXPECT_FALSE(icon.IsSweeping());
    icon.Update();
    EXPECT_EQ(icon.SweepCell(), CoolDownIcon::kSweepStart) << "a stopped icon no longer steps";
}

// The sprites belong to the slot's window: once its elements are released and handed to another
// window, the icon's steps must not show, move or fade what is now somebody else's.
TEST_F(CoolDownIconTest, SpritesReleasedWithTheirWindowAreNotTouchedInTheirNextUse) {
    uitest::GUIFixture fixture;
    g_pGUIManager = fixture.gui;
    UI::GUIWindow* slot = fixture.gui->AddWindow(UI::GUIRect{0, 36, 0, 36}, false, 0, nullptr, 1);
    icon.Create(slot);
    fixture.gui->RemoveElement(slot);
    slot->Release();
    std::vector<UI::GUIText*> reused;
    while (!fixture.gui->GetPool(UI::TypeText).empty()) {
        reused.push_back(fixture.gui->AddText(UI::GUIRect{0, 10, 0, 10}, nullptr, 2));
        reused.back()->SetVisible(false);
        reused.back()->SetTexturePos(1.0f, 2.0f);
        reused.back()->SetImageColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
    ASSERT_GE(reused.size(), 3u);

    icon.SetDuration(1.0f);
    start = clock.NowMs();
    icon.Start(0);
    icon.Show();
    RunTo(2000);
    icon.Stop();
    for (UI::GUIText* text : reused) {
        EXPECT_FALSE(text->visible);
        EXPECT_EQ(text->textureRect.left, 1.0f);
        EXPECT_EQ(text->textureRect.top, 2.0f);
        EXPECT_EQ(text->imageColor.fa, 1.0f);
    }
    g_pGUIManager = nullptr;
    InterfaceMgr::Release();
}

}  // namespace
