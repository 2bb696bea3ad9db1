// The frame animation stepped on a hand-set clock.
#include "windows/services/gui_player.h"

#include <gtest/gtest.h>

#include "platform/win/clock.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "ui/gui_fake_engine.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/interface_mgr.h"

namespace {

// The player reads time through the platform clock, which these tests replace with one they set by
// hand, so a step lasts exactly as long as a test says.
class GUIPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        sbase::SetLocalizationRoot(".");
        g_pGUIManager = fixture.gui;
        // This is 296 ms short of 2^32, so the loop test crosses the wrap between its steps at 175
        // and 349, and a single advance of 300 crosses it too.
        clock.Set(4294967000u);  // the multimedia timer wraps during the tests
        platform::SetClockSource(&clock);
    }
    // The clock source points at a member, so it is taken out before that member is destroyed.
    void TearDown() override {
        platform::SetClockSource(nullptr);
        InterfaceMgr::Release();
        g_pGUIManager = nullptr;
    }
    static GUIPlayerNames Names() {
        return GUIPlayerNames{"", "/UI/Texture/MinMap/playericon", "rvo", "RunevalMapPlayerWnd",
                              UI::GUIRect{0.0f, 50.0f, 0.0f, 50.0f}};
    }
    // The index of the one frame shown, -1 for none, -2 for more than one.
    int32_t Shown() const {
        // Once two frames are visible the result is -2 and stays so, because only -1 can turn into
        // an index.
        int32_t shown = -1;
        for (int32_t i = 0; i < player.FrameCount(); ++i)
            if (player.GetFrame(i)->visible) shown = shown == -1 ? i : -2;
        return shown;
    }

    // Members are destroyed in reverse order, so the player goes before the clock and the fixture,
    // though after TearDown has already cleared g_pGUIManager.
    uitest::GUIFixture fixture;
    platform::ManualClock clock;
    CCGUIPlayer player;
};

TEST_F(GUIPlayerTest, CreateTakesOneToAThousandFrames) {
    // Covers both sides of the range: 0 and -1 below the lowest count, 1001 just above the
    // highest.
    for (int32_t count : {0, -1, 1001}) {
        CCGUIPlayer refused;
        EXPECT_FALSE(refused.Create(count, Names())) << count;
        EXPECT_FALSE(refused.IsCreated());
        EXPECT_EQ(refused.GetWindow(), nullptr);
        refused.playing = true;
        refused.Update();  // nothing to step
    }
    CCGUIPlayer most;
    EXPECT_TRUE(most.Create(1000, Names()));
    EXPECT_EQ(most.FrameCount(), 1000);
}

TEST_F(GUIPlayerTest, CreateMakesAHiddenWindowOfHiddenFramesNamedByIndex) {
    ASSERT_TRUE(player.Create(4, Names()));
    UI::GUIWindow* window = player.GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetName(), "RunevalMapPlayerWnd");
    EXPECT_FALSE(window->visible);
    EXPECT_FALSE(window->IsEnable());
    for (int32_t i = 0; i < 4; ++i) {
        UI::GUIText* frame = player.GetFrame(i);
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->visible);
        EXPECT_EQ(frame->parent, window);
        ASSERT_NE(frame->texture, nullptr);
        // The name is the root \".\", the path in lower case, the frame's index and the extension.
        EXPECT_EQ(frame->texture->name, "./ui/texture/minmap/playericon" + std::to_string(i) + ".rvo");
    }
    // Fractions are cut towards zero, so -3.7 becomes -3 and not -4.
    player.SetPosition(12.9f, -3.7f);
    EXPECT_EQ(player.X(), 12);
    EXPECT_EQ(player.Y(), -3);
    EXPECT_EQ(window->GetAbsoluteRect().left, 12.0f);

    // A player that goes takes its window along.
    const UI::ElementRef<UI::GUIWindow> kept(window);
    UI::ElementRef<UI::GUIWindow> its;
    {
        // This player's window has the same name as the first one's. Destroying it must remove its
        // own window and leave the other alone, so the removal cannot go by name.
        CCGUIPlayer gone;
        ASSERT_TRUE(gone.Create(2, Names()));
        its = UI::ElementRef<UI::GUIWindow>(gone.GetWindow());
        ASSERT_TRUE(its);
    }
    EXPECT_FALSE(its);
    EXPECT_TRUE(kept);
}

// Four frames over 700 ms: each shows for 175 ms, and the loop starts again.
TEST_F(GUIPlayerTest, FourFramesShareASevenHundredMillisecondLoop) {
    ASSERT_TRUE(player.Create(4, Names()));
    player.period = 700;
    player.playing = true;
    const struct {
        uint32_t at;
        int32_t frame;
    } steps[] = {{0, 0}, {174, 0}, {175, 1}, {349, 1}, {350, 2}, {525, 3}, {699, 3}, {700, 0}, {1575, 1}};
    // Times are set from a fixed start, so steps do not add up errors. The last step jumps 875 ms
    // in one Update, a whole loop and 175 more, and must land on frame 1.
    const uint64_t start = clock.NowMs();
    for (const auto& s : steps) {
        clock.Set(start + s.at);
        player.Update();
        EXPECT_EQ(Shown(), s.frame) << s.at;
        EXPECT_EQ(player.CurrentFrame(), s.frame) << s.at;
    }
}

TEST_F(GUIPlayerTest, HoldingStoppingAndNoPeriodKeepTheFrame) {
    ASSERT_TRUE(player.Create(4, Names()));
    player.playing = true;
    player.SetCurrentFrame(2);
    for (int32_t period : {0, -700}) {
        // A period of 0 or less gives no frame length to divide by, so the player keeps its frame.
        player.period = period;
        // 300 ms is longer than one frame's 175, so a player that was running would have moved on.
        clock.Advance(300);
        player.Update();
        EXPECT_EQ(Shown(), 2) << "a period of " << period << " stays still";
    }
    player.period = 700;
    player.hold = true;
    clock.Advance(300);
    player.Update();
    EXPECT_EQ(Shown(), 2) << "held";

    // Create leaves the window hidden, so it is shown by hand first; otherwise the last check
    // could pass without Update doing anything.
    player.GetWindow()->SetVisible(true);
    player.playing = false;
    player.Update();
    EXPECT_EQ(Shown(), -1);
    EXPECT_FALSE(player.GetWindow()->visible) << "a stopped player hides its window";
}

}  // namespace
