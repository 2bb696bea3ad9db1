// The god-skill bar: its one slot against automatic fighting, the skill bar's shortcuts and the
// item counts, its timer, its hint and the live-support button.
#include "windows/skills/new_god_skill_ui.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/main_module.h"
#include "login/bill_board_page_ui.h"
#include "platform/win/web_page.h"
#include "windows/shortcut_window_fixture.h"
#include "windows/skills/new_skill_ui.h"
#include "world/world_events.h"

namespace {

using windowstest::ShortcutWindowTest;

// Runs the bar against the real cursor, bags and main module. The tests feed it in three ways:
// notices handed to OnEvent, direct calls such as UseSlot, and world events.
class NewGodSkillUITest : public ShortcutWindowTest {
protected:
    void SetUp() override {
        ShortcutWindowTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the bar would be initialised on a half-built fixture.
        if (HasFatalFailure()) return;
        bar = NewGodSkillUI::GetInstance();
        ASSERT_TRUE(bar->Init(2));
        // The flag lives in the main module, not in the bar, so it is cleared both here and in
        // TearDown to keep one test from blocking the slot in the next.
        GetMainModule().SetAutoFighting(false);
    }
    void TearDown() override {
        GetMainModule().SetAutoFighting(false);
        NewGodSkillUI::DestroyInstance();
        CBillBoardPageUI::DestroyInstance();
        // The launcher set by the live-support test captures a local vector by reference, so it
        // must not outlive that test.
        platform::SetWebPageLauncher(nullptr);
        ShortcutWindowTest::TearDown();
    }
    HandUI& Hand() { return *HandUI::Find(); }
    void Send(UI::IGUIElement* caller, int32_t kind) {
        UI::GUIEvent event = Notice(caller, kind);
        bar->OnEvent(&event);
    }

    NewGodSkillUI* bar = nullptr;
};

TEST_F(NewGodSkillUITest, ThePortraitIsTheGodsCell) {
    UI::IGUIElement* portrait = fixture.gui->GetElementById(NewGodSkillUI::kPortraitId, true);
    ASSERT_NE(portrait, nullptr);
    EXPECT_FLOAT_EQ(portrait->textureRect.left, 140.0f);
    EXPECT_FLOAT_EQ(portrait->textureRect.top, 616.0f);
}

TEST_F(NewGodSkillUITest, WhileFightingAutomaticallyNothingTouchesTheSlot) {
    GetMainModule().SetAutoFighting(true);
    // The first argument is the item and the last the skill, so this is skill 301 with no item.
    Hand().PickShortcut(-1, -1, 301);
    for (int32_t kind : {UI::Clicked, UI::Dropped, UI::RClicked}) Send(bar->SlotButton(), kind);
    bar->UseSlot();
    EXPECT_EQ(bar->slotSkill, -1);
    EXPECT_TRUE(Hand().IsHolding());

    // The refused skill is still on the cursor, so the same UseSlot call now puts it in.
    GetMainModule().SetAutoFighting(false);
    bar->UseSlot();
    EXPECT_EQ(bar->slotSkill, 301);
    EXPECT_FALSE(Hand().IsHolding());
}

TEST_F(NewGodSkillUITest, TheSkillBarsShortcutIsCopiedAndAnItemGoneEmptiesTheSlot) {
    Give(0, 4100, 3);
    Hand().PickShortcut(4100, 5, 311);
    Send(bar->SlotButton(), UI::Dropped);
    EXPECT_EQ(bar->slotItem, 4100);
    EXPECT_EQ(bar->slotSkill, 311);
    EXPECT_EQ(bar->itemCountText, L"3");
    EXPECT_FALSE(Hand().IsHolding());

    // A shortcut with no item (a negative id) holds the skill alone.
    Hand().PickShortcut(-7, 5, 302);
    // The slot stores -1 for no item, not the -7 that the cursor carried.
    bar->UseSlot();
    EXPECT_EQ(bar->slotItem, -1);
    EXPECT_EQ(bar->slotSkill, 302);

    // Its own shortcut dropped back changes nothing.
    Hand().PickGodSkill(-1, 302);
    bar->UseSlot();
    EXPECT_TRUE(Hand().IsHolding());
    Hand().Clear();

    bar->SetSlot(4100, 311);
    // Emptying the bag record alone does not touch the bar. UpdateItemCount finds the item gone
    // and drops the skill together with it.
    player.bags[0].slots[0] = ItemRecord{};
    bar->UpdateItemCount();
    EXPECT_EQ(bar->slotItem, -1);
    EXPECT_EQ(bar->slotSkill, -1);
    EXPECT_EQ(bar->itemCountText, L"");

    bar->SetSlot(9999, 311);
    EXPECT_EQ(bar->slotSkill, -1) << "an item the table does not know empties the slot";
}

TEST_F(NewGodSkillUITest, TheTimerRestartsAndTheCommonSweepSparesALongerOne) {
    bar->SetSlot(-1, 301);
    WorldEvents().Raise(GodSkillPerformed{});
    EXPECT_TRUE(bar->coolDown.IsSweeping());
    EXPECT_FLOAT_EQ(bar->coolDown.duration, 10.0f);

    // Skill 302 is not in the slot, so only the common flag can start a sweep here, and that sweep
    // lasts one second.
    bar->StartCoolDown(302, 0, true);
    EXPECT_FLOAT_EQ(bar->coolDown.duration, 10.0f) << "ten seconds left is more than one";
    // 9.5 of the 10 seconds pass. The 0.5 left is less than the common second, so this time the
    // common sweep replaces it.
    clock.Advance(9500);
    bar->StartCoolDown(302, 0, true);
    EXPECT_FLOAT_EQ(bar->coolDown.duration, 1.0f);
    // The slot's own skill restarts at its full ten seconds without the common flag.
    bar->StartCoolDown(301, 3, false);
    EXPECT_FLOAT_EQ(bar->coolDown.duration, 10.0f);
}

TEST_F(NewGodSkillUITest, TheSkillBarsCoolDownSweepsTheGodSlotOfTheSameSkill) {
    bar->SetSlot(-1, 301);
    ASSERT_FALSE(bar->coolDown.IsSweeping());
    NewSkillUI::GetInstance()->StartCoolDown(999, 302, false);
    EXPECT_FALSE(bar->coolDown.IsSweeping()) << "another skill without the common flag";
    NewSkillUI::GetInstance()->StartCoolDown(999, 301, false);
    EXPECT_TRUE(bar->coolDown.IsSweeping());
    EXPECT_FLOAT_EQ(bar->coolDown.duration, 10.0f);
    NewSkillUI::DestroyInstance();
}

TEST_F(NewGodSkillUITest, TheGmButtonOpensLiveSupportForTheAccountAndServer) {
    std::vector<std::string> opened;
    platform::SetWebPageLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    dir.Write("config.ini", "[SERVER]\nLIVESUPPORT=http://support.example/\n");
    // Seven bytes are the six characters and the closing zero. The space in the name has to come
    // out as %20 in the address.
    std::memcpy(CBillBoardPageUI::GetInstance()->account, "hero 1", 7);
    ASSERT_NE(bar->GmButton(), nullptr);
    Send(bar->GmButton(), UI::Clicked);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "http://support.example/livesupport.php?gid=1&n=hero%201&r=1010000000");
}

}  // namespace
