// The player's own state and the target as a player meets them, against the peer's status play:
// the peer's blow narrows the HP gauge, pushed states show as icons and leave as their time runs
// out, a click on the Trader selects him, his menu asks after his team, trades and asks for his
// details byte for byte; C opens the character sheet, its title label the title window, where a
// title is worn by clicks and the sheet shows it once the server agrees; killed by the peer, the
// player sees the revive window and exactly one revive goes out ten seconds later.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/main_module.h"
#include "data/text_table.h"
#include "e2e/client_fixture.h"
#include "e2e/request_records.h"
#include "e2e/screen_points.h"
#include "peer/combat_messages.h"
#include "peer/login_sequence.h"
#include "peer/object_messages.h"
#include "peer/request_recorder.h"
#include "peer/status_scenario.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "support/golden_image.h"
#include "ui/gui_button.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "windows/status/designate_ui.h"
#include "windows/status/personal_info_ui.h"
#include "windows/status/player_states.h"
#include "windows/status/status_ui.h"
#include "windows/status/target_info.h"
#include "world/game_object.h"
#include "world/player.h"

namespace {

using e2e::Bytes;
using e2e::OfTypes;
using e2e::PartOf;
using e2e::Put;
using e2e::Put32;
using e2e::Request;
using peer::StatusScenario;

constexpr uint16_t kRevive = 10023;
constexpr uint16_t kTrade = 10087;
constexpr uint16_t kTeamInfo = 10105;
constexpr uint16_t kTargetInfo = 10157;
constexpr uint16_t kChangeDesig = 10163;
// Long enough for an object to fade in completely (36 steps of 40 ms).
constexpr int kFadeInFrames = 120;
// The frames of a second of client time.
constexpr int kSecondFrames = 1000 / 17 + 1;

// The target menu's buttons used here.
constexpr int32_t kDetailsButton = TargetInfo::kMenuDetails, kTeamButton = TargetInfo::kMenuTeam,
                  kTradeButton = TargetInfo::kMenuTrade;

float GaugeWidth(const UI::IGUIElement* gauge) { return gauge->textureRect.right - gauge->textureRect.left; }

class StatusTest : public e2e::ClientFixture {
protected:
    std::vector<std::string> Lines(const std::vector<Bytes>& requests) const {
        std::vector<std::string> lines;
        for (const Bytes& request : requests) lines.push_back(GameLine(request));
        return lines;
    }
    // The sheet's title text (the target's details have one of that name too).
    static UI::IGUIElement* SheetTitle() {
        return ById(CPersonalInfoUI::kWindowId)->FindChildByName("KnightText");
    }
    // How many buff icons show.
    static int ShownStateIcons() {
        int shown = 0;
        for (int32_t i = 0; i < CPlayerStates::kSlots; ++i)
            for (int32_t first : {CPlayerStates::kFirstRowIcons, CPlayerStates::kSecondRowIcons})
                if (Shown(ById(first + i))) ++shown;
        return shown;
    }
    // The player's id as its requests carry it.
    Bytes Own(uint16_t type, uint16_t size) const {
        Bytes m = Request(type, size);
        Put32(m, 4, static_cast<uint32_t>(MainPlayer->GetID()));
        return m;
    }
};

TEST_F(StatusTest, GaugesStatesAndTheTargetsMenuFollowTheServerAndThePlayersClicks) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorldWithStatusPlay());
    const uint32_t me = static_cast<uint32_t>(MainPlayer->GetID());

    // The peer's blow takes 30 of the player's 100 HP: the gauge keeps 70 % of its width.
    UI::IGUIElement* hpGauge = ById(CStatusUI::kHpBar);
    ASSERT_NE(hpGauge, nullptr);
    ASSERT_TRUE(WaitUntil("the portrait frame", [&] { return Shown(ById(CStatusUI::kWindow)); }));
    const float fullWidth = GaugeWidth(hpGauge);
    ASSERT_GT(fullWidth, 0.0f);
    ASSERT_NO_FATAL_FAILURE(PushMessage(peer::Attack({peer::LoginSequence::kMonsterId, me, 30, 0, 0})));
    ASSERT_TRUE(WaitUntil("the HP gauge narrowed",
                          [&] { return std::fabs(GaugeWidth(hpGauge) - 0.7f * fullWidth) < 0.5f; }));
    EXPECT_EQ(ById(CStatusUI::kHpText)->text, L"70/100");
    Frames(kFadeInFrames);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/status_gauges.png",
                                           PartOf(Capture(), {ById(CStatusUI::kWindow)}), 8));

    // The kind pair shows as one icon beside the short state; the short state leaves after its
    // second, the rest with the message that names none.
    ASSERT_NO_FATAL_FAILURE(PushMessage(StatusScenario::PlayerStates(me)));
    ASSERT_TRUE(WaitUntil(
        "two state icons", [] { return ShownStateIcons() == 2; }, 10));
    ASSERT_TRUE(WaitUntil(
        "the short state gone", [] { return ShownStateIcons() == 1; }, 2 * kSecondFrames));
    ASSERT_NO_FATAL_FAILURE(PushMessage(StatusScenario::NoStates(me)));
    ASSERT_TRUE(WaitUntil(
        "no state icon", [] { return ShownStateIcons() == 0; }, 10));

    // A click on the Trader selects him: his name and health show.
    CGameObject* trader = Object(peer::kScenarioPlayerId);
    ASSERT_NE(trader, nullptr);
    ClickObject(trader);
    ASSERT_TRUE(WaitUntil("the Trader selected", [&] {
        return MainPlayer->GetTarget() == trader && Shown(ById(TargetInfo::kWindowId));
    }));
    EXPECT_EQ(ById(TargetInfo::kNameText)->text, L"Trader");
    EXPECT_EQ(ById(TargetInfo::kHpBar)->text, L"80%");

    // The portrait opens his menu, which asks after his team: not in one, so he can be asked.
    Click(ById(TargetInfo::kPortrait));
    ASSERT_TRUE(Shown(Element("PopMenu")));
    TextTable* texts = TextTable::Instance();
    ASSERT_TRUE(WaitUntil("the team answer on the menu",
                          [&] { return ById(kTeamButton)->text == texts->GetMessage("TeamInv"); }));
    Frames(5);
    EXPECT_TRUE(
        testsupport::MatchesGolden("e2e/golden/status_target_menu.png",
                                   PartOf(Capture(), {ById(TargetInfo::kWindowId), Element("PopMenu")}), 8));

    // The trade button asks the Trader for a trade; the menu closes.
    Click(ById(kTradeButton));
    ASSERT_TRUE(WaitUntil("the trade asked", [&] { return StatusPlay()->Trades() == 1; }));
    EXPECT_FALSE(Shown(Element("PopMenu")));

    // Opened again (a second team query, answered as in a team already), the details button asks
    // for his details and opens their window.
    Click(ById(TargetInfo::kPortrait));
    ASSERT_TRUE(WaitUntil("the second team answer",
                          [&] { return ById(kTeamButton)->text == texts->GetMessage("Teamalready"); }));
    Click(ById(kDetailsButton));
    ASSERT_TRUE(WaitUntil("the details answered and shown", [&] {
        return StatusPlay()->DetailRequests() == 1 && Shown(ById(TargetInfo::kDetailsWindow));
    }));
    // Its frame's close button closes it.
    auto* detailsFrame = dynamic_cast<UI::IGUIWindow*>(ById(TargetInfo::kDetailsWindow));
    ASSERT_TRUE(detailsFrame != nullptr && Shown(detailsFrame->GetCloseButton()));
    Click(detailsFrame->GetCloseButton());
    EXPECT_FALSE(Shown(ById(TargetInfo::kDetailsWindow)));

    Bytes teamQuery = Request(kTeamInfo, 72);
    teamQuery[4] = 1;
    Put(teamQuery, 5, "Trader");
    Bytes trade = Own(kTrade, 148);
    Put32(trade, 8, peer::kScenarioPlayerId);
    Put32(trade, 12, 1);
    Put32(trade, 16, 1);
    Put(trade, 20, MainPlayer->GetName());
    Put(trade, 84, "Trader");
    Bytes details = Own(kTargetInfo, 72);
    Put(details, 8, "Trader");
    EXPECT_EQ(OfTypes(Records(), {kTeamInfo, kTrade, kTargetInfo}),
              Lines({teamQuery, trade, teamQuery, details}));
    EXPECT_EQ(StatusPlay()->Faults(), std::vector<std::string>{});
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(StatusTest, TheSheetWearsATitleByClicksAndDeathRevivesOnceTenSecondsLater) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorldWithStatusPlay());
    const uint32_t me = static_cast<uint32_t>(MainPlayer->GetID());

    // C opens the sheet: no title worn yet.
    Press(SDLK_c);
    ASSERT_TRUE(Shown(ById(CPersonalInfoUI::kWindowId)));
    EXPECT_EQ(SheetTitle()->text, L"");

    // Its title label opens the title window; the second title of the first type is chosen and
    // worn; the sheet shows it once the server agrees.
    Click(ById(CPersonalInfoUI::kTitleLabel));
    ASSERT_TRUE(Shown(ById(DesignateUI::kWindowId)));
    auto* titles = dynamic_cast<UI::GUIListBox*>(ById(DesignateUI::kTitleList));
    ASSERT_NE(titles, nullptr);
    ASSERT_EQ(titles->GetItemCount(), 2);
    Click(titles->GetItem(1));
    Click(Element("ChangeDesBtn"));
    ASSERT_TRUE(WaitUntil("the title worn", [&] { return StatusPlay()->TitleChanges() == 1; }));
    ASSERT_TRUE(WaitUntil("the sheet showing the title", [&] { return !SheetTitle()->text.empty(); }));
    EXPECT_EQ(MainPlayer->titleList.currentId, StatusScenario::kIdentifiedTitle);
    Bytes change = Request(kChangeDesig, 8);
    Put32(change, 4, StatusScenario::kIdentifiedTitle);
    EXPECT_EQ(OfTypes(Records(), {kChangeDesig}), Lines({change}));

    // The title label closes the title window again; the sheet as the player sees it.
    Click(ById(CPersonalInfoUI::kTitleLabel));
    ASSERT_FALSE(Shown(ById(DesignateUI::kWindowId)));
    Frames(5);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/status_sheet.png",
                                           PartOf(Capture(), {ById(CPersonalInfoUI::kWindowId)}), 8));

    // Killed by the peer: the revive window and its countdown; one revive of the default type
    // ten seconds on, and no second.
    ASSERT_NO_FATAL_FAILURE(PushMessage(StatusPlay()->Killed(me, peer::LoginSequence::kMonsterId)));
    ASSERT_TRUE(WaitUntil(
        "the revive window", [&] { return Shown(Element("ReviveBGWin")); }, 10));
    int frames = 0;
    ASSERT_TRUE(WaitUntil(
        "the countdown at 7", [&] { return ++frames, Element("ReviveTimeText")->text == L"7"; },
        5 * kSecondFrames));
    EXPECT_GE(frames, 3 * kSecondFrames);
    ASSERT_TRUE(WaitUntil(
        "the revive", [&] { return ++frames, StatusPlay()->Revives() == 1; }, 8 * kSecondFrames));
    // Ten seconds on the calendar clock's whole seconds: between nine and eleven of client time.
    EXPECT_GE(frames, 9 * kSecondFrames);
    EXPECT_LE(frames, 11 * kSecondFrames);
    Frames(3 * kSecondFrames);
    Bytes revive = Own(kRevive, 12);
    Put32(revive, 8, 2);
    EXPECT_EQ(OfTypes(Records(), {kRevive}), Lines({revive}));
    EXPECT_FALSE(Shown(Element("ReviveBGWin")));
    EXPECT_EQ(StatusPlay()->Faults(), std::vector<std::string>{});
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
