// The skill scenario over loopback: the fight's opening with both levels of one kind, the god
// skill and the tree; automatic fighting's foes; learning requests checked against what the
// server knows, answered, and the active list told again; the role's skills kept for its next
// entry, and a kill's credit setting the points.
#include "peer/skill_scenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peer/object_messages.h"
#include "peer/scenario_fixture.h"

namespace {

using namespace peertest;

constexpr uint32_t kMonster = 10001;
// The scene's objects, the step naming the player and the monster's patrol; then the opening's
// four messages and the three foes.
constexpr size_t kSceneMessages = 7;
constexpr size_t kEntryMessages = kSceneMessages + 4 + 3;

int32_t GetI(const Bytes& m, size_t offset) { return static_cast<int32_t>(Get32(m, offset)); }

Bytes Upgrade(uint32_t owner, int32_t node, int32_t level, int32_t points) {
    Bytes m = Record(10042, 24);
    Put32(m, 4, owner);
    Put32(m, 8, static_cast<uint32_t>(node));
    Put32(m, 12, static_cast<uint32_t>(level));
    Put32(m, 20, static_cast<uint32_t>(points));
    return m;
}

// The passive list's records: node, level, the kept byte, cost.
std::vector<std::vector<int32_t>> Tree(const Bytes& passive) {
    std::vector<std::vector<int32_t>> nodes;
    for (size_t at = 12; at + 12 <= passive.size(); at += 12)
        nodes.push_back(
            {GetI(passive, at), Get16(passive, at + 4), Get16(passive, at + 6), GetI(passive, at + 8)});
    return nodes;
}

std::vector<int32_t> ActiveIds(const Bytes& active) {
    std::vector<int32_t> ids;
    for (size_t at = 12; at + 8 <= active.size(); at += 8) ids.push_back(GetI(active, at));
    return ids;
}

class SkillScenarioTest : public PeerScenarioTest {
protected:
    // Into the scene with the fight and the skills; answers the player's id, the entry's messages
    // in `entry`.
    uint32_t Enter(Connection& game, std::vector<Bytes>* entry) {
        const uint32_t player = EnterTheScene(game);
        *entry = game.Next(kEntryMessages);
        EXPECT_EQ(entry->size(), kEntryMessages);
        return player;
    }
    const std::vector<int32_t> kActive = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 5000};
};

TEST_F(SkillScenarioTest, TheOpeningTellsBothLevelsTheGodSkillAndTheTreeAndTheFoesFollow) {
    Start({"--roles", "1", "--fight", "500", "--skills", "on"});
    Connection game;
    std::vector<Bytes> entry;
    const uint32_t player = Enter(game, &entry);
    ASSERT_EQ(entry.size(), kEntryMessages);

    const Bytes& active = entry[kSceneMessages];
    ASSERT_EQ(Type(active), 10034);
    EXPECT_EQ(active.size(), 12u + 8 * kActive.size());
    EXPECT_EQ(Get32(active, 4), player);
    EXPECT_EQ(ActiveIds(active), kActive);
    const Bytes& passive = entry[kSceneMessages + 1];
    ASSERT_EQ(Type(passive), 10035);
    EXPECT_EQ(passive.size(), 12u + 12 * 3);
    EXPECT_EQ(Tree(passive), (std::vector<std::vector<int32_t>>{{0, 2, 0, 1}, {1, 0, 0, 2}, {2, 0, 0, 4}}));
    const Bytes& data = entry[kSceneMessages + 3];
    ASSERT_EQ(Type(data), 10133);
    EXPECT_EQ(GetI(data, 208), 5) << "skill points";

    // Hero1 stands at the origin in camp 0.
    const struct {
        uint32_t id;
        float x, z;
        uint8_t camp;
    } foes[] = {{20040, 10.0f, 0.0f, 1}, {20041, 0.0f, -18.0f, 1}, {20042, 3.0f, -1.0f, 0}};
    for (size_t i = 0; i < 3; ++i) {
        const Bytes& foe = entry[kSceneMessages + 4 + i];
        SCOPED_TRACE(foes[i].id);
        ASSERT_EQ(Type(foe), 10017);
        EXPECT_EQ(Get32(foe, 8), foes[i].id);
        EXPECT_EQ(Get32(foe, 12), 18u) << "a monster";
        EXPECT_EQ(GetF(foe, 20), foes[i].x);
        EXPECT_EQ(GetF(foe, 28), foes[i].z);
        EXPECT_EQ(foe[249], foes[i].camp);
    }
    // The second level is a learnt skill the fight echoes.
    Bytes cast = Record(10033, 40);
    Put32(cast, 4, player);
    Put32(cast, 8, 1007);
    Put32(cast, 16, kMonster);
    game.Send(cast);
    const std::vector<Bytes> told = game.Rest();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told[0], cast);
}

TEST_F(SkillScenarioTest, LearningMustMatchWhatTheServerKnowsAndIsAnsweredWithTheListAgain) {
    Start({"--roles", "1", "--fight", "500", "--skills", "on"});
    Connection game;
    std::vector<Bytes> entry;
    const uint32_t player = Enter(game, &entry);
    ASSERT_NE(player, 0u);
    Bytes cut = Upgrade(player, 1, 0, 4);
    cut.pop_back();
    cut[0] = 23;
    Bytes notZero = Upgrade(player, 1, 0, 4);
    notZero[17] = 1;
    const struct {
        Bytes request;
        std::string logged;  // empty: answered
    } steps[] = {
        {Upgrade(player, 0, 2, 5), ""},  // 5 - 1 = 4 points left, level 3, next cost 2
        {Upgrade(player, 0, 2, 4), "skills: node 0 asked at level 2 with 4 points instead of 3 with 4"},
        {Upgrade(player + 1, 1, 0, 4),
         "skills: learning for " + std::to_string(player + 1) + " is not the player's"},
        {Upgrade(player, 9, 0, 4), "skills: node 9 is not in the player's tree"},
        {Upgrade(player, 1, 0, 5), "skills: node 1 asked at level 0 with 5 points instead of 0 with 4"},
        {cut, "bad request: MSG_SKILL_UPGRADE: 23 bytes"},
        {notZero, "bad request: MSG_SKILL_UPGRADE: bytes 16 to 19 are not zero"},
        {Upgrade(player, 1, 0, 4), ""},  // 4 - 2 = 2 left, level 1, next cost 3
        {Upgrade(player, 2, 0, 2), "skills: node 2 costs 4 of 2 points"},
    };
    for (const auto& step : steps) game.Send(step.request);
    const std::vector<Bytes> told = game.Rest();
    ASSERT_EQ(told.size(), 4u);
    const std::vector<std::vector<int32_t>> answers = {{0, 3, 2, 4}, {1, 1, 3, 2}};
    for (size_t i = 0; i < 2; ++i) {
        const Bytes& answer = told[2 * i];
        ASSERT_EQ(Type(answer), 10042);
        EXPECT_EQ(answer.size(), 24u);
        EXPECT_EQ(Get32(answer, 4), player);
        EXPECT_EQ(
            (std::vector<int32_t>{GetI(answer, 8), GetI(answer, 12), GetI(answer, 16), GetI(answer, 20)}),
            answers[i]);
        EXPECT_EQ(Type(told[2 * i + 1]), 10034);
        EXPECT_EQ(ActiveIds(told[2 * i + 1]), kActive) << "the list is told again as it was";
    }
    EXPECT_EQ(sequence->Skills().Upgrades(), 2);
    for (const auto& step : steps) {
        if (!step.logged.empty()) {
            EXPECT_NE(Log().find(step.logged), std::string::npos) << step.logged;
        }
    }
}

TEST_F(SkillScenarioTest, ARoleFindsItsSkillsAgainAndAKillSetsThePoints) {
    Start({"--roles", "1", "--fight", "60", "--skills", "on"});
    uint32_t player = 0;
    {
        Connection game;
        std::vector<Bytes> entry;
        player = Enter(game, &entry);
        ASSERT_NE(player, 0u);
        // One skill kills the monster: the points become the kill's 3, which pay for node 0.
        Bytes cast = Record(10033, 40);
        Put32(cast, 4, player);
        Put32(cast, 8, 1007);
        Put32(cast, 16, kMonster);
        game.Send(cast);
        game.Send(Upgrade(player, 0, 2, 3));
        std::vector<uint16_t> types;
        for (const Bytes& m : game.Rest()) types.push_back(Type(m));
        EXPECT_EQ(types, (std::vector<uint16_t>{10033, 10039, 10038, 10022, 10026, 10024, 10042, 10034}));
    }
    Connection again;
    std::vector<Bytes> entry;
    ASSERT_NE(Enter(again, &entry), 0u);
    ASSERT_EQ(entry.size(), kEntryMessages);
    EXPECT_EQ(Tree(entry[kSceneMessages + 1]),
              (std::vector<std::vector<int32_t>>{{0, 3, 0, 2}, {1, 0, 0, 2}, {2, 0, 0, 4}}));
    EXPECT_EQ(GetI(entry[kSceneMessages + 3], 208), 2) << "3 less node 0's 1";
}

TEST_F(SkillScenarioTest, WithoutTheOptionNothingChanges) {
    Start({"--roles", "1", "--fight", "500"});
    Connection game;
    const uint32_t player = EnterTheScene(game);
    ASSERT_NE(player, 0u);
    const std::vector<Bytes> entry = game.Next(kSceneMessages + 4);
    ASSERT_EQ(entry.size(), kSceneMessages + 4);
    EXPECT_EQ(ActiveIds(entry[kSceneMessages]), (std::vector<int32_t>{1001, 1002, 1003, 1004, 1005, 1006}));
    game.Send(Upgrade(player, 0, 1, 5));
    EXPECT_TRUE(game.Rest().empty()) << "no foes and no answer";
}

}  // namespace
