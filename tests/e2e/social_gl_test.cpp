// The social and quest traffic as a player meets it, the peer playing the smith of the sample
// data: a click on the smith talks to it and asks once for its data; its quest, accepted, counts
// the wolf the player fells by clicks; the quest completes and its mark over the smith follows;
// the next talk hands out the reward. A party invitation waits as a request, its acceptance
// reaches the server byte for byte and the party arrives; a title shows over the player's head,
// and the guild label, which a guild's base information naming no guild leaves in place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_module.h"
#include "data/quest_manager.h"
#include "data/text_table.h"
#include "e2e/client_fixture.h"
#include "e2e/request_records.h"
#include "peer/byte_reader.h"
#include "peer/fight_scenario.h"
#include "peer/game_messages.h"
#include "peer/guild_scenario.h"
#include "peer/login_sequence.h"
#include "peer/npc_quest_scenario.h"
#include "peer/team_messages.h"
#include "peer/team_requests.h"
#include "peer/title_queue_messages.h"
#include "peer/walk_sequence.h"
#include "platform/win/code_page.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "v3d/scene/octree_scene_node.h"
#include "windows/npc_quest/npc_talk_ui.h"
#include "windows/services/pending_request.h"
#include "windows/social/chat_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/social/team_ui.h"
#include "windows/status/system_bar.h"
#include "world/game_object.h"
#include "world/npc.h"
#include "world/player.h"
#include "world/team_requests.h"

namespace {

using e2e::Bytes;
using e2e::kNpcDataRequest;
using e2e::kTalkNpc;
using e2e::NpcDataRequest;
using e2e::OfTypes;
using e2e::Put;
using e2e::Put32;
using e2e::Request;
using e2e::TalkRequest;
using peer::NpcQuestScenario;

constexpr uint16_t kTeamAccept = 10106;
// Long enough for an object to fade in completely (36 steps of 40 ms).
constexpr int kFadeInFrames = 120;
// The wolf falls to 45, a miss and 70.
constexpr int32_t kWolfHp = 100;
// The smith's marks: a quest complete, a quest to give, a quest under way.
constexpr int kCompleteMark = 0, kOfferedMark = 1, kUnderWayMark = 2;

// Which of the smith's marks shows; -1 for none.
int ShownMark(const CNPC* npc) {
    for (int mark = 0; mark < CNPC::kMarks; ++mark) {
        const v3d::OctreeSceneNode* node = npc->GetMarkNode(mark);
        if (node != nullptr && node->is_visible()) return mark;
    }
    return -1;
}

// How many items of that id the bags hold, in any slot.
bool ChatHasSystemLine(const std::wstring& text) {
    const CChatUI* chat = CChatUI::Find();
    if (chat == nullptr) return false;
    for (const std::wstring& line : chat->GetSystemLines())
        if (line == text) return true;
    return false;
}

bool NoticeStartsWith(const std::wstring& start) {
    for (const std::wstring& line : CSpecialMsgUI::Find()->GetLines())
        if (line.rfind(start, 0) == 0) return true;
    return false;
}

class SocialTest : public e2e::ClientFixture {
protected:
    // Map 1 with the wolf to fight and the smith to talk to, the player's steps checked on the
    // map's own walk grid. The wolf stays when the player talks.
    peer::PeerSettings Settings() const {
        peer::PeerSettings settings = TheWolfAndTheSmith();
        settings.monsterLeave = peer::MonsterLeave::kNever;
        settings.fight = peer::FightScript{kWolfHp};
        settings.npcQuests = true;
        return settings;
    }
    // A click on the smith, then the peer's greeting handled.
    void ClickTheSmith(CNPC* smith, int talksBefore) {
        ClickObject(smith);
        ASSERT_TRUE(WaitUntil("the talk answered", [&] { return NpcQuests()->Talks() == talksBefore + 1; }));
        Frames(5);
    }
};

// The quest dialogue is not in the client yet, so the test accepts the smith's quest by pushing
// the server's acceptance (MSG_NPC_ACCEPTQUEST), as the dialogue's accept button will have it
// sent. Everything else is the player's clicks.
TEST_F(SocialTest, TheSmithsQuestIsOfferedCountsTheWolfCompletesAndIsRewarded) {
    const peer::PeerSettings settings = Settings();
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(settings));
    ASSERT_TRUE(WaitUntil("the smith, the wolf and the quest list of the entry", [&] {
        return Object(peer::LoginSequence::kNpcId) && Object(peer::LoginSequence::kMonsterId) &&
               MainPlayer->FindQuest(NpcQuestScenario::kEntryQuest) != nullptr;
    }));
    auto* smith = static_cast<CNPC*>(Object(peer::LoginSequence::kNpcId));
    const QuestText* questText = TextTable::Instance()->GetQuestText(NpcQuestScenario::kSmithQuest);
    ASSERT_NE(questText, nullptr);
    EXPECT_EQ(MainPlayer->quests.size(), 1u);
    EXPECT_EQ(ShownMark(smith), -1) << "nothing known of the smith's quests yet";

    // A click on the smith: the talk and, once, the data request, both byte for byte. Its quest
    // is offered.
    ASSERT_NO_FATAL_FAILURE(WalkBesideTheSmith(settings));
    ASSERT_NO_FATAL_FAILURE(ClickTheSmith(smith, 0));
    ASSERT_TRUE(WaitUntil("the smith's data", [&] { return NpcQuests()->DataRequests() == 1; }));
    ASSERT_TRUE(WaitUntil("the offered mark", [&] { return ShownMark(smith) == kOfferedMark; }));
    const Bytes talk = TalkRequest(peer::LoginSequence::kNpcId);
    const Bytes data = NpcDataRequest(peer::LoginSequence::kNpcId);
    const std::string talkLine = GameLine(talk);
    EXPECT_EQ(OfTypes(Records(), {kTalkNpc, kNpcDataRequest}),
              (std::vector<std::string>{talkLine, GameLine(data)}));
    EXPECT_EQ(smith->goods.size(), 1u) << "the page of goods";
    Frames(kFadeInFrames);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/social_quest_offered.png", Capture(), 8));
    // The talk window the click opened goes with Esc, as a player leaves it.
    ASSERT_TRUE(NPCTalkUI::Find()->IsShown());
    Press(SDLK_ESCAPE);
    ASSERT_FALSE(NPCTalkUI::Find()->IsShown());

    // The quest accepted: it is under way, and the smith's mark says so.
    ASSERT_NO_FATAL_FAILURE(PushMessage(NpcQuestScenario::Acceptance(peer::LoginSequence::kNpcId)));
    ASSERT_TRUE(WaitUntil("the quest under way", [&] {
        const QuestEntry* entry = MainPlayer->FindQuest(NpcQuestScenario::kSmithQuest);
        return entry != nullptr && entry->state == peer::kQuestInProgress;
    }));
    EXPECT_EQ(ShownMark(smith), kUnderWayMark);
    EXPECT_TRUE(NoticeStartsWith(TextTable::Instance()->GetMessage("AcceptQuest")));

    // The wolf felled by clicks, as in the fight: the quest counts it and the fang, and completes.
    ASSERT_NO_FATAL_FAILURE(FellTheWolfByClicks());
    TextTable* texts = TextTable::Instance();
    const std::wstring wolfLine =
        std::wstring(texts->GetQuestMonster(NpcQuestScenario::kWolfTarget)) + L" 1/1";
    const std::wstring fangLine = std::wstring(texts->GetQuestItem(NpcQuestScenario::kFangTarget)) + L" 1/1";
    ASSERT_TRUE(WaitUntil("the quest complete", [&] {
        const QuestEntry* entry = MainPlayer->FindQuest(NpcQuestScenario::kSmithQuest);
        return entry != nullptr && entry->state == peer::kQuestComplete;
    }));
    EXPECT_TRUE(ChatHasSystemLine(wolfLine)) << "the wolf counted";
    EXPECT_TRUE(ChatHasSystemLine(fangLine)) << "the fang counted";
    EXPECT_TRUE(NoticeStartsWith(questText->title + texts->GetMessage("CompleteQuest")));
    EXPECT_EQ(ShownMark(smith), kCompleteMark);

    // Back beside the smith, its mark has turned from the offered quest's to the finished one's; the next
    // talk asks for no data again and brings the reward: the blade in the bags, the money and bijou.
    ASSERT_NO_FATAL_FAILURE(WalkBesideTheSmith(settings));
    Frames(kFadeInFrames);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/social_quest_complete.png", Capture(), 8));
    const int32_t money = MainPlayer->money;
    const int32_t bijou = MainPlayer->bijou;
    const int blades = CountInBags(NpcQuestScenario::kRewardItem);
    ASSERT_NO_FATAL_FAILURE(ClickTheSmith(smith, 1));
    ASSERT_TRUE(WaitUntil("the reward",
                          [&] { return MainPlayer->FindQuest(NpcQuestScenario::kSmithQuest) == nullptr; }));
    EXPECT_EQ(NpcQuests()->Rewards(), 1);
    EXPECT_EQ(CountInBags(NpcQuestScenario::kRewardItem), blades + 1);
    EXPECT_EQ(MainPlayer->money, money + NpcQuestScenario::kRewardMoney);
    EXPECT_EQ(MainPlayer->bijou, bijou + NpcQuestScenario::kRewardBijou);
    EXPECT_TRUE(NoticeStartsWith(texts->GetMessage("RewardQuest") + questText->title));
    // The last line names the blade obtained, and nothing after it.
    const std::wstring obtained = CSpecialMsgUI::Find()->GetLines().back();
    EXPECT_EQ(obtained.rfind(texts->GetMessage("ObtainItem") + std::wstring(L"["), 0), 0u) << obtained;
    EXPECT_TRUE(obtained.ends_with(L"]x 1")) << obtained;
    EXPECT_EQ(OfTypes(Records(), {kNpcDataRequest}).size(), 1u) << "the data are asked for once";
    EXPECT_EQ(OfTypes(Records(), {kTalkNpc}), (std::vector<std::string>{talkLine, talkLine}));
    EXPECT_EQ(NpcQuests()->RepeatedDataRequests(), 0);
    EXPECT_EQ(MainPlayer->quests.size(), 1u) << "quest 1 stays under way";
    EXPECT_TRUE(boxes.boxes.empty());
}

// The party's invitation arrives as the server pushes it: it waits as a request and shows the
// request button. The box that asks comes with the windows' work, so the test answers as its OK
// button does, in-process; the acceptance reaches the server byte for byte, and the party the
// server then sends fills the party window. Then the server gives the player a title, drawn over
// its head, and a guild title, whose label takes the place of the hidden title.
TEST_F(SocialTest, APartyInvitationIsAcceptedThePartyArrivesAndATitleShows) {
    const peer::PeerSettings settings = Settings();
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(settings));
    const std::string me = MainPlayer->name;
    const int32_t myId = MainPlayer->GetID();
    constexpr int32_t kAllyId = 77;
    const std::string ally = "Ally";

    ASSERT_NO_FATAL_FAILURE(PushMessage(peer::TeamInvitation(kAllyId, ally, me)));
    SystemBar* bar = SystemBar::Find();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(WaitUntil("the request button", [&] { return bar->IsRequestButtonShown(); }));
    PendingRequestStack* requests = GetMainModule().pendingRequests;
    ASSERT_EQ(requests->size(), 1u);
    EXPECT_EQ(requests->top()->code, 4) << "a party invitation";
    EXPECT_EQ(MainPlayer->teamInviterId, kAllyId);

    SendTeamAccept(ally.c_str());
    ASSERT_TRUE(WaitUntil("the acceptance", [&] { return !OfTypes(Records(), {kTeamAccept}).empty(); }));
    Bytes accept = Request(kTeamAccept, 136);
    Put32(accept, 4, kAllyId);
    Put(accept, 8, ally);
    Put(accept, 72, me);
    EXPECT_EQ(OfTypes(Records(), {kTeamAccept}), std::vector<std::string>{GameLine(accept)});
    std::string fault;
    EXPECT_TRUE(peer::ReadTeamRequest(peer::ByteReader(accept), kTeamAccept, &fault)) << fault;

    // The party: the ally leads, the player follows.
    peer::TeamRecord leader;
    leader.id = kAllyId;
    leader.name = ally;
    leader.profession = 2;
    leader.mapId = 1;
    leader.position = {0.0f, settings.x + 2, settings.z - 2};
    peer::TeamRecord self;
    self.id = myId;
    self.name = me;
    self.mapId = 1;
    self.position = {0.0f, settings.x, settings.z};
    ASSERT_NO_FATAL_FAILURE(PushMessage(peer::TeamReflash({leader, self})));
    CTeamUI* party = CTeamUI::Find();
    ASSERT_NE(party, nullptr);
    ASSERT_TRUE(WaitUntil("the party", [&] { return party->GetMember(0) != nullptr; }));
    EXPECT_EQ(party->GetMember(0)->id, kAllyId);
    EXPECT_EQ(party->GetMember(1), nullptr) << "the player has no frame of its own";
    EXPECT_EQ(MainPlayer->teamLeaderId, kAllyId);
    EXPECT_FALSE(MainPlayer->IsTeamLeader());

    // The title "wolf slayer" chosen and shown over the player's head.
    ASSERT_NO_FATAL_FAILURE(PushMessage(peer::DesignateInfo(1, {{1, 0, 0, 0}, {2, 3, 0, 0}})));
    ASSERT_TRUE(WaitUntil("the title", [&] { return MainPlayer->titleList.shown != 0; }));
    EXPECT_EQ(MainPlayer->titleList.Count(3), 1u);
    Frames(kFadeInFrames);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/social_title.png", Capture(), 8));

    // The player's guild title told with the title hidden: the guild and duty label takes its place.
    ASSERT_NO_FATAL_FAILURE(PushMessage(peer::CdInfo({static_cast<uint32_t>(myId), "Smiths", 1, 0, 6, 0})));
    ASSERT_TRUE(WaitUntil("the guild label", [&] {
        return MainPlayer->guildTitleFlag != 0 && MainPlayer->titleList.shown == 0;
    }));
    const std::wstring label =
        L"\u3010Smiths-" + std::wstring(TextTable::Instance()->GetMessage("G6")) + L"\u3011";
    EXPECT_EQ(platform::AnsiToWideText(MainPlayer->GetTitleText()), label);
    Frames(10);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/social_guild_label.png", Capture(), 8));
    // The guild's base information that names no guild makes the record and keeps the label.
    peer::GuildInfo nameless = peer::GuildScenario::Info();
    nameless.name.clear();
    ASSERT_NO_FATAL_FAILURE(PushMessage(peer::ConsortiaBaseInfo(nameless)));
    ASSERT_TRUE(WaitUntil("the guild record", [] { return MainPlayer->consortia != nullptr; }));
    EXPECT_EQ(MainPlayer->consortia->level, nameless.level);
    EXPECT_EQ(platform::AnsiToWideText(MainPlayer->GetTitleText()), label);
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
