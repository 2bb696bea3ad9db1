// A quest as a player meets it, the peer playing the smith of the sample data: its dialogue's
// accept button takes the quest, the wolf felled by clicks completes it, Q opens the log with the
// wolf counted, and the dialogue hands the quest in with the reward the player clicked. Every
// request reaches the peer byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/main_module.h"
#include "data/quest_manager.h"
#include "data/text_table.h"
#include "e2e/client_fixture.h"
#include "e2e/request_records.h"
#include "peer/fight_scenario.h"
#include "peer/login_sequence.h"
#include "peer/npc_quest_messages.h"
#include "peer/npc_quest_scenario.h"
#include "peer/request_recorder.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_element.h"
#include "ui/igui_manager.h"
#include "windows/npc_quest/npc_talk_ui.h"
#include "windows/npc_quest/quest_info_ui.h"
#include "windows/npc_quest/quest_view_ui.h"
#include "world/game_object.h"
#include "world/player.h"
#include "world/quest_entry.h"

namespace {

using e2e::Bytes;
using e2e::OfTypes;
using e2e::Put32;
using e2e::Request;
using peer::NpcQuestScenario;

constexpr uint16_t kQuestView = 10071, kAcceptQuest = 10072, kCompleteQuest = 10074, kFindQuest = 10079;
constexpr int32_t kWolfHp = 100;
constexpr int kSecondReward = 1;

class QuestTest : public e2e::ClientFixture {
protected:
    peer::PeerSettings Settings() const {
        peer::PeerSettings settings = TheWolfAndTheSmith();
        settings.monsterLeave = peer::MonsterLeave::kNever;
        settings.fight = peer::FightScript{kWolfHp};
        settings.npcQuests = true;
        return settings;
    }
    // A click on the smith, then his words and options.
    void ClickTheSmith(int talksBefore) {
        ClickObject(Object(peer::LoginSequence::kNpcId));
        ASSERT_TRUE(WaitUntil("the talk", [&] {
            return NpcQuests()->Talks() == talksBefore + 1 && NPCTalkUI::Find()->IsShown();
        }));
        Frames(5);
    }
};

// The smith's talk offers the quest once his data arrived, and its line asks for the quest's
// view, which opens the dialogue; his talk after the kill offers the hand-in. Everything the
// player does is clicks and keys.
TEST_F(QuestTest, AcceptedKilledTrackedInTheLogAndHandedInWithAClickedReward) {
    const peer::PeerSettings settings = Settings();
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(settings));
    ASSERT_TRUE(WaitUntil("the smith, the wolf and the quest list of the entry", [&] {
        return Object(peer::LoginSequence::kNpcId) && Object(peer::LoginSequence::kMonsterId) &&
               MainPlayer->FindQuest(NpcQuestScenario::kEntryQuest) != nullptr;
    }));
    QuestViewUI* view = QuestViewUI::Find();
    QuestInfoUI* log = QuestInfoUI::Find();
    ASSERT_TRUE(view != nullptr && log != nullptr && !view->IsInert() && !log->IsInert());

    // The offer, from the smith's first talk, which lists his quests once the data it asked for
    // arrived: the wolf and the fang, a blade or a sword to choose later.
    ASSERT_NO_FATAL_FAILURE(WalkBesideTheSmith(settings));
    ASSERT_NO_FATAL_FAILURE(ClickTheSmith(0));
    const std::vector<NpcTalkOption>& options = NPCTalkUI::Find()->GetOptions();
    const auto offerOf = [&] {
        return std::find_if(options.begin(), options.end(), [](const NpcTalkOption& option) {
            return option.kind == NPC_FUNCTION_QUEST_OFFER && option.questId == NpcQuestScenario::kSmithQuest;
        });
    };
    ASSERT_TRUE(WaitUntil("the quest in the open talk", [&] { return offerOf() != options.end(); }));
    EXPECT_EQ(NpcQuests()->DataRequests(), 1);
    const auto offer = offerOf();
    Click(ById(NPCTalkUI::kFirstLine + static_cast<int32_t>(offer - options.begin())));
    ASSERT_TRUE(WaitUntil("the dialogue", [&] { return view->IsShown(); }));
    Bytes questView = Request(kQuestView, 12);
    Put32(questView, 8, NpcQuestScenario::kSmithQuest);
    EXPECT_EQ(OfTypes(Records(), {kQuestView}), std::vector<std::string>{GameLine(questView)});
    EXPECT_TRUE(Shown(ById(QuestViewUI::kFirstReward + 1)));
    Frames(10);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/quest_offer.png", Capture(), 8));
    Click(ById(QuestViewUI::kAccept));
    ASSERT_TRUE(WaitUntil("the quest under way", [&] {
        const QuestEntry* entry = MainPlayer->FindQuest(NpcQuestScenario::kSmithQuest);
        return entry != nullptr && entry->state == peer::kQuestInProgress;
    }));
    EXPECT_FALSE(view->IsShown());
    Bytes accept = Request(kAcceptQuest, 232);
    Put32(accept, 12, NpcQuestScenario::kSmithQuest);
    for (size_t k = 0; k < 4; ++k)
        for (size_t at : {0, 8, 12, 16, 20, 24}) Put32(accept, 72 + 40 * k + at, 0xFFFFFFFFu);
    ASSERT_TRUE(WaitUntil("the search answered", [&] { return NpcQuests()->Searches() == 1; }));
    EXPECT_EQ(OfTypes(Records(), {kAcceptQuest, kFindQuest}),
              (std::vector<std::string>{GameLine(accept), GameLine(Request(kFindQuest, 8))}));
    ASSERT_TRUE(WaitUntil("the bounties found", [&] { return log->GetFoundQuests().size() == 25u; }));
    EXPECT_EQ(log->GetFindCount(), 25) << "every bounty found has its line";

    // The wolf felled by clicks: the quest counts it and completes.
    ASSERT_NO_FATAL_FAILURE(FellTheWolfByClicks());
    ASSERT_TRUE(WaitUntil("the quest complete", [&] {
        const QuestEntry* entry = MainPlayer->FindQuest(NpcQuestScenario::kSmithQuest);
        return entry != nullptr && entry->state == peer::kQuestComplete;
    }));

    // Q: the log opens on the smith's quest with the wolf counted.
    Press(SDLK_q);
    ASSERT_TRUE(WaitUntil("the log", [&] { return log->IsShown(); }));
    EXPECT_EQ(log->selectedQuest, NpcQuestScenario::kSmithQuest);
    const std::wstring wolfLine = ById(QuestInfoUI::kFirstMonsterLine)->GetText();
    EXPECT_EQ(wolfLine.substr(wolfLine.size() - 3), L"1/1");
    EXPECT_EQ(ById(360018)->GetText(), L"2/20");
    Frames(10);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/quest_log.png", Capture(), 8));
    Press(SDLK_q);
    ASSERT_TRUE(WaitUntil("the log closed", [&] { return !log->IsShown(); }));

    // The hand-in beside the smith: the second reward clicked, then the complete button.
    ASSERT_NO_FATAL_FAILURE(WalkBesideTheSmith(settings));
    ASSERT_NO_FATAL_FAILURE(ClickTheSmith(1));
    const std::vector<NpcTalkOption>& handIns = NPCTalkUI::Find()->GetOptions();
    const auto handIn = std::find_if(handIns.begin(), handIns.end(), [](const NpcTalkOption& option) {
        return option.kind == NPC_FUNCTION_QUEST_HAND_IN && option.questId == NpcQuestScenario::kSmithQuest;
    });
    ASSERT_NE(handIn, handIns.end());
    Click(ById(NPCTalkUI::kFirstLine + static_cast<int32_t>(handIn - handIns.begin())));
    ASSERT_TRUE(WaitUntil("the hand-in dialogue", [&] { return view->IsShown(); }));
    Frames(2);
    const int swords = CountInBags(NpcQuestScenario::kSecondRewardItem);
    Click(ById(QuestViewUI::kFirstReward + kSecondReward));
    ASSERT_EQ(view->GetChosenReward(), kSecondReward);
    Frames(10);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/quest_hand_in.png", Capture(), 8));
    Click(ById(QuestViewUI::kComplete));
    ASSERT_TRUE(WaitUntil("the reward",
                          [&] { return MainPlayer->FindQuest(NpcQuestScenario::kSmithQuest) == nullptr; }));
    Bytes complete = Request(kCompleteQuest, 16);
    Put32(complete, 8, NpcQuestScenario::kSmithQuest);
    Put32(complete, 12, kSecondReward);
    EXPECT_EQ(OfTypes(Records(), {kCompleteQuest}), std::vector<std::string>{GameLine(complete)});
    EXPECT_EQ(NpcQuests()->HandIns(), 1);
    EXPECT_EQ(CountInBags(NpcQuestScenario::kSecondRewardItem), swords + 1);
    EXPECT_EQ(log->GetRows().size(), 1u) << "the entry's quest stays";
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
