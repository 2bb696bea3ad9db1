// The status play over loopback: the titles, the identified title and the objects scenario's
// player's data after the scene entry; the team query answered three ways in turn, the details
// request with the header alone, a title change with the id asked for; requests that break
// their layout or name the wrong player, a title not owned and a revive without a death are
// logged as faults and left unanswered.
#include "peer/status_scenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peer/object_messages.h"
#include "peer/scenario_fixture.h"

namespace {

using namespace peertest;

Bytes TeamQuery(const std::string& name) {
    Bytes m = Record(10105, 72);
    m[4] = 1;
    PutText(m, 5, name);
    return m;
}
Bytes Details(uint32_t player, const std::string& name) {
    Bytes m = Record(10157, 72);
    Put32(m, 4, player);
    PutText(m, 8, name);
    return m;
}
Bytes TitleChange(int32_t id) {
    Bytes m = Record(10163, 8);
    Put32(m, 4, static_cast<uint32_t>(id));
    return m;
}
Bytes Revive(uint32_t player) {
    Bytes m = Record(10023, 12);
    Put32(m, 4, player);
    Put32(m, 8, 2);
    return m;
}
Bytes Trade(uint32_t player, uint32_t other) {
    Bytes m = Record(10087, 148);
    Put32(m, 4, player);
    Put32(m, 8, other);
    Put32(m, 12, 1);
    Put32(m, 16, 1);
    PutText(m, 20, "Hero1");
    PutText(m, 84, "Trader");
    return m;
}

class StatusScenarioTest : public PeerScenarioTest {
protected:
    // Into the scene with the objects and the status play; the messages up to the target's data.
    std::vector<Bytes> EnterWithStatus(Connection& game, uint32_t* player) {
        Start({"--roles", "1", "--status", "on", "--objects", "wolf,wolf,npc_smith"});
        *player = EnterTheScene(game);
        return NextUpTo(game, 10133);
    }
};

TEST_F(StatusScenarioTest, TheSceneEntryTellsTheTitlesAndTheOtherPlayersData) {
    Connection game;
    uint32_t player = 0;
    const std::vector<Bytes> scene = EnterWithStatus(game, &player);
    ASSERT_GE(scene.size(), 3u);
    const Bytes& titles = scene[scene.size() - 3];
    ASSERT_EQ(Type(titles), 10161);
    const auto owned = peer::StatusScenario::Titles();
    ASSERT_EQ(titles.size(), 12 + 12 * owned.size());
    EXPECT_EQ(Get32(titles, 4), 0u) << "none worn";
    EXPECT_EQ(Get32(titles, 8), owned.size());
    // Title 2: type 0, limited (kind 2), 1500 minutes.
    EXPECT_EQ(Get32(titles, 24), 2u);
    EXPECT_EQ(titles[28], 0);
    EXPECT_EQ(titles[29], 2);
    EXPECT_EQ(Get32(titles, 32), 1500u);

    const Bytes& identified = scene[scene.size() - 2];
    ASSERT_EQ(Type(identified), 10162);
    EXPECT_EQ(Get32(identified, 4), 2u);

    const Bytes& data = scene.back();
    ASSERT_EQ(data.size(), 212u);
    EXPECT_EQ(Get32(data, 4), peer::kScenarioPlayerId);
    EXPECT_EQ(GetText(data, 8, 32), "Trader");
    EXPECT_EQ(Get32(data, 96), 80u);
    EXPECT_EQ(Get32(data, 124), 100u);
}

TEST_F(StatusScenarioTest, QueriesAreAnsweredAndFaultsLeftUnanswered) {
    Connection game;
    uint32_t player = 0;
    ASSERT_FALSE(EnterWithStatus(game, &player).empty());

    // Bad ones first: none of them is answered, so the first answer read is the first query's.
    game.Send(TeamQuery("Nobody"));
    game.Send(TitleChange(9));
    game.Send(Revive(player));
    game.Send(Trade(player, player));
    game.Send(Details(player + 1, "Trader"));

    for (int round = 0; round < 4; ++round) game.Send(TeamQuery("Trader"));
    const std::vector<Bytes> answers = game.Next(4);
    ASSERT_EQ(answers.size(), 4u);
    const uint8_t expected[4][2] = {{0, 0}, {1, 1}, {1, 0}, {0, 0}};
    for (size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(Type(answers[i]), 10105);
        ASSERT_EQ(answers[i].size(), 72u);
        EXPECT_EQ(answers[i][4], 1);
        EXPECT_EQ(answers[i][69], expected[i][0]);
        EXPECT_EQ(answers[i][70], expected[i][1]);
    }

    game.Send(Details(player, "Trader"));
    const auto header = game.Next();
    ASSERT_TRUE(header);
    EXPECT_EQ(*header, Record(10157, 4));

    for (int32_t id : {2, 0}) {
        game.Send(TitleChange(id));
        const auto answer = game.Next();
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, TitleChange(id));
    }
    game.Send(Trade(player, peer::kScenarioPlayerId));
    EXPECT_TRUE(game.Rest().empty());

    peer::StatusScenario& play = sequence->StatusPlay();
    EXPECT_EQ(play.TeamQueries(), 4);
    EXPECT_EQ(play.DetailRequests(), 1);
    EXPECT_EQ(play.TitleChanges(), 2);
    EXPECT_EQ(play.Trades(), 1);
    EXPECT_EQ(play.Revives(), 0);
    const std::vector<std::string> faults = play.Faults();
    ASSERT_EQ(faults.size(), 5u) << Log();
    EXPECT_NE(faults[0].find("'Nobody'"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("title 9 is not owned"), std::string::npos) << faults[1];
    EXPECT_NE(faults[2].find("without a death"), std::string::npos) << faults[2];
    EXPECT_NE(faults[3].find("oneself"), std::string::npos) << faults[3];
    EXPECT_NE(faults[4].find("MSG_TARGETINFO"), std::string::npos) << faults[4];
}

TEST_F(StatusScenarioTest, OneReviveIsOwedPerDeath) {
    Connection game;
    uint32_t player = 0;
    ASSERT_FALSE(EnterWithStatus(game, &player).empty());
    peer::StatusScenario& play = sequence->StatusPlay();
    const Bytes death = play.Killed(player, peer::kScenarioMonsterId);
    EXPECT_EQ(Type(death), 10022);
    EXPECT_EQ(Get32(death, 4), player);
    game.Send(Revive(player));
    game.Send(Revive(player));
    EXPECT_TRUE(game.Rest().empty());
    EXPECT_EQ(play.Revives(), 1);
    ASSERT_EQ(play.Faults().size(), 1u);
    EXPECT_NE(play.Faults()[0].find("without a death"), std::string::npos);
}

}  // namespace
