// The chat and social play over loopback: the greeting after the scene entry; a line echoed
// (a whisper as sent) and the Trader's answers after the first; the receive mask; the team
// invitation answered with the team and the menu's leave with its end; friend requests, their
// removals and answers; the dungeon team's invitation (into its own dungeon only) and removal;
// the master and apprentice list in turn claiming more partners than it holds, and the Trader's
// invitation taken. Requests that break their layout or are not the player's are faults and go
// unanswered.
#include "peer/chat_scenario.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "peer/chat_messages.h"
#include "peer/object_messages.h"
#include "peer/scenario_fixture.h"

namespace {

using namespace peertest;
using peer::ChatScenario;

constexpr uint16_t kTalk = 10029;

Bytes Line(uint32_t speaker, uint8_t channel, const std::u16string& speakerName, const std::u16string& words,
           const std::u16string& addressee = u"") {
    return peer::SaidBy(speaker, channel, speakerName, words, addressee);
}
std::u16string TextOf(const Bytes& talk) {
    std::u16string text;
    for (size_t at = 16; at + 1 < talk.size() && (talk[at] | talk[at + 1]); at += 2)
        text.push_back(static_cast<char16_t>(talk[at] | talk[at + 1] << 8));
    return text;
}
Bytes Named(uint16_t type, uint16_t size, const std::vector<std::pair<size_t, std::string>>& names,
            const std::vector<std::pair<size_t, uint8_t>>& bytes = {}) {
    Bytes m = Record(type, size);
    for (const auto& [offset, name] : names) PutText(m, offset, name);
    for (const auto& [offset, value] : bytes) m[offset] = value;
    return m;
}
Bytes Team(uint16_t type, uint32_t player, const std::string& second) {
    Bytes m = Named(type, 136, {{8, "Hero1"}, {72, second}});
    Put32(m, 4, player);
    return m;
}
Bytes Prentice(int32_t operation, const std::string& first = "", const std::string& second = "") {
    Bytes m = Named(10196, 72, {{8, first}, {40, second}});
    Put32(m, 4, static_cast<uint32_t>(operation));
    return m;
}

class ChatScenarioTest : public PeerScenarioTest {
protected:
    // Into the scene with the objects and the chat play; the greeting's messages.
    std::vector<Bytes> EnterWithChat(Connection& game, uint32_t* player) {
        Start({"--roles", "1", "--chat", "on", "--objects", "wolf,wolf,npc_smith"});
        *player = EnterTheScene(game);
        return NextUpTo(game, 10191);
    }
    const ChatScenario& Play() { return sequence->Chat(); }
};

TEST_F(ChatScenarioTest, TheGreetingSpeaksOnEveryChannelAndListsTheEnemyBeforeHeSpeaks) {
    Connection game;
    uint32_t player = 0;
    const std::vector<Bytes> all = EnterWithChat(game, &player);
    const std::vector<Bytes> expected = ChatScenario::Greeting("Hero1");
    ASSERT_GE(all.size(), expected.size());
    const std::vector<Bytes> greeting(all.end() - static_cast<std::ptrdiff_t>(expected.size()), all.end());
    EXPECT_EQ(greeting, expected);

    // World line, game-master call, the enemy list and his local line, the long lengths.
    ASSERT_EQ(Type(greeting[0]), kTalk);
    EXPECT_EQ(greeting[0][12], 130);
    EXPECT_EQ(TextOf(greeting[0]), u"Herald\uFF1AThe arena opens at dusk.");
    EXPECT_EQ(Get32(greeting[0], 8), 2 * (TextOf(greeting[0]).size() + 1));
    EXPECT_EQ(greeting[0].size() % 4, 0u);
    EXPECT_EQ(greeting[1][12], 132);
    ASSERT_EQ(Type(greeting[2]), 10082);
    EXPECT_EQ(greeting[2][8], 1) << "the enemy list";
    EXPECT_EQ(GetText(greeting[2], 10, 18), "Brute");
    EXPECT_EQ(Get32(greeting[3], 4), ChatScenario::kEnemyId);
    EXPECT_EQ(greeting[3][12], 16);
    EXPECT_EQ(greeting[4][13], 200);
    EXPECT_EQ(greeting[4][14], 200);
    EXPECT_LT(TextOf(greeting[4]).size(), 200u);

    // The dungeon team: the player and the Trader online, the sleeper offline, the newcomer
    // invited; then the player leads it, and last it stands in the queue's dungeon and room, in
    // the state from which its leader invites (16-bit values).
    const Bytes& team = greeting[5];
    ASSERT_EQ(Type(team), 10180);
    ASSERT_EQ(Get32(team, 4), 4u);
    const std::pair<const char*, uint8_t> members[] = {
        {"Hero1", 1}, {"Trader", 1}, {"Sleeper", 0}, {"Newcomer", 2}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(GetText(team, 8 + 40 * i, 32), members[i].first);
        EXPECT_EQ(team[8 + 40 * i + 38], members[i].second) << members[i].first;
    }
    EXPECT_EQ(GetText(greeting[6], 4, 32), "Hero1");
    ASSERT_EQ(greeting.size(), 9u);
    const Bytes& entered = greeting[7];
    ASSERT_EQ(Type(entered), 10194);
    ASSERT_EQ(entered.size(), 14u);
    EXPECT_EQ(Get16(entered, 4), 3);
    EXPECT_EQ(Get16(entered, 6), 17);
    EXPECT_EQ(Get16(entered, 10), 5);
    // The fight in that dungeon: an hour left (kind 1), no score and no kill.
    const Bytes& fight = greeting[8];
    ASSERT_EQ(Type(fight), 10191);
    ASSERT_EQ(fight.size(), 28u);
    EXPECT_EQ(Get32(fight, 4), 3600u);
    EXPECT_EQ(Get32(fight, 8), 1u);
    for (size_t at = 12; at < 28; at += 4) EXPECT_EQ(Get32(fight, at), 0u) << at;
}

TEST_F(ChatScenarioTest, LinesAreEchoedAndTheTraderAnswersTheFirst) {
    Connection game;
    uint32_t player = 0;
    ASSERT_FALSE(EnterWithChat(game, &player).empty());

    // Not the player's, or breaking the layout: unanswered.
    game.Send(Line(player + 1, 16, u"Hero1", u"hi"));
    game.Send(Line(player, 16, u"Other", u"hi"));
    Bytes styled = Line(player, 16, u"Hero1", u"hi");
    styled[15] = 1;
    game.Send(styled);

    const Bytes first = Line(player, 16, u"Hero1", u"**llo");
    game.Send(first);
    const auto answers = game.Next(3);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], first);
    EXPECT_EQ(answers[1], Line(peer::kScenarioPlayerId, 16, u"Trader", ChatScenario::kTraderSays));
    EXPECT_EQ(answers[2],
              Line(peer::kScenarioPlayerId, 1, u"Trader", ChatScenario::kTraderWhispers, u"Hero1"));

    // A whisper comes back as sent (131); the Trader answers only once.
    const Bytes whisper = Line(player, 1, u"Hero1", u"deal?", u"Trader");
    game.Send(whisper);
    Bytes sent = whisper;
    sent[12] = 131;
    EXPECT_EQ(game.Next(), sent);
    EXPECT_TRUE(game.Rest().empty());

    EXPECT_EQ(Play().Lines(), 2);
    EXPECT_EQ(Play().Faults().size(), 3u) << Log();
}

TEST_F(ChatScenarioTest, MaskTeamAndRelationRequestsAreAnswered) {
    Connection game;
    uint32_t player = 0;
    ASSERT_FALSE(EnterWithChat(game, &player).empty());

    game.Send(Named(10030, 6, {}, {{4, 0xEF}}));
    game.Send(Named(10030, 6, {}, {{4, 0x0F}}));  // a bit no switch owns

    game.Send(Team(10103, player + 1, "Trader"));  // not the player's id
    game.Send(Team(10103, player, "Trader"));
    auto team = game.Next();
    ASSERT_TRUE(team);
    ASSERT_EQ(Type(*team), 10113);
    EXPECT_EQ(Get32(*team, 4), player) << "the player leads";
    EXPECT_EQ(GetText(*team, 4 + 96 + 17, 65), "Trader");
    EXPECT_EQ(Get32(*team, 4 + 96), peer::kScenarioPlayerId);
    EXPECT_EQ(Get32(*team, 4 + 96 + 4), 80u);
    EXPECT_EQ(Get32(*team, 4 + 2 * 96), 0xFFFFFFFFu) << "two members only";
    game.Send(Team(10110, player, ""));
    EXPECT_EQ(game.Next(), Record(10114, 4));

    auto request = [](const std::string& own, const std::string& target, uint8_t list) {
        return Named(10083, 70, {{4, own}, {36, target}}, {{68, list}});
    };
    game.Send(request("Hero1", "Hero1", 0));  // oneself
    game.Send(request("Hero1", "Trader", 0));
    auto added = game.Next();
    ASSERT_TRUE(added);
    ASSERT_EQ(Type(*added), 10086);
    EXPECT_EQ(GetText(*added, 4, 32), "Trader");
    EXPECT_EQ((*added)[39], 12) << "his level";
    EXPECT_EQ((*added)[40], 1) << "online";
    EXPECT_EQ((*added)[41], 0) << "a friend";
    // Asked again: a friend already; a name nobody has: not the people.
    game.Send(request("Hero1", "Trader", 0));
    game.Send(request("Hero1", "Nobody", 0));
    const auto refusals = game.Next(2);
    ASSERT_EQ(refusals.size(), 2u);
    EXPECT_EQ(refusals[0][69], 0);
    EXPECT_EQ(GetText(refusals[1], 36, 32), "Nobody");
    EXPECT_EQ(refusals[1][69], 255);

    // Removed, then taken back through his own request's answer.
    game.Send(Named(10085, 38, {{4, "Trader"}}));
    game.Send(Named(10084, 38, {{4, "Trader"}}, {{36, 1}}));
    EXPECT_EQ(game.Next(), *added);
    EXPECT_TRUE(game.Rest().empty());

    EXPECT_EQ(Play().MaskChanges(), 1);
    EXPECT_EQ(Play().LastMask(), 0xEF);
    EXPECT_EQ(Play().TeamInvitations(), 1);
    EXPECT_EQ(Play().TeamMenuRequests(), 1);
    EXPECT_EQ(Play().RelationRequests(), 3);
    EXPECT_EQ(Play().RelationChanges(), 1);
    EXPECT_EQ(Play().RelationResponses(), 1);
    EXPECT_EQ(Play().Faults().size(), 3u) << Log();
}

TEST_F(ChatScenarioTest, DungeonTeamAndMasterRequestsAreAnswered) {
    Connection game;
    uint32_t player = 0;
    ASSERT_FALSE(EnterWithChat(game, &player).empty());

    // An invitation into another dungeon, or another room of it, is not into the team's.
    for (const auto& [dungeon, room] : {std::pair{4u, 17u}, std::pair{3u, 18u}}) {
        Bytes elsewhere = Named(10186, 44, {{12, "Stranger"}});
        Put32(elsewhere, 4, dungeon);
        Put32(elsewhere, 8, room);
        game.Send(elsewhere);
    }
    Bytes invite = Named(10186, 44, {{12, "Stranger"}});
    Put32(invite, 4, 3);
    Put32(invite, 8, 17);
    game.Send(invite);
    auto joined = game.Next();
    ASSERT_TRUE(joined);
    EXPECT_EQ(Type(*joined), 10195);
    EXPECT_EQ(GetText(*joined, 4, 32), "Stranger");
    game.Send(Named(10181, 36, {{4, "Sleeper"}}));
    EXPECT_EQ(game.Next(), ChatScenario::DungeonTeam("Hero1", {"Sleeper"}));

    // The list in turn as it is and claiming seven; the Sage heads it, the player is skipped.
    game.Send(Prentice(5, "Hero1"));  // the list names nobody
    game.Send(Prentice(5));
    game.Send(Prentice(5));
    const auto lists = game.Next(2);
    ASSERT_EQ(lists.size(), 2u);
    for (const Bytes& list : lists) {
        ASSERT_EQ(Type(list), 10197);
        ASSERT_EQ(list.size(), 316u);
        EXPECT_EQ(GetText(list, 236, 32), "Sage");
        EXPECT_EQ(GetText(list, 8, 32), "Hero1");
        EXPECT_EQ(GetText(list, 8 + 38, 32), "Trader");
        EXPECT_EQ(GetText(list, 274, 34), "\xCA\xA6\xB5\xC2");
    }
    EXPECT_EQ(Get32(lists[0], 4), 2u);
    EXPECT_EQ(Get32(lists[1], 4), 7u);

    // The Trader's invitation taken: he heads the next list. An answer to an invitation he did
    // not make is a fault.
    game.Send(Prentice(6, "Sage", "Hero1"));
    game.Send(Prentice(6, "Trader", "Hero1"));
    auto list = game.Next();
    ASSERT_TRUE(list);
    EXPECT_EQ(GetText(*list, 236, 32), "Trader");
    EXPECT_EQ(Get32(*list, 4), 1u);
    EXPECT_TRUE(game.Rest().empty());

    EXPECT_EQ(Play().DungeonInvitations(), 1);
    EXPECT_EQ(Play().DungeonRemovals(), 1);
    EXPECT_EQ(Play().ListRequests(), 2);
    EXPECT_EQ(Play().PrenticeRequests(), 1);
    EXPECT_EQ(Play().Faults().size(), 4u) << Log();
}

TEST(ChatScenarioBuildersTest, NoticesCoverEveryKnownCodeAndOneUnknown) {
    const auto notices = ChatScenario::PrenticeNotices("Pupil");
    ASSERT_EQ(notices.size(), 16u);
    for (size_t i = 0; i < notices.size(); ++i) {
        EXPECT_EQ(Type(notices[i]), 10198);
        EXPECT_EQ(Get32(notices[i], 4), i < 15 ? 8 + i : 23u);
        EXPECT_EQ(GetText(notices[i], 12, 6), "Pupil");
    }
    const Bytes speech = peer::MonsterSpeech(1, 101), refresh = peer::MonsterRefresh(101, 1, 5);
    ASSERT_EQ(speech.size(), 20u);
    EXPECT_EQ(Get16(speech, 4), 135);
    EXPECT_EQ(Get16(speech, 6), 1);
    EXPECT_EQ(Get32(speech, 8), 101u);
    EXPECT_EQ(Get16(refresh, 4), 136);
    EXPECT_EQ(Get32(refresh, 12), 1u);
    EXPECT_EQ(Get32(refresh, 16), 5u);
}

}  // namespace
