/*
 * Checks how received title and dungeon-queue messages change the main player's title list and
 * dungeon team, and how the title, queue, relation, bag and notice windows follow. The queue tests
 * first put the team into a chosen pair of states, then hand built messages to Receive and read
 * back the player, the windows and the notice feed. Whether a message counts depends largely on
 * the team's state, so several tests also send one in a state where it must change nothing.
 * Countdowns are measured on a manual clock that the fixture owns and that stands still until a
 * test advances it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/text_table.h"
#include "handlers/pump_cases_fixture.h"
#include "peer/title_queue_messages.h"
#include "platform/win/clock.h"
#include "platform/win/code_page.h"
#include "state/module_request.h"
#include "windows/items/item_bags_ui.h"
#include "windows/notice_feed_fixture.h"
#include "windows/social/chat_ui.h"
#include "windows/social/relation_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/status/designate_ui.h"
#include "windows/status/personal_info_ui.h"
#include "windows/status/rep_que_ui.h"
#include "windows/window_lives.h"
#include "world/player.h"

// The server's title and dungeon-queue messages as the peer builds them, pumped through the
// pump's cases against the main player "Hero" on the test clock.
namespace {

using Bytes = std::vector<uint8_t>;
using worldtest::Life;

// SetUp makes the windows from this table and TearDown drops them from the same one, so a window
// added here is covered at both ends.
const worldtest::WindowLife kWindows[] = {
    worldtest::ChatLife(), worldtest::NoticeFeedLife(), Life<CRelationUI>(), Life<CRepQueUI>(),
    Life<DesignateUI>(),   Life<CPersonalInfoUI>(),     Life<ItemBagsUI>()};

// Adds the title and queue windows, a manual clock and a named main player to the pump fixture.
// The accessors fetch the team and the queue window anew at each call, so they stay right after
// Start replaces the team's contents.
class TitleQueueCasesTest : public worldtest::PumpCasesTest {
protected:
    void SetUp() override {
        PumpCasesTest::SetUp();
        // A fatal failure inside the base SetUp returns from that function alone, so it has to be
        // asked for here before main is used.
        if (HasFatalFailure()) return;
        platform::SetClockSource(&clock);
        // One million milliseconds, which the countdowns store as second 1000; the expected start
        // values below are derived from it.
        clock.Set(1'000'000);
        worldtest::MakeWindows(kWindows);
        DesignateUI::Find()->Init(main);
        main->SetName("Hero");
        main->SetBagCount(CPlayer::kBagCount);
    }
    void TearDown() override {
        worldtest::DropWindows(kWindows);
        // The clock is a member of the fixture and dies with it, so the global source must let go
        // of it here.
        platform::SetClockSource(nullptr);
        PumpCasesTest::TearDown();
    }

    DungeonTeam& team() { return main->dungeonTeam; }
    static CRepQueUI& queue() { return *CRepQueUI::Find(); }
    // A queue as the given states leave it, no icon shown.
    void Start(int32_t dungeonState, int32_t queueState) {
        // Assigning a fresh team also clears the leader, invitees, members, score and countdown
        // that an earlier row of the same test may have left.
        team() = DungeonTeam{};
        team().state = dungeonState;
        // The dungeon the results must name: a result for 7 counts, one for 8 does not.
        team().queueId = 7;
        team().queue.state = queueState;
        // Comes last because the window takes its look from the states stored just above.
        queue().SetState();
    }
    static std::wstring ErrorText(const char* key) { return TextTable::Instance()->GetErrorMessage(key); }

    platform::ManualClock clock;
};

// The second number of an entry picks the list it goes to: title 1 lands in type 0 and title 2 in
// type 3, while title 5 with type 7 is not kept. The fourth number becomes the entry's value, here
// 90. The window, open before the message, is closed by it and comes back with type 0 selected.
TEST_F(TitleQueueCasesTest, TheTitleMessageRebuildsTheListAndTheWindow) {
    DesignateUI* window = DesignateUI::Find();
    window->Show(true);
    Receive(peer::DesignateInfo(1, {{1, 0, 0, 0}, {5, 7, 0, 0}, {2, 3, 1, 90}}));
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(main->titleList.Count(0), 1u);
    EXPECT_EQ(main->titleList.Count(3), 1u);
    EXPECT_EQ(main->titleList.Count(7), 0u);
    EXPECT_EQ(main->titleList.GetByType(3)[0].value, 90);
    EXPECT_EQ(main->titleList.currentId, 1);
    EXPECT_EQ(main->titleList.shown, 1);
    EXPECT_EQ(window->GetTypeList().size(), 5u);
    EXPECT_EQ(window->GetSelectedType(), 0);
    EXPECT_EQ(window->GetTitleList(), std::vector<std::wstring>{TextTable::Instance()->GetDesigName(1)});
    EXPECT_EQ(std::string(main->GetTitleText()),
              platform::WideToAnsiText(L"\u2605" + std::wstring(TextTable::Instance()->GetDesigName(1)) +
                                       L"\u2605"));

    // Counts the message does not hold: dropped whole.
    for (const Bytes& hostile : {peer::DesignateInfo(2, {{2, 1, 0, 0}}, 2), peer::DesignateInfo(2, {}, -1)}) {
        // The first message announces two entries but carries one, the second announces -1. Both
        // name title 2 as current, so a partly applied message would show up as a changed
        // currentId.
        Receive(hostile);
        EXPECT_EQ(main->titleList.currentId, 1);
        EXPECT_EQ(main->titleList.Count(0), 1u);
    }

    // No current title: still shown, with an empty text.
    Receive(peer::DesignateInfo(0, {}));
    // Having no title and hiding the title are separate: id 0 empties the text but leaves the
    // shown flag at 1.
    EXPECT_EQ(main->titleList.shown, 1);
    EXPECT_STREQ(main->GetTitleText(), "");
}

// Inside the game the two answers leave two notices, the later one naming title 1. While loading,
// the current title and the notices must stay as they were, yet the personal sheet's refresh count
// still grows from 1 to 2.
TEST_F(TitleQueueCasesTest, TitleAnswersReachTheWindowInGameAndTheSheetAlways) {
    Receive(peer::ChangeDesig(2));
    EXPECT_EQ(main->titleList.currentId, 2);
    EXPECT_EQ(main->titleList.shown, 1);
    EXPECT_EQ(CPersonalInfoUI::Find()->GetRefreshes(), 1);
    Receive(peer::IdentifyDesig(1));
    ASSERT_EQ(NoticeTexts().size(), 2u);
    EXPECT_NE(NoticeTexts()[1].find(TextTable::Instance()->GetDesigName(1)), std::wstring::npos);

    // ChangeDesig(0) would clear the title if it were applied; currentId staying at 2 shows that
    // it was not.
    g_nCurModuleID = MODULE_LOADING;
    Receive({peer::ChangeDesig(0), peer::IdentifyDesig(1), peer::DesignateInfo(0, {})});
    EXPECT_EQ(main->titleList.currentId, 2);
    EXPECT_EQ(NoticeTexts().size(), 2u);
    EXPECT_EQ(CPersonalInfoUI::Find()->GetRefreshes(), 2);
}

// Each row gives an answer code with the notice, states and icon it must leave. Code 0 queues the
// team as 1/1, codes 1 to 3 take it out to 0/0, and 7 reports an error text while leaving 2/2
// alone.
TEST_F(TitleQueueCasesTest, TheQueueAnswerIsToldOnceTheChatIsReady) {
    const struct {
        int32_t code;
        std::wstring notice;
        int32_t dungeonState;
        int32_t queueState;
        bool icon;
    } cases[] = {
        {0, Message("RepQueOk"), 1, 1, true},     {1, Message("RepTimeOver"), 0, 0, false},
        {2, Message("RepCheckErr"), 0, 0, false}, {3, Message("RepFull"), 0, 0, false},
        {7, ErrorText("ERROR_0007"), 2, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Starting from 2/2 with the icon up makes both the queued and the cancelled outcome
        // visible as a change.
        Start(2, 2);
        queue().ShowIcon();
        // The feed keeps the notices of earlier rows, so each row counts from where the last one
        // ended.
        const size_t notices = NoticeTexts().size();
        Receive(peer::RepetitionCode(9, c.code));
        ASSERT_EQ(NoticeTexts().size(), notices + 1);
        EXPECT_EQ(NoticeTexts().back(), c.notice);
        EXPECT_EQ(team().state, c.dungeonState);
        EXPECT_EQ(team().queue.state, c.queueState);
        EXPECT_EQ(queue().IsIconWindowShown(), c.icon);
        if (c.code == 0) {
            EXPECT_EQ(team().queue.regionId, 9);
        }
    }
    // If both lookups gave the same text, the row for code 7 could not tell an error text from the
    // notice for code 3.
    EXPECT_NE(ErrorText("ERROR_0007"), Message("RepFull"));

    // The replacement chat window has not become ready. Code 1 would otherwise drop the team to
    // state 0 and both messages would post, but the state stays 1 and the notices stay at the five
    // from the rows above.
    CChatUI::DestroyInstance();
    CChatUI::GetInstance();
    Start(1, 1);
    Receive({peer::RepetitionCode(9, 1), peer::RepetitionPlayerReturn("Ally", 7)});
    EXPECT_EQ(team().state, 1);
    EXPECT_EQ(NoticeTexts().size(), 5u);
}

// An offer and an accepted invitation both move the team to state 2 and start a 30 second
// countdown, but the queue goes to state 2 for the offer and to 4 for the invitation.
TEST_F(TitleQueueCasesTest, OffersAndInvitationsCountThirtySeconds) {
    Start(1, 1);
    Receive(peer::RepetitionNotice(12, 4));
    EXPECT_EQ(team().queueId, 12);
    EXPECT_EQ(team().room, 4);
    EXPECT_EQ(team().state, 2);
    EXPECT_EQ(team().queue.state, 2);
    EXPECT_EQ(team().queue.countdown.seconds, 30);
    EXPECT_EQ(team().queue.countdown.start, 1000);
    // The wait icon collapsed the window before the state changed: the enter icon shows.
    EXPECT_EQ(queue().GetIcon(), CRepQueUI::Icon::kEnter);

    // The queue's count only while queued.
    Receive(peer::RepetitionQueInfo(13, 42));
    // The offer moved the team to state 2, so the count for dungeon 13 is ignored; the same
    // message is taken after Start puts the team back to state 1.
    EXPECT_EQ(team().queueId, 12);
    Start(1, 1);
    Receive(peer::RepetitionQueInfo(13, 42));
    EXPECT_EQ(team().queueId, 13);
    EXPECT_EQ(queue().GetCountText(), L"42");

    Start(0, 0);
    // Five seconds on from 1000, so the new countdown must start at 1005 rather than keep an old
    // start.
    clock.Advance(5000);
    Receive(peer::RepetitionInviteOk(14, 2, "Join us"));
    EXPECT_EQ(team().state, 2);
    EXPECT_EQ(team().queueId, 14);
    EXPECT_EQ(team().queue.state, 4);
    EXPECT_EQ(team().queue.regionId, 14);
    EXPECT_EQ(queue().GetWaitText(), L"Join us");
    EXPECT_EQ(team().queue.countdown.start, 1005);
    EXPECT_TRUE(queue().IsIconWindowShown());
    // A text without an end is held to 1023 characters.
    Receive(peer::UnterminatedInviteOk(14, 2, 2000));
    EXPECT_EQ(queue().GetWaitText().size(), 1023u);
}

// Invitees are kept twice, in the team's set and in the relation window's list, and both must
// change together. An unterminated name is stored as its first 31 characters.
TEST_F(TitleQueueCasesTest, InviteesComeAndAnswer) {
    Start(5, 3);
    team().leader = 1;
    Receive({peer::RepetitionMember("Ally"), peer::RepetitionMember("Bob"),
             peer::UnterminatedRepetitionMember(60)});
    EXPECT_EQ(team().invitees.size(), 3u);
    EXPECT_EQ(team().invitees.count(std::string(31, 'N')), 1u);
    EXPECT_EQ(CRelationUI::Find()->GetRepMembers(),
              (std::vector<std::string>{"Ally", "Bob", std::string(31, 'N')}));

    // Code 0 takes the invitee off both lists and posts nothing, which the notice count further
    // down confirms.
    Receive(peer::RepetitionPlayerReturn("Bob", 0));
    EXPECT_EQ(team().invitees.count("Bob"), 0u);
    EXPECT_EQ(CRelationUI::Find()->GetRepMembers(), (std::vector<std::string>{"Ally", std::string(31, 'N')}));

    // A code other than 0 keeps the invitee and posts the name, a space and the error text. The
    // unterminated name is cut to the same 31 characters here, so it reads like the stored one.
    Receive({peer::RepetitionPlayerReturn("Ally", 7), peer::UnterminatedPlayerReturn(7)});
    EXPECT_EQ(team().invitees.size(), 2u);
    ASSERT_EQ(NoticeTexts().size(), 2u);
    EXPECT_EQ(NoticeTexts()[0], L"Ally " + ErrorText("ERROR_0007"));
    EXPECT_EQ(NoticeTexts()[1], std::wstring(31, L'N') + L" " + ErrorText("ERROR_0007"));
}

// A foreign name is logged as an error and changes nothing. The player's own name outside the game
// is passed over without that log line, and the same message in the game makes the player leader,
// enables the buttons and posts one notice.
TEST_F(TitleQueueCasesTest, OnlyTheMainPlayersNameMakesItLeader) {
    Start(5, 3);
    std::string log = Receive(peer::RepetitionReplaceLeader("Other"));
    EXPECT_NE(log.find("_MSG_REPETITION_REPLACELEADER  Error!!"), std::string::npos) << log;
    EXPECT_EQ(team().leader, 0);
    EXPECT_TRUE(NoticeTexts().empty());

    g_nCurModuleID = MODULE_LOADING;
    log = Receive(peer::RepetitionReplaceLeader("Hero"));
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(team().leader, 0);

    g_nCurModuleID = MODULE_MAIN;
    Receive(peer::RepetitionReplaceLeader("Hero"));
    EXPECT_EQ(team().leader, 1);
    EXPECT_TRUE(CRelationUI::Find()->AreRepLeaderButtonsEnabled());
    EXPECT_EQ(NoticeTexts(), std::vector<std::wstring>{Message("RepLeader")});
}

// A result posts a notice when the team is in state 5 and the dungeon matches the 7 set by Start.
// Result 2 has no notice, and state 6 silences even a win.
TEST_F(TitleQueueCasesTest, ResultsAndScoresNeedTheTeamsDungeon) {
    const struct {
        const char* what;
        int32_t state;
        Bytes message;
        std::vector<std::wstring> notices;
    } results[] = {
        {"lost", 5, peer::RepetitionResult(7, 0), {Message("RepFail")}},
        {"won", 5, peer::RepetitionResult(7, 1), {Message("RepWin")}},
        {"another result", 5, peer::RepetitionResult(7, 2), {}},
        {"another dungeon", 5, peer::RepetitionResult(8, 1), {}},
        {"not in a team", 6, peer::RepetitionResult(7, 1), {}},
    };
    for (const auto& c : results) {
        SCOPED_TRACE(c.what);
        // A new feed for each row lets the whole list be compared, including the rows that expect
        // it empty.
        worldtest::DropNoticeFeed();
        worldtest::MakeNoticeFeed();
        Start(c.state, 3);
        Receive(c.message);
        EXPECT_EQ(NoticeTexts(), c.notices);
    }

    // The first two numbers swap places on the way into the score: 10 and 20 arrive as second 10
    // and first 20. Kind 1 leaves third and fourth at 0, kind 2 also takes 30 and 40.
    Start(5, 1);
    Receive(peer::RepetitionFightInfo(125, 1, {10, 20, 30, 40}));
    EXPECT_EQ(team().queue.state, 3);
    EXPECT_EQ(queue().GetShownWindow(), 3);
    const DungeonQueue::Score single = team().queue.score;
    EXPECT_EQ((std::vector<int32_t>{single.seconds, single.first, single.kind, single.second, single.third,
                                    single.fourth}),
              (std::vector<int32_t>{125, 20, 1, 10, 0, 0}));
    Receive(peer::RepetitionFightInfo(60, 2, {10, 20, 30, 40}));
    const DungeonQueue::Score full = team().queue.score;
    EXPECT_EQ(
        (std::vector<int32_t>{full.seconds, full.first, full.kind, full.second, full.third, full.fourth}),
        (std::vector<int32_t>{60, 20, 2, 10, 30, 40}));
    // Kind 3 is not taken, so the 60 seconds of the previous message remain.
    Receive(peer::RepetitionFightInfo(5, 3, {1, 2, 3, 4}));
    EXPECT_EQ(team().queue.score.seconds, 60);

    // With the team in state 2 the score message must not move the queue to state 3.
    Start(2, 2);
    Receive(peer::RepetitionFightInfo(125, 1, {10, 20, 30, 40}));
    EXPECT_EQ(team().queue.state, 2);
}

// The first reset takes a team in state 5 to 6 and its queue to 5, and a reset of 0 ends the team
// with its leader, members and listed names. A team in state 2 ignores the message.
TEST_F(TitleQueueCasesTest, TheResetCountsDownThenEndsTheTeam) {
    Start(5, 3);
    team().leader = 1;
    team().members.resize(2);
    CRelationUI::Find()->AddRepMember(MemberEntry{"Hero", {}});
    Receive(peer::RepetitionReset(10));
    EXPECT_EQ(team().state, 6);
    EXPECT_EQ(team().queue.state, 5);
    EXPECT_EQ(team().queue.countdown.seconds, 10);
    // The seconds drop from 10 to 9 although the test clock has not moved, so a repeated reset
    // continues the running countdown instead of starting it again.
    Receive(peer::RepetitionReset(10));
    EXPECT_EQ(team().state, 6);
    EXPECT_EQ(team().queue.countdown.seconds, 9);

    Receive(peer::RepetitionReset(0));
    EXPECT_EQ(team().state, 0);
    EXPECT_EQ(team().queue.state, 0);
    EXPECT_FALSE(queue().IsIconWindowShown());
    EXPECT_EQ(team().leader, 0);
    EXPECT_TRUE(team().members.empty());
    EXPECT_TRUE(CRelationUI::Find()->GetRepMembers().empty());

    Start(2, 2);
    Receive(peer::RepetitionReset(10));
    EXPECT_EQ(team().state, 2);
    EXPECT_EQ(team().queue.state, 2);
}

// State 5 restores a running team as 5/3; 2 and 6 both restore the reset as 6/5. The other numbers
// are dungeon 21, room 3 and the two sync values, which sit on either side of the state.
TEST_F(TitleQueueCasesTest, AReconnectionRestoresTheTeamOrItsReset) {
    const struct {
        int16_t state;
        int32_t dungeonState;
        int32_t queueState;
    } cases[] = {{5, 5, 3}, {2, 6, 5}, {6, 6, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        Start(0, 0);
        Receive(peer::RepetitionSyn({21, 3, 11, c.state, 12}));
        EXPECT_EQ(team().state, c.dungeonState);
        EXPECT_EQ(team().queue.state, c.queueState);
        EXPECT_EQ(team().queueId, 21);
        EXPECT_EQ(team().room, 3);
        EXPECT_EQ(team().syncValues[0], 11);
        EXPECT_EQ(team().syncValues[1], 12);
        EXPECT_TRUE(queue().IsIconWindowShown());
    }
}

// The reward is refused in state 5 and paid in state 6: 100 + 50 money, 5 + 2 bijou and 65530 + 4
// prestige.
TEST_F(TitleQueueCasesTest, TheRewardComesWhileTheResetRuns) {
    main->money = 100;
    main->bijou = 5;
    main->prestige = 65530;
    // The queue state is 5 in both halves, so the team's state alone makes the difference.
    Start(5, 5);
    Receive(peer::RepetitionReward({.itemId = 4001, .count = 3}, 50, 2, 4));
    EXPECT_EQ(main->money, 100);
    EXPECT_EQ(main->CountItemById(4001), 0);

    Start(6, 5);
    Receive(peer::RepetitionReward({.itemId = 4001, .count = 3}, 50, 2, 4));
    EXPECT_EQ(main->CountItemById(4001), 3);
    EXPECT_EQ(ItemBagsUI::Find()->GetRefreshCount(), 1);
    EXPECT_EQ(main->money, 150);
    EXPECT_EQ(main->bijou, 7);
    EXPECT_EQ(main->prestige, 65534);
    ASSERT_EQ(worldtest::SystemLines().size(), 1u);
    EXPECT_EQ(worldtest::SystemLines()[0], Message("Get") + L" 50" + Message("Silver") + L" 2" +
                                               Message("Gold") + L" 4" + Message("Prestige") + L" !");

    // An unknown item gives nothing but the purses; prestige stops at its top.
    Receive(peer::RepetitionReward({.itemId = 999999, .count = 1}, 1, 0, 9));
    EXPECT_EQ(main->money, 151);
    // 65534 + 9 would be 65543, beyond what 16 bits hold; the sum stops at 65535 instead of
    // wrapping round to 7.
    EXPECT_EQ(main->prestige, 65535);
}

// The entry offer shows the icon for its thirty seconds, the queue window refreshed each second.
TEST_F(TitleQueueCasesTest, TheQueueIconRefreshesEveryPeriodUntilItsIntervalEnds) {
    Start(1, 1);
    Receive(peer::RepetitionNotice(12, 4));
    EXPECT_EQ(main->queueIcon.shown, 1);
    EXPECT_EQ(main->queueIcon.interval.seconds, 30);
    // One millisecond short of the period refreshes nothing. The next millisecond completes it,
    // and the second Render at the same instant must not refresh again.
    clock.Advance(999);
    main->Render();
    EXPECT_EQ(queue().GetRefreshes(), 0);
    clock.Advance(1);
    main->Render();
    main->Render();
    EXPECT_EQ(queue().GetRefreshes(), 1);
    // Now 30,000 ms after the offer: this Render takes the icon down and does not add a last
    // refresh.
    clock.Advance(29000);
    main->Render();
    EXPECT_EQ(main->queueIcon.shown, 0);
    EXPECT_FALSE(queue().IsIconWindowShown());
    EXPECT_EQ(queue().GetRefreshes(), 1);

    // Reset must also clear an icon that is showing, without waiting for its interval.
    main->queueIcon.shown = 1;
    main->Reset();
    EXPECT_EQ(main->queueIcon.shown, 0);
}

}  // namespace
