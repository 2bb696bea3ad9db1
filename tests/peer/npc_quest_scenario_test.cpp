// The NPC and quest scenario over loopback: the quest list at the scene entry, the greeting, the
// NPC's data asked for once, the fight counted for the offered quest, its completion and its
// reward on the next talk, and requests that break their layout logged and left unanswered.
#include "peer/npc_quest_scenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peer/login_sequence.h"
#include "peer/scenario_fixture.h"

namespace {

using namespace peertest;

constexpr uint32_t kNpc = peer::LoginSequence::kNpcId;
constexpr uint32_t kMonster = peer::LoginSequence::kMonsterId;
// The scene's objects, the step naming the player, the monster's patrol and the fight's opening.
constexpr size_t kSceneMessages = 7 + 4;

int32_t GetI(const Bytes& m, size_t offset) { return static_cast<int32_t>(Get32(m, offset)); }

Bytes TalkNpc(uint32_t npc) {
    Bytes m = Record(10057, 48);
    Put32(m, 4, npc);
    return m;
}
Bytes DataRequest(uint32_t npc) {
    Bytes m = Record(10058, 8);
    Put32(m, 4, npc);
    return m;
}
Bytes Attack(uint32_t attacker, uint32_t target) {
    Bytes m = Record(10021, 32);
    Put32(m, 4, attacker);
    Put32(m, 20, target);
    return m;
}

// One line a message: its type, size and the fields the scenario sets, from their offsets.
std::string Describe(const Bytes& m) {
    std::string line = std::to_string(Type(m)) + " (" + std::to_string(m.size()) + ")";
    auto add = [&](int32_t v) { line.append(" ").append(std::to_string(v)); };
    switch (Type(m)) {
        case 10057:  // NPC, its two values, the greeting's key
            add(GetI(m, 4)), add(GetI(m, 8)), add(GetI(m, 12));
            line.append(" ").append(GetText(m, 16, m.size() - 16));
            break;
        case 10061:  // NPC, page, count, then each entry's item and first price
            add(GetI(m, 4)), add(m[8]), add(m[10]);
            for (size_t at = 12; at + 28 <= m.size(); at += 28) add(GetI(m, at)), add(GetI(m, at + 12));
            break;
        case 10062:  // NPC, slots
        case 10074:  // NPC, quest
            add(GetI(m, 4)), add(GetI(m, 8));
            break;
        case 10067:  // NPC, count, then each quest and its flag
            add(GetI(m, 4)), add(GetI(m, 8));
            for (size_t at = 12; at + 8 <= m.size(); at += 8) add(GetI(m, at)), add(m[at + 4]);
            break;
        case 10070:  // NPC, count, quests
            add(GetI(m, 4)), add(GetI(m, 8));
            for (size_t at = 12; at + 4 <= m.size(); at += 4) add(GetI(m, at));
            break;
        case 10076:  // NPCs, quest, reward, experience, skill points
            add(GetI(m, 4)), add(GetI(m, 8)), add(GetI(m, 12)), add(GetI(m, 16)), add(GetI(m, 28));
            add(GetI(m, 32));
            break;
        case 10077:  // quest, kind, target
            add(GetI(m, 4)), add(m[12]), add(GetI(m, 16));
            break;
        case 10078:  // count, then each quest with its state
            add(GetI(m, 4));
            for (size_t at = 8; at + 248 <= m.size(); at += 248) add(GetI(m, at)), add(m[at + 69]);
            break;
    }
    return line;
}

std::vector<std::string> Describe(const std::vector<Bytes>& messages) {
    std::vector<std::string> lines;
    for (const Bytes& m : messages) lines.push_back(Describe(m));
    return lines;
}

TEST_F(PeerScenarioTest, TheSmithGreetsTellsItsDataOnceAndRewardsTheQuestTheFightCompletes) {
    Start({"--roles", "1", "--fight", "100", "--npc-quests", "on"});
    Connection game;
    const uint32_t player = EnterTheScene(game);
    ASSERT_NE(player, 0u);
    ASSERT_EQ(game.Next(kSceneMessages).size(), kSceneMessages);
    EXPECT_EQ(Describe(game.Next(1)), std::vector<std::string>{"10078 (256) 1 1 4"}) << "quest 1 under way";

    Bytes shortRequest = DataRequest(kNpc);
    shortRequest.resize(7);
    shortRequest[0] = 7;
    game.Send(shortRequest);
    game.Send(DataRequest(kNpc + 1));
    game.Send(TalkNpc(kNpc + 1));
    game.Send(TalkNpc(kNpc));
    game.Send(DataRequest(kNpc));
    game.Send(DataRequest(kNpc));
    const std::string npc = std::to_string(kNpc);
    EXPECT_EQ(
        Describe(game.Next(5)),
        (std::vector<std::string>{"10057 (31) " + npc + " " +
                                      std::to_string(peer::NpcQuestScenario::kNpcFirstValue) + " 7 smith_greeting",
                                  "10061 (68) " + npc + " 0 2 4001 10 1001 120", "10062 (12) " + npc + " 48",
                                  "10067 (20) " + npc + " 1 12 1", "10070 (20) " + npc + " 2 1 12"}));
    EXPECT_EQ(sequence->NpcQuests().DataRequests(), 1);
    EXPECT_EQ(sequence->NpcQuests().RepeatedDataRequests(), 1);
    EXPECT_NE(Log().find("bad request: MSG_NPC_DATA_REQUEST: MSG_NPC_DATA_REQUEST is 7 bytes"),
              std::string::npos);
    EXPECT_NE(Log().find("bad request: MSG_NPC_DATA_REQUEST: NPC 5002 is not in the scene"),
              std::string::npos);
    EXPECT_NE(Log().find("bad request: MSG_NPC_DATA_REQUEST: NPC 5001 asked for again"), std::string::npos);

    // 45, a miss, 70: the monster dies with its experience and drops, then the wolf and the fang
    // count and the quest completes.
    for (int i = 0; i < 3; ++i) game.Send(Attack(player, kMonster));
    const std::vector<std::string> fight = Describe(game.Next(2 + 2 + 4 + 3));
    ASSERT_EQ(fight.size(), 11u);
    EXPECT_EQ(fight[7], "10024 (92)") << "the drops before the quest";
    EXPECT_EQ(std::vector<std::string>(fight.end() - 3, fight.end()),
              (std::vector<std::string>{"10077 (20) 12 1 101", "10077 (20) 12 0 201",
                                        "10074 (12) " + npc + " 12"}));

    // The data request asked again was left unanswered; the next talk hands out the reward once: the blade,
    // 120 + 150 experience, 3 + 2 points.
    game.Send(TalkNpc(kNpc));
    game.Send(TalkNpc(kNpc));
    const std::string greeting =
        "10057 (31) " + npc + " " + std::to_string(peer::NpcQuestScenario::kNpcFirstValue) + " 7 smith_greeting";
    EXPECT_EQ(
        Describe(game.Rest()),
        (std::vector<std::string>{greeting, "10076 (36) " + npc + " " + npc + " 12 0 270 5", greeting}));
    EXPECT_EQ(sequence->NpcQuests().Rewards(), 1);
    EXPECT_EQ(sequence->NpcQuests().Talks(), 3);
}

TEST_F(PeerScenarioTest, WithoutTheNpcScenarioATalkAndADataRequestGoUnanswered) {
    Start({"--roles", "1"});
    Connection game;
    ASSERT_NE(EnterTheScene(game), 0u);
    ASSERT_EQ(game.Next(7).size(), 7u);
    game.Send(TalkNpc(kNpc));
    game.Send(DataRequest(kNpc));
    EXPECT_EQ(game.Rest(), std::vector<Bytes>{});
    EXPECT_EQ(sequence->NpcQuests().DataRequests(), 0);
}

}  // namespace
