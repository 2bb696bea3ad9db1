// The skills as a player meets them, the peer telling the fight's skills with the fire bolt's two
// levels, the return and god skills and the class's tree, and answering learning requests: K
// opens the skill window, whose first row's tooltip shows and whose row is dragged onto the bar's
// first slot; key 1 casts it at the targeted wolf, the server's echo starts the slot's sweep and
// a second press inside the cool-down is refused with its notice; a click on the tree's first
// node learns its next level and the list told again moves the slot to the second level; the
// bar's button opens automatic fighting, which switched on attacks the other camp's monster 10
// away; after a restart the bar comes back from its file. The peer's records match the requests
// byte for byte; the skill window and the sweeping bar look as their pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/main_module.h"
#include "data/text_table.h"
#include "e2e/client_fixture.h"
#include "e2e/request_records.h"
#include "e2e/screen_points.h"
#include "peer/login_sequence.h"
#include "peer/object_messages.h"
#include "peer/request_recorder.h"
#include "peer/skill_scenario.h"
#include "peer/walk_sequence.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_tab_bar.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "windows/services/suspend_win.h"
#include "windows/skills/auto_fight_ui.h"
#include "windows/skills/new_skill_ui.h"
#include "windows/skills/skill_view_window_ui.h"
#include "windows/social/special_msg_ui.h"
#include "world/game_object.h"
#include "world/player.h"
#include "world/player_skills.h"

namespace {

using e2e::Bytes;
using e2e::OfTypes;
using e2e::Put32;
using e2e::PutFloat;
using e2e::RecordedU32;
using e2e::Request;
using peer::SkillScenario;

constexpr uint16_t kAttack = 10021;
constexpr uint16_t kSkill = 10033;
constexpr uint16_t kSkillUpgrade = 10042;
// The tree's tab and the first node's learn button on the first class's page.
constexpr int32_t kTreeTab = 1;
constexpr int32_t kFirstNodeButton = 270103;
// Where a skill row's button lies, from the row's corner on both axes.
constexpr float kRowButtonCentre = 28.0f;
// Frames for the sweep to be well under way: half a second of the fire bolt's three.
constexpr int kSweepFrames = 30;

using e2e::CentreOf;
using e2e::NoticeShows;
using e2e::Point;

class SkillsTest : public e2e::ClientFixture {
protected:
    // The wolf, standing where its patrol ends, targeted by a click on it.
    CGameObject* TargetTheWolf() {
        const peer::Patrol patrol =
            peer::MonsterPatrol(peer::LoginSequence::kMonsterId, 4, 4, peer::WalkSequence::PatrolLegs());
        if (!WaitUntil("the wolf standing at its patrol's end", [&] {
                CGameObject* wolf = Object(peer::LoginSequence::kMonsterId);
                return wolf && wolf->state == STATE_STAND &&
                       GroundDistance(wolf->GetPosition(), patrol.endX, patrol.endZ) < 1e-3f;
            }))
            return nullptr;
        CGameObject* wolf = Object(peer::LoginSequence::kMonsterId);
        ClickObject(wolf);
        return MainPlayer->GetTarget() == wolf ? wolf : nullptr;
    }
};

TEST_F(SkillsTest, TheBarIsFilledFromTheSkillWindowSweepsLearnsFightsAndComesBackAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorldWithSkills());
    CGameObject* wolf = TargetTheWolf();
    ASSERT_NE(wolf, nullptr);
    const uint32_t player = static_cast<uint32_t>(MainPlayer->GetID());

    // K opens the skill window; the first row, the fire bolt, shows its tooltip.
    CSkillViewWindowUI* window = CSkillViewWindowUI::Find();
    ASSERT_NE(window, nullptr);
    Press(SDLK_k);
    ASSERT_TRUE(Shown(ById(CSkillViewWindowUI::kFrame)));
    UI::GUIListBox* list = window->GetList();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetItemCount(), 0);
    UI::GUIListItem* row = list->GetItem(0);
    Hover(row);
    Frames(2);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/skills_window.png", Capture(), 8));

    // The row's button dragged onto the bar's first slot.
    NewSkillUI* bar = NewSkillUI::Find();
    ASSERT_NE(bar, nullptr);
    const UI::GUIRect rowRect = row->GetAbsoluteRect();
    const Point from = {static_cast<int>((rowRect.left + kRowButtonCentre) / g_fMouseScaleX),
                        static_cast<int>((rowRect.top + kRowButtonCentre) / g_fMouseScaleY)};
    const Point to = CentreOf(ById(NewSkillUI::kFirstSlot));
    Drag(from.x, from.y, to.x, to.y);
    ASSERT_EQ(bar->slotSkills[0], SkillScenario::kFirstLevelSkill);
    // The slot's skill shows the skill window's tooltip once the mouse comes back to it.
    CSuspendWin* tip = CSuspendWin::Find();
    ASSERT_NE(tip, nullptr);
    Hover(row);
    tip->Clear();
    Hover(ById(NewSkillUI::kFirstSlot));
    Frames(1);
    ASSERT_TRUE(tip->GetWindow()->visible);
    const std::vector<std::wstring>& tipLines = tip->GetText()->GetLines();
    EXPECT_TRUE(std::any_of(tipLines.begin(), tipLines.end(), [](const std::wstring& line) {
        return line.find(L"火球术") != std::wstring::npos;
    }));

    // Key 1 casts it at the wolf: the request byte for byte.
    const v3d::Vector3 casterAt = MainPlayer->GetPosition();
    const v3d::Vector3 wolfAt = wolf->GetPosition();
    Press(SDLK_1);
    ASSERT_TRUE(WaitUntil("the cast", [&] { return !OfTypes(Records(), {kSkill}).empty(); }));
    Bytes cast = Request(kSkill, 40);
    Put32(cast, 4, player);
    Put32(cast, 8, SkillScenario::kFirstLevelSkill);
    Put32(cast, 16, peer::LoginSequence::kMonsterId);
    PutFloat(cast, 24, casterAt.x);
    PutFloat(cast, 28, casterAt.z);
    PutFloat(cast, 32, wolfAt.x);
    PutFloat(cast, 36, wolfAt.z);
    EXPECT_EQ(OfTypes(Records(), {kSkill}), std::vector<std::string>{GameLine(cast)});

    // The echo starts the slot's sweep; a second press inside the cool-down is refused.
    ASSERT_TRUE(WaitUntil("the sweep", [&] { return bar->coolDowns[0].IsSweeping(); }));
    Press(SDLK_1);
    EXPECT_TRUE(NoticeShows(TextTable::Instance()->GetMessage("Skill06")));
    EXPECT_EQ(OfTypes(Records(), {kSkill}).size(), 1u);
    Frames(kSweepFrames);
    EXPECT_TRUE(bar->coolDowns[0].IsSweeping());
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/skills_bar_sweep.png", Capture(), 8));
    ASSERT_TRUE(WaitUntil("the wolf dead", [&] { return Fight()->Deaths() == 1; }));

    // The tree's page: the first node's button learns its next level with the kill's 3 points.
    auto* tabs = dynamic_cast<UI::GUITabBar*>(ById(CSkillViewWindowUI::kTabBar));
    ASSERT_NE(tabs, nullptr);
    Click(tabs->GetTabButton(kTreeTab));
    ASSERT_TRUE(Shown(ById(kFirstNodeButton)));
    Click(ById(kFirstNodeButton));
    ASSERT_TRUE(WaitUntil("the upgrade answered", [&] { return Skills()->Upgrades() == 1; }));
    Bytes upgrade = Request(kSkillUpgrade, 24);
    Put32(upgrade, 4, player);
    Put32(upgrade, 8, 0);
    Put32(upgrade, 12, 2);
    Put32(upgrade, 20, 3);
    EXPECT_EQ(OfTypes(Records(), {kSkillUpgrade}), std::vector<std::string>{GameLine(upgrade)});
    // The answer: level 3, 2 points left; the list told again moves the slot to the second level.
    ASSERT_TRUE(WaitUntil("the answer and the list", [&] {
        return window->GetSkillPoints() == 2 && bar->slotSkills[0] == SkillScenario::kSecondLevelSkill;
    }));
    ASSERT_EQ(window->GetEntries().count(0), 1u);
    EXPECT_EQ(window->GetEntries().at(0).level, 3);
    Press(SDLK_k);
    EXPECT_FALSE(Shown(ById(CSkillViewWindowUI::kFrame)));

    // The bar's button opens automatic fighting; with normal attacks ticked it starts and goes
    // for the other camp's monster 10 away, past the nearer one of the player's own camp.
    Click(Element("AutoFightBtn"));
    ASSERT_TRUE(Shown(Element("AutoFightWindow")));
    Click(Element("checkboxautofight"));
    Click(Element("StartBtn"));
    const uint32_t foe = peer::kAutoFightFoes[0].id;
    ASSERT_TRUE(WaitUntil("an attack at the foe 10 away", [&] {
        for (const std::string& line : OfTypes(Records(), {kAttack}))
            if (RecordedU32(line, 20) == foe) return true;
        return false;
    }));
    EXPECT_EQ(MainPlayer->GetTarget(), Object(foe));

    // After a restart the bar holds the second level again, from its file.
    ASSERT_NO_FATAL_FAILURE(RestartIntoTheWorld());
    ASSERT_TRUE(
        WaitUntil("the skill lists", [] { return LearntSkills().count(SkillScenario::kGodSkill) == 1; }));
    bar = NewSkillUI::Find();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->slotSkills[0], SkillScenario::kSecondLevelSkill);
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
