// The player's guild over loopback: the scene entry makes the guild and lists its members; the
// guild window's team query, duty changes, removals, proclamations and invitations are answered
// within the player's rights, and those that break their layout, name someone else or exceed
// the rights are faults left unanswered; the chairman dissolves the guild.
#include "peer/guild_scenario.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "peer/scenario_fixture.h"

namespace {

using namespace peertest;

constexpr const char* kHero = "Hero1";

Bytes TeamQuery(uint8_t asker, const std::string& name) {
    Bytes m = Record(10105, 72);
    m[4] = asker;
    PutText(m, 5, name);
    return m;
}
Bytes Duty(const std::string& member, uint8_t duty, const std::string& player = kHero) {
    Bytes m = Record(10126, 70);
    PutText(m, 4, player);
    PutText(m, 37, member);
    m[69] = duty;
    return m;
}
Bytes Removal(uint32_t player, const std::string& member) {
    Bytes m = Record(10127, 40);
    Put32(m, 4, player);
    PutText(m, 8, member);
    return m;
}
Bytes Proclamation(uint32_t player, const std::string& text) {
    Bytes m = Record(10125, 136);
    Put32(m, 4, player);
    PutText(m, 8, text);
    return m;
}
Bytes Dismissal(const std::string& player) {
    Bytes m = Record(10122, 36);
    PutText(m, 4, player);
    return m;
}
Bytes Invitation(uint32_t player, const std::string& invitee, const std::string& guild = "") {
    Bytes m = Record(10121, 104);
    Put32(m, 4, player);
    PutText(m, 8, invitee);
    PutText(m, 40, guild);
    return m;
}

class GuildScenarioTest : public PeerScenarioTest {
protected:
    uint32_t Enter(Connection& game, std::vector<std::string> more = {}) {
        std::vector<std::string> options = {"--roles", "1", "--guild", "on"};
        options.insert(options.end(), more.begin(), more.end());
        Start(options);
        return EnterTheScene(game);
    }
    // The guild's messages and the team answers, in order, once the connection is ended.
    static std::vector<Bytes> GuildMessages(Connection& game) {
        static const std::set<uint16_t> kinds = {10105, 10118, 10119, 10121, 10122, 10125, 10126, 10127};
        std::vector<Bytes> found;
        for (Bytes& m : game.Rest())
            if (kinds.count(Type(m))) found.push_back(m);
        return found;
    }
};

TEST_F(GuildScenarioTest, TheSceneEntryListsTheGuildAndItsRequestsAreAnsweredWithinTheRights) {
    Connection game;
    const uint32_t player = Enter(game);
    game.Send(TeamQuery(2, "Trader"));
    game.Send(Duty("Sleeper", 2));  // promotion of the lowest duty
    game.Send(Duty("Trader", 3));   // demotion
    game.Send(Removal(player, "Bob"));
    game.Send(Proclamation(player, "Meet at dusk"));
    game.Send(Invitation(player, "Stranger", "Smiths"));
    game.Send(Duty("Ann", 6));  // the chair handed over
    const std::vector<Bytes> answers = GuildMessages(game);
    ASSERT_EQ(answers.size(), 9u) << Log();

    // The base information in the client's own layout: name, level, member limit, buildings.
    ASSERT_EQ(Type(answers[0]), 10118);
    ASSERT_EQ(answers[0].size(), 372u);
    EXPECT_EQ(GetText(answers[0], 4, 64), "Smiths");
    EXPECT_EQ(answers[0][204], 2);
    EXPECT_EQ(Get32(answers[0], 216), 50u);
    EXPECT_EQ(Get32(answers[0], 240), 2u);
    EXPECT_EQ(Get32(answers[0], 244), 1u);
    EXPECT_EQ(Get32(answers[0], 248), 2u);
    const Bytes& list = answers[1];
    ASSERT_EQ(Type(list), 10119);
    ASSERT_EQ(list.size(), 976u);
    EXPECT_EQ(Get32(list, 8), 5u);
    EXPECT_EQ(list[972], 1);
    struct Row {
        const char* name;
        int8_t online;
        uint8_t duty;
        uint32_t minutes;
    };
    const Row rows[] = {{kHero, 1, 6, 0},
                        {"Ann", 1, 5, 0},
                        {"Trader", 1, 4, 0},
                        {"Sleeper", -1, 1, 1440},
                        {"Bob", -1, 2, 59}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        const size_t at = 12 + 48 * i;
        EXPECT_EQ(GetText(list, at, 32), rows[i].name);
        EXPECT_EQ(static_cast<int8_t>(list[at + 32]), rows[i].online);
        EXPECT_EQ(list[at + 33], rows[i].duty);
        EXPECT_EQ(Get32(list, at + 36), rows[i].minutes);
    }

    // The team answer goes to the guild window: in no team.
    ASSERT_EQ(Type(answers[2]), 10105);
    EXPECT_EQ(answers[2][4], 2);
    EXPECT_EQ(answers[2][69], 0);
    struct Change {
        const char* name;
        uint8_t duty;
    };
    const Change changes[] = {{"Sleeper", 2}, {"Trader", 3}};
    for (size_t i = 0; i < std::size(changes); ++i) {
        const Bytes& m = answers[3 + i];
        ASSERT_EQ(Type(m), 10126);
        EXPECT_EQ(GetText(m, 37, 32), changes[i].name);
        EXPECT_EQ(m[69], changes[i].duty);
    }
    ASSERT_EQ(Type(answers[5]), 10127);
    EXPECT_EQ(GetText(answers[5], 8, 32), "Bob");
    ASSERT_EQ(Type(answers[6]), 10125);
    EXPECT_EQ(GetText(answers[6], 8, 128), "Meet at dusk");
    // The hand-over: the assistant chairs, the player assists.
    EXPECT_EQ(GetText(answers[7], 37, 32), "Ann");
    EXPECT_EQ(answers[7][69], 6);
    EXPECT_EQ(GetText(answers[8], 37, 32), kHero);
    EXPECT_EQ(answers[8][69], 5);

    const peer::GuildScenario& guild = sequence->Guild();
    EXPECT_EQ(guild.TeamQueries(), 1);
    EXPECT_EQ(guild.DutyChanges(), 3);
    EXPECT_EQ(guild.Removals(), 1);
    EXPECT_EQ(guild.Proclamations(), 1);
    EXPECT_EQ(guild.Invitations(), 1);
    EXPECT_TRUE(guild.Faults().empty()) << Log();
}

TEST_F(GuildScenarioTest, BrokenForeignOrExcessiveRequestsAreFaultsLeftUnanswered) {
    Connection game;
    const uint32_t player = Enter(game);
    Bytes shortDuty = Duty("Ann", 4);
    shortDuty.resize(69);
    shortDuty[0] = 69;
    struct Case {
        Bytes request;
        const char* fault;
    };
    const Case cases[] = {
        {TeamQuery(1, "Trader"), "without the target play"},
        {TeamQuery(2, kHero), "no other member"},
        {TeamQuery(2, "Stranger"), "no other member"},
        {TeamQuery(3, "Trader"), "asker at 4 is 3"},
        {shortDuty, "69 bytes"},
        {Duty("Ann", 4, "Trader"), "not the player"},
        {Duty(kHero, 5), "no other member"},
        {Duty("Stranger", 2), "no other member"},
        {Duty("Sleeper", 0), "exceeds the rights"},  // the lowest duty is not demoted
        {Duty("Ann", 7), "exceeds the rights"},
        {Removal(player + 1, "Bob"), "not the player"},
        {Removal(player, kHero), "no other member"},
        {Proclamation(player + 1, "Hi"), "not the player"},
        {Invitation(player, "Trader"), "nobody outside the guild"},
        {Invitation(player, ""), "nobody outside the guild"},
        {Invitation(player, "Stranger", "Oaks"), "not the guild's"},
        {Dismissal("Trader"), "not the player"},
    };
    for (const Case& c : cases) game.Send(c.request);
    // The chair handed over, the player assists: a second hand-over, a promotion to the own duty
    // and the removal of the new chairman exceed the rights.
    game.Send(Duty("Ann", 6));
    game.Send(Duty("Trader", 6));
    game.Send(Duty("Bob", 3));
    game.Send(Duty("Trader", 5));
    game.Send(Removal(player, "Ann"));
    game.Send(Dismissal(kHero));
    const std::vector<Bytes> answers = GuildMessages(game);
    // The greeting, the hand-over's two duties and Bob's promotion.
    ASSERT_EQ(answers.size(), 5u) << Log();
    EXPECT_EQ(GetText(answers[4], 37, 32), "Bob");

    const std::vector<std::string> faults = sequence->Guild().Faults();
    ASSERT_EQ(faults.size(), std::size(cases) + 4) << Log();
    size_t at = 0;
    for (const Case& c : cases) {
        EXPECT_NE(faults[at].find(c.fault), std::string::npos) << faults[at];
        ++at;
    }
    for (; at + 1 < faults.size(); ++at)
        EXPECT_NE(faults[at].find("rights"), std::string::npos) << faults[at];
    EXPECT_NE(faults.back().find("dissolution by duty 5"), std::string::npos) << faults.back();
}

// Before the guild: the player's label as chairman, and after the base information the
// player's offerings by altar. The chairman's dissolution is answered by the dissolution.
TEST_F(GuildScenarioTest, TheLabelAndTheAltarsComeWithTheGuildAndTheChairmanDissolvesIt) {
    Connection game;
    Enter(game);
    game.Send(Dismissal(kHero));
    std::vector<Bytes> label, altars, dissolution;
    for (Bytes& m : game.Rest()) {
        if (Type(m) == 10164) label.push_back(m);
        if (Type(m) == 10129) altars.push_back(m);
        if (Type(m) == 10122) dissolution.push_back(m);
    }
    ASSERT_EQ(label.size(), 1u) << Log();
    EXPECT_EQ(GetText(label[0], 8, 64), "Smiths");
    EXPECT_EQ(label[0][74], 6);
    ASSERT_EQ(altars.size(), 1u) << Log();
    ASSERT_EQ(altars[0].size(), 24u);
    EXPECT_EQ(Get32(altars[0], 4), 2u);
    EXPECT_EQ(Get32(altars[0], 8), 1u);
    EXPECT_EQ(Get32(altars[0], 12), 30u);
    ASSERT_EQ(dissolution.size(), 1u) << Log();
    EXPECT_EQ(GetText(dissolution[0], 4, 32), kHero);
    EXPECT_EQ(sequence->Guild().Dismissals(), 1);
    EXPECT_TRUE(sequence->Guild().Faults().empty()) << Log();
}

TEST_F(GuildScenarioTest, WithTheStatusPlayTheTargetWindowsQueriesGoToIt) {
    Connection game;
    Enter(game, {"--status", "on"});
    game.Send(TeamQuery(1, "Trader"));
    game.Send(TeamQuery(2, "Trader"));
    std::vector<Bytes> answers;
    for (Bytes& m : game.Rest())
        if (Type(m) == 10105) answers.push_back(m);
    ASSERT_EQ(answers.size(), 2u) << Log();
    EXPECT_EQ(answers[0][4], 1);
    EXPECT_EQ(answers[1][4], 2);
    EXPECT_EQ(sequence->StatusPlay().TeamQueries(), 1);
    EXPECT_EQ(sequence->Guild().TeamQueries(), 1);
    EXPECT_TRUE(sequence->Guild().Faults().empty()) << Log();
    EXPECT_TRUE(sequence->StatusPlay().Faults().empty()) << Log();
}

}  // namespace
