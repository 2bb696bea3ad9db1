// The whole road in one client session against the peer's full world, by clicks and keys only:
// a new role, the smith's quest taken, the wolf fought (the kill completes the quest and raises
// the level) and looted, a potion, the prize box opened and spun, the wolf that comes back
// killed. After every step the peer has the step's requests byte for byte and neither side has
// logged a fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/application.h"
#include "core/main_module.h"
#include "core/module_switch.h"
#include "core/scene_registry.h"
#include "e2e/client_fixture.h"
#include "e2e/request_records.h"
#include "login/login_module_manager.h"
#include "login/role_appearance_page_ui.h"
#include "login/select_role_page_ui.h"
#include "peer/fight_scenario.h"
#include "peer/item_scenario.h"
#include "peer/login_sequence.h"
#include "peer/npc_quest_messages.h"
#include "peer/npc_quest_scenario.h"
#include "peer/object_messages.h"
#include "peer/peer_settings.h"
#include "ui/igui_manager.h"
#include "windows/dial_ui.h"
#include "windows/item_bags_ui.h"
#include "windows/npc_talk_ui.h"
#include "windows/pickup_drops_ui.h"
#include "windows/quest_view_ui.h"
#include "world/bag.h"
#include "world/game_object.h"
#include "world/monster.h"
#include "world/player.h"
#include "world/quest_entry.h"

namespace {

using e2e::Bytes;
using e2e::OfTypes;
using e2e::Put;
using e2e::Put16;
using e2e::Put32;
using e2e::Request;
using peer::NpcQuestScenario;

constexpr uint16_t kCreateRole = 10003, kEnterGame = 10006, kAttack = 10021, kPickupDrops = 10043,
                   kUseOrEquip = 10044, kAcceptQuest = 10072, kGoldBox = 10098;
constexpr const char* kRoleName = "Wanderer";
constexpr uint32_t kWolf = peer::LoginSequence::kMonsterId;
constexpr uint32_t kSmith = peer::LoginSequence::kNpcId;
// The first bag's slots of the potions and the prize box (the full world's entry bags).
constexpr int16_t kPotionSlot = 0;
constexpr int16_t kPrizeBoxSlot = 5;
// What the log lines of either side hold when something went wrong.
const char* const kFaultMarks[] = {"walk check", "no definition", "WStringNull", "dropped", "bad request"};

class PlayThroughTest : public e2e::ClientFixture {
protected:
    struct Step {
        const char* name;
        std::function<void()> play;
    };

    // The lines of `log` from `from` on that carry a fault mark.
    static std::vector<std::string> Faults(const std::string& log, size_t from) {
        std::vector<std::string> faults;
        size_t at = from;
        while (at < log.size()) {
            const size_t end = std::min(log.find('\n', at), log.size());
            const std::string line = log.substr(at, end - at);
            for (const char* mark : kFaultMarks)
                if (line.find(mark) != std::string::npos) faults.push_back(line);
            at = end + 1;
        }
        return faults;
    }
    // The records of these types that arrived since the step began.
    std::vector<std::string> New(const std::vector<int>& types) const {
        const std::vector<std::string> all = OfTypes(Records(), types);
        const size_t before = OfTypes(recordsBefore_, types).size();
        return std::vector<std::string>(
            all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end());
    }
    std::vector<std::string> Lines(const std::vector<Bytes>& requests) const {
        std::vector<std::string> lines;
        for (const Bytes& request : requests) lines.push_back(GameLine(request));
        return lines;
    }
    void Play(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            recordsBefore_ = Records();
            const size_t peerFrom = PeerLog().size(), clientFrom = ClientLog().size();
            step.play();
            EXPECT_EQ(Faults(PeerLog(), peerFrom), std::vector<std::string>{}) << "the peer's log";
            EXPECT_EQ(Faults(ClientLog(), clientFrom), std::vector<std::string>{}) << "the client's log";
            EXPECT_TRUE(boxes.boxes.empty());
            if (HasFatalFailure()) return;
        }
    }

    static UI::IGUIElement* BagSlot(int32_t slot) { return ById(ItemBagsUI::kFirstBagSlot + slot); }
    // The wolf felled by clicks, then every attack recorded the player's own, at the wolf.
    void FellTheWolf(int deathsBefore) {
        ASSERT_NO_FATAL_FAILURE(FellTheWolfByClicks(deathsBefore));
        const std::vector<std::string> attacks = New({kAttack});
        EXPECT_FALSE(attacks.empty());
        for (const std::string& line : attacks) {
            EXPECT_EQ(e2e::RecordedU32(line, 4), MainPlayer->GetID()) << line;
            EXPECT_EQ(e2e::RecordedU32(line, 20), kWolf) << line;
        }
    }
    // A click on the smith, answered with his words and options.
    void TalkToTheSmith() {
        const int talks = NpcQuests()->Talks();
        ClickObject(Object(kSmith));
        ASSERT_TRUE(WaitUntil("the smith's talk", [&] {
            return NpcQuests()->Talks() == talks + 1 && NPCTalkUI::Find()->IsShown();
        }));
        Frames(5);
    }
    // The smith's talk line for the quest of that kind, clicked; the dialogue opens.
    void ChooseTheQuestLine(int kind) {
        const std::vector<NpcTalkOption>& options = NPCTalkUI::Find()->GetOptions();
        const auto line = std::find_if(options.begin(), options.end(), [&](const NpcTalkOption& option) {
            return option.kind == kind && option.questId == NpcQuestScenario::kSmithQuest;
        });
        ASSERT_NE(line, options.end());
        Click(ById(NPCTalkUI::kFirstLine + static_cast<int32_t>(line - options.begin())));
        ASSERT_TRUE(WaitUntil("the quest dialogue", [&] { return QuestViewUI::Find()->IsShown(); }));
        Frames(2);
    }

    peer::PeerSettings settings_;
    std::vector<std::string> recordsBefore_;
};

TEST_F(PlayThroughTest, TheWholeRoadInOneSession) {
    settings_ = TheFullWorld();
    int potions = 0;
    const std::vector<Step> steps = {
        {"log in and create a role",
         [&] {
             ASSERT_NO_FATAL_FAILURE(ReachTheRolePage(settings_));
             ASSERT_TRUE(WaitUntil("the empty role list", [&] {
                 return !CSelectRolePageUI::GetInstance()->IsRoleListTimerRunning();
             }));
             Click(Element("createbutton"));
             ASSERT_TRUE(WaitUntil("the creation page", [&] { return Shown(Element("CompleteBtn")); }));
             Click(Element("EditName"));
             Type(kRoleName);
             Click(Element("CompleteBtn"));
             ASSERT_TRUE(WaitUntil("the new role listed", [&] {
                 return CLoginModuleManager::GetInstance()->GetPage() == LOGIN_PAGE_ROLE &&
                        CSelectRolePageUI::GetInstance()->GetRoleCount() == 1;
             }));
             // The page's first choices: a man (1 at 36), the first camp, profession and looks.
             Bytes create = Request(kCreateRole, 42);
             Put(create, 4, kRoleName);
             create[36] = 1;
             EXPECT_EQ(New({kCreateRole}), Lines({create}));
         }},
        {"enter the world",
         [&] {
             Click(Element("entergamebutton"));
             ASSERT_TRUE(WaitUntil("the wolf, the smith and the Trader in view", [&] {
                 return g_nCurModuleID == MODULE_MAIN && Object(kWolf) != nullptr &&
                        Object(kSmith) != nullptr && Object(peer::kScenarioPlayerId) != nullptr &&
                        MainPlayer->GetBagItem(0, kPrizeBoxSlot);
             }));
             const char* kept = CLoginModuleManager::GetInstance()->loginTicket;
             Bytes enter = Request(kEnterGame, 62);
             Put(enter, 4, kRoleName);
             Put(enter, 36, std::string(kept, strnlen(kept, sizeof CLoginModuleManager::loginTicket)));
             EXPECT_EQ(New({kEnterGame}), Lines({enter}));
             EXPECT_EQ(MainPlayer->level, 1);
             EXPECT_EQ(MainPlayer->nextExperience, 100);
         }},
        {"walk beside the smith", [&] { ASSERT_NO_FATAL_FAILURE(WalkBesideTheSmith(settings_)); }},
        {"take the smith's quest where he stands",
         [&] {
             ASSERT_NO_FATAL_FAILURE(TalkToTheSmith());
             ASSERT_TRUE(WaitUntil("the smith's data", [&] { return NpcQuests()->DataRequests() == 1; }));
             Press(SDLK_ESCAPE);
             ASSERT_TRUE(WaitUntil("the talk closed", [&] { return !NPCTalkUI::Find()->IsShown(); }));
             ASSERT_NO_FATAL_FAILURE(TalkToTheSmith());
             ASSERT_NO_FATAL_FAILURE(ChooseTheQuestLine(NPC_FUNCTION_QUEST_OFFER));
             Click(ById(QuestViewUI::kAccept));
             ASSERT_TRUE(WaitUntil("the quest under way", [&] {
                 const QuestEntry* entry = MainPlayer->FindQuest(NpcQuestScenario::kSmithQuest);
                 return entry != nullptr && entry->state == peer::kQuestInProgress;
             }));
             Bytes accept = Request(kAcceptQuest, 232);
             Put32(accept, 12, NpcQuestScenario::kSmithQuest);
             for (size_t k = 0; k < 4; ++k)
                 for (size_t at : {0, 8, 12, 16, 20, 24}) Put32(accept, 72 + 40 * k + at, 0xFFFFFFFFu);
             EXPECT_EQ(New({kAcceptQuest}), Lines({accept}));
         }},
        {"fight the wolf: the kill raises the level",
         [&] {
             ASSERT_NO_FATAL_FAILURE(FellTheWolf(0));
             ASSERT_TRUE(WaitUntil("level 2 and the quest complete", [&] {
                 const QuestEntry* entry = MainPlayer->FindQuest(NpcQuestScenario::kSmithQuest);
                 return MainPlayer->level == 2 && entry != nullptr && entry->state == peer::kQuestComplete;
             }));
             EXPECT_EQ(MainPlayer->experience, peer::FightScenario::kKillExperience);
             EXPECT_EQ(MainPlayer->nextExperience, peer::FightScenario::LevelThreshold(2));
         }},
        {"loot the corpse",
         [&] {
             CGameObject* wolf = Object(kWolf);
             auto* corpse = static_cast<CMonster*>(wolf);
             ASSERT_TRUE(WaitUntil("the drops", [&] { return corpse->drops[1].base != nullptr; }));
             Frames(30);
             ClickObject(wolf);
             PickupDropsUI* loot = PickupDropsUI::Find();
             ASSERT_TRUE(
                 WaitUntil("the loot window", [&] { return loot->IsShown() && loot->ShowsDropsOf(wolf); }));
             Click(ById(PickupDropsUI::kPickAllButton));
             ASSERT_TRUE(WaitUntil("the drops picked", [&] { return TradePlay()->Picks() == 2; }));
             std::vector<Bytes> picks;
             for (uint32_t i : {0u, 1u}) {
                 Bytes pick = Request(kPickupDrops, 16);
                 Put32(pick, 4, kWolf);
                 Put32(pick, 12, i);
                 picks.push_back(pick);
             }
             EXPECT_EQ(New({kPickupDrops}), Lines(picks));
         }},
        {"drink a potion",
         [&] {
             Press(SDLK_b);
             ASSERT_TRUE(ItemBagsUI::Find()->IsShown());
             potions = BagItem(kPotionSlot)->count;
             RightClick(BagSlot(kPotionSlot));
             ASSERT_TRUE(WaitUntil("a potion drunk", [&] {
                 return BagItem(kPotionSlot)->count == potions - 1 && Items()->Uses() == 1;
             }));
             Frames(5);
             EXPECT_EQ(MainPlayer->hp, MainPlayer->maxHp) << "healed to the most";
             EXPECT_EQ(New({kUseOrEquip}), Lines({Request(kUseOrEquip, 80)}));
             Press(SDLK_b);
             ASSERT_FALSE(ItemBagsUI::Find()->IsShown());
         }},
        {"open the prize box and spin",
         [&] {
             Press(SDLK_b);
             RightClick(BagSlot(kPrizeBoxSlot));
             CDialUI* dial = CDialUI::Find();
             ASSERT_TRUE(
                 WaitUntil("the ring", [&] { return dial->IsShown() && DialPlay()->Openings() == 1; }));
             Click(ById(CDialUI::kSpinButton));
             // The stop button stops the ring on the prize, which is claimed: the first claim is asked
             // for again, the second given.
             ASSERT_TRUE(WaitUntil("the ring running", [&] { return Shown(ById(CDialUI::kStopButton)); }));
             Frames(30);
             Click(ById(CDialUI::kStopButton));
             ASSERT_TRUE(WaitUntil("the prize given", [&] { return DialPlay()->Claims() == 1; }));
             Click(ById(CDialUI::kCloseButton));
             EXPECT_FALSE(dial->IsShown());
             Press(SDLK_b);
             EXPECT_FALSE(ItemBagsUI::Find()->IsShown());
             Bytes open = Request(kGoldBox, 16);
             Put32(open, 8, peer::ItemScenario::kPrizeBox);
             open[12] = static_cast<uint8_t>(kPrizeBoxSlot);
             Bytes spin = open;
             spin[4] = 1;
             Bytes claim = open;
             claim[4] = 7;
             EXPECT_EQ(New({kGoldBox}), Lines({open, spin, claim, claim}));
         }},
        {"kill the wolf that came back",
         [&] {
             // It stands again 25 s of game time after its death.
             ASSERT_TRUE(WaitUntil(
                 "the wolf back",
                 [&] {
                     const CGameObject* wolf = Object(kWolf);
                     return wolf != nullptr && wolf->state == STATE_STAND && wolf->hp > 0;
                 },
                 static_cast<int>(peer::kWorldMonsterReturnMs / kFrameMs) + kFrameBudget));
             ASSERT_NO_FATAL_FAILURE(FellTheWolf(1));
             EXPECT_EQ(Fight()->Returns(), 1);
         }},
        {"no window left open",
         [&] {
             for (bool shown :
                  {ItemBagsUI::Find()->IsShown(), CDialUI::Find()->IsShown(), NPCTalkUI::Find()->IsShown(),
                   QuestViewUI::Find()->IsShown(), PickupDropsUI::Find()->IsShown()})
                 EXPECT_FALSE(shown);
         }},
    };
    Play(steps);
}

}  // namespace
