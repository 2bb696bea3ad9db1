// Esc as a player meets it over the window table: every window with a close button or a closing
// toggle closes by Esc, the one in front first and one a press; the prize dial, which its set-up
// keeps from Esc, stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/window_table.h"
#include "e2e/client_fixture.h"
#include "state/engine_handles.h"
#include "ui/gui_element.h"
#include "ui/igui_manager.h"
#include "windows/items/counter_ui.h"
#include "windows/items/dial_ui.h"
#include "windows/items/equip_forge_ui.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/item_counter_ui.h"
#include "windows/items/mall.h"
#include "windows/items/npc_trade_ui.h"
#include "windows/items/stall_buy_ui.h"
#include "windows/items/stall_counter_ui.h"
#include "windows/items/stall_sell_ui.h"
#include "windows/items/storage_ui.h"
#include "windows/npc_quest/npc_fun.h"
#include "windows/npc_quest/npc_talk_ui.h"
#include "windows/npc_quest/quest_info_ui.h"
#include "windows/npc_quest/quest_view_ui.h"
#include "windows/services/game_window_base.h"
#include "windows/skills/auto_fight_ui.h"
#include "windows/skills/skill_view_window_ui.h"
#include "windows/social/consortia_ui.h"
#include "windows/social/relation_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/status/designate_ui.h"
#include "windows/status/godward_map.h"
#include "windows/status/personal_info_ui.h"
#include "windows/status/system_setup_ui.h"
#include "windows/status/target_info.h"
#include "windows/status/world_map_set_ui.h"

namespace {

// One window a player opens: the row of the window table it belongs to, how it opens and the
// element that shows it.
struct Closing {
    std::string row;
    std::string what;
    std::function<void()> open;
    std::function<UI::IGUIElement*()> element;
    // Esc closes it; false where its set-up keeps it from Esc.
    bool esc = true;
};

// A row's own window, opened as its key or button opens it.
template <class Window>
Closing Own(const char* row, const std::string& what, bool esc = true) {
    return Closing{row, what, [] { Window::Find()->Show(true); }, [] { return Window::Find()->GetFrame(); },
                   esc};
}

// A further window of a row, by its top-level name or id, opened as its owner opens it.
UI::IGUIElement* TopLevel(const std::string& name) { return g_pGUIManager->GetElementByName(name, false); }

void ShowInFront(UI::IGUIElement* element) {
    element->SetVisible(true);
    g_pGUIManager->BringToTop(element);
}

// The rows of the window table that are no window a player closes: the screen's bars, feeds and
// followers, and what has no element of its own.
const std::vector<std::string> kNoWindowToClose = {
    "UIHelper", "CSuspendWin", "HotKey", "CLoginModuleManager", "CAutoSeekWayUI", "ItemViewUI", "NewSkillUI",
    "NewGodSkillUI", "CStatusUI", "CPrentice", "CTeamUI", "CMinMap", "SystemBar", "HandUI", "CChatUI",
    "CChatBubbleUI", "CPlayerStates", "CLevelExp", "CretitExchangeUI", "CIntoneUI",
    // A question answered by its buttons (the GUI's box takes Esc as its Cancel), the death's
    // revive box and the battle queue's boxes, which wait for the player's choice.
    "MessageBoxUI", "ReviveUI", "CRepQueUI",
    // The loot shows only a corpse's drops within reach (the play-through's loot step); its close
    // button closes it, and Esc as that button does.
    "PickupDropsUI",
    // The trade ends on the server's word: Esc asks for that as its close button does (the
    // trading test).
    "TradeUI"};

std::vector<Closing> Windows() {
    std::vector<Closing> windows = {
        Own<QuestInfoUI>("QuestInfoUI", "the quest log"),
        Own<QuestViewUI>("QuestViewUI", "the quest dialogue"),
        Own<ItemBagsUI>("ItemBagsUI", "the bags"),
        Own<AutoFightUI>("AutoFightUI", "automatic fighting"),
        Own<CRelationUI>("CRelationUI", "the relations"),
        Own<CSkillViewWindowUI>("CSkillViewWindowUI", "the skills"),
        Own<CPersonalInfoUI>("CPersonalInfoUI", "the character sheet"),
        Own<NPCTalkUI>("NPCTalkUI", "the talk"),
        Own<NPCTradeUI>("NPCTradeUI", "the shop"),
        Own<CConsortiaUI>("CConsortiaUI", "the guild"),
        Own<CMall>("CMall", "the mall"),
        Own<CDialUI>("CDialUI", "the prize dial", false),
        Own<CounterUI>("CounterUI", "the money pad"),
        Own<StorageUI>("StorageUI", "the warehouse"),
        Own<CNpcFun>("CNpcFun", "the scripted function"),
        Own<StallSellUI>("StallSellUI", "the own stall"),
        Own<StallBuyUI>("StallBuyUI", "another's stall"),
        Own<StallCounterUI>("StallCounterUI", "the price pad"),
        Own<ItemCounterUI>("ItemCounterUI", "the split pad"),
        Own<CSystemSetupUI>("CSystemSetupUI", "the system menu"),
        Own<EquipForgeUI>("EquipForgeUI", "the forge"),
        Own<CGodwardMap>("CGodwardMap", "the world map"),
        Own<CWorldMapSetUI>("CWorldMapSetUI", "the map's marker settings"),
        Own<DesignateUI>("DesignateUI", "the titles"),
    };
    windows.push_back(Closing{"CSystemSetupUI", "the audio settings",
                              [] { ShowInFront(TopLevel("AudioSetupUI")); },
                              [] { return TopLevel("AudioSetupUI"); }});
    windows.push_back(
        Closing{"TargetInfo", "the target's details",
                [] { ShowInFront(g_pGUIManager->GetElementById(TargetInfo::kDetailsWindow, false)); },
                [] { return g_pGUIManager->GetElementById(TargetInfo::kDetailsWindow, false); }});
    windows.push_back(Closing{"CSpecialMsgUI", "the notice filter",
                              [] { CSpecialMsgUI::Find()->ShowFilterWindow(); },
                              [] { return TopLevel("PersonalMsgSetWin"); }});
    return windows;
}

class WindowClosingTest : public e2e::ClientFixture {};

TEST_F(WindowClosingTest, EveryWindowOfTheTableClosesByEscTheFrontOneFirstAndOneAPress) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(PeerDefaults()));
    const std::vector<Closing> windows = Windows();
    // Every row is either a window with its closing rule or no window a player closes.
    for (const WindowRow& row : WindowTable()) {
        const bool listed =
            std::any_of(windows.begin(), windows.end(), [&](const Closing& c) { return c.row == row.name; });
        const bool exempt = std::count(kNoWindowToClose.begin(), kNoWindowToClose.end(), row.name) != 0;
        EXPECT_TRUE(listed || exempt) << row.name << " has no closing rule";
    }

    // Alone: Esc closes each (the dial keeps it).
    for (const Closing& window : windows) {
        SCOPED_TRACE(window.what);
        UI::IGUIElement* element = window.element();
        ASSERT_NE(element, nullptr);
        window.open();
        Frame();
        EXPECT_TRUE(Shown(element)) << "opened";
        if (!Shown(element)) continue;
        Press(SDLK_ESCAPE);
        EXPECT_EQ(element->visible, !window.esc) << (window.esc ? "Esc closes it" : "Esc leaves it");
        element->SetVisible(false);
    }

    // All open at once: each press closes the one in front, the last opened, and no other.
    std::vector<const Closing*> open;
    for (const Closing& window : windows)
        if (window.esc) {
            window.open();
            open.push_back(&window);
        }
    Frame();
    while (!open.empty()) {
        const Closing* front = open.back();
        SCOPED_TRACE(front->what);
        ASSERT_TRUE(Shown(front->element())) << "open before its press";
        Press(SDLK_ESCAPE);
        EXPECT_FALSE(front->element()->visible) << "closed by its press";
        open.pop_back();
        for (const Closing* behind : open)
            EXPECT_TRUE(behind->element()->visible) << behind->what << " stays";
    }
}

}  // namespace
