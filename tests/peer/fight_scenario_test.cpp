// The fight scenario over loopback: the opening after the scene entry, the answers to attacks
// and skills in their order and at their offsets, the monster's death at its scripted HP, the
// echo test's check, and requests that break their layout logged and left unanswered.
#include "peer/fight_scenario.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "peer/combat_messages.h"
#include "peer/peer_settings.h"
#include "peer/scenario_fixture.h"

namespace {

using namespace peertest;

// These tests drive a scripted fight from the client's side: a fixture brings one player into the
// scene, hand-built requests go out over the connection, and the answers are compared as short
// text lines or as bare lists of types. Requests are sent in a batch and the answers collected
// afterwards, so a request that gets no answer shows up as a gap in the expected sequence. The
// fight's counters and the log, read once the answers are in, tell which requests were accepted
// and why others were not. The scene's messages and the opening must be taken off the connection
// first, or they would mix with the answers.
constexpr uint32_t kMonster = 10001;
// Where the monster's patrol ends: it started 4 units off the player on both axes.
constexpr float kMonsterX = 5.0f, kMonsterZ = 4.0f;
// The messages between the scene entry and the opening: the scene's two objects, the step naming
// the player and the monster's patrol.
constexpr size_t kSceneMessages = 7;

// Signed, because the fight uses negative values: -1 is the damage of a miss and the absent second
// id of a death, and a heal reports its amount as -30.
int32_t GetI(const Bytes& m, size_t offset) { return static_cast<int32_t>(Get32(m, offset)); }
// Copies the float's four bytes without regard to alignment. Nothing checks the offset, so offset
// + 4 must lie within the message.
void PutF(Bytes& m, size_t offset, float v) { std::memcpy(m.data() + offset, &v, 4); }

// The request has the same type and length as the answer. Bytes 24 to 31, where the answer carries
// damage, practice and hit kind, must stay zero here, as must the layout of an acceptable request;
// the layout test breaks that on purpose.
Bytes Attack(uint32_t attacker, uint32_t target) {
    Bytes m = Record(10021, 32);
    Put32(m, 4, attacker);
    PutF(m, 8, 1.0f);
    PutF(m, 16, 2.0f);
    Put32(m, 20, target);
    return m;
}
// A target of -1 aims at the ground, with the point given by x and z. The bytes at 12 to 15, which
// include the stage, and at 20 to 23 are left as the record has them, since a request with either
// range nonzero is refused.
Bytes Skill(uint32_t caster, int32_t skill, int32_t target, float x, float z) {
    Bytes m = Record(10033, 40);
    Put32(m, 4, caster);
    Put32(m, 8, static_cast<uint32_t>(skill));
    Put32(m, 16, static_cast<uint32_t>(target));
    PutF(m, 32, x);
    PutF(m, 36, z);
    return m;
}
Bytes Interrupt(uint32_t caster) {
    Bytes m = Record(10138, 8);
    Put32(m, 4, caster);
    return m;
}

// One line a message: its type and the fields the fight reads, from their offsets.
std::string Describe(const Bytes& m) {
    // A line starts with the type and the length in brackets, then the fields separated by spaces,
    // such as "10026 (8) 120". The length is part of each comparison, so a message that grows or
    // shrinks fails even when its fields agree. A type without a case below gives just these two
    // parts.
    std::string line = std::to_string(Type(m)) + " (" + std::to_string(m.size()) + ")";
    auto add = [&](int32_t v) { line += " " + std::to_string(v); };
    switch (Type(m)) {
        case 10021:  // attacker, target, damage, practice, hit kind
            add(GetI(m, 4)), add(GetI(m, 20)), add(GetI(m, 24)), add(m[28]), add(m[29]);
            break;
        // The lines follow the meaning and not the offsets: the second id lies at 12, right after
        // the first, but is printed after the first credit's points at 88.
        case 10022:  // the dead, the first credit (id, experience, skill experience, points),
                     // the second id, killer, prestige
            add(GetI(m, 4)), add(GetI(m, 8)), add(GetI(m, 48)), add(GetI(m, 68)), add(GetI(m, 88));
            add(GetI(m, 12)), add(GetI(m, 108)), add(GetI(m, 112));
            break;
        case 10024:  // the monster, count, then id and count of each item
            add(GetI(m, 4)), add(GetI(m, 8));
            // Items are 40 bytes each after a 12-byte head, with the count in a single byte at 30
            // of the item. Two items make 12 + 2 * 40 = 92 bytes. The bound keeps a cut-off last
            // item from being read past the end.
            for (size_t at = 12; at + 40 <= m.size(); at += 40) add(GetI(m, at)), add(m[at + 30]);
            break;
        case 10026:
        case 10138:
            add(GetI(m, 4));
            break;
        case 10033:  // caster, skill, stage, target
            add(GetI(m, 4)), add(GetI(m, 8)), add(m[12]), add(GetI(m, 16));
            break;
        case 10038:  // caster, target, hit kind, pool, amount
            add(GetI(m, 4)), add(GetI(m, 8)), add(m[12]), add(m[14]), add(GetI(m, 16));
            break;
        case 10039:  // caster, target, skill
            add(GetI(m, 4)), add(GetI(m, 8)), add(GetI(m, 12));
            break;
        case 10040:  // caster, count, then target and amount of each entry
            add(GetI(m, 4)), add(GetI(m, 8));
            // The entries start at the odd offset 17 and take 12 bytes each, so one target makes a
            // message of 29 bytes. The amount sits at 8 within the entry.
            for (size_t at = 17; at + 12 <= m.size(); at += 12) add(GetI(m, at)), add(GetI(m, at + 8));
            break;
    }
    return line;
}

// Keeps the order of the messages, so comparing the result with a list of lines checks order,
// number and content at once.
std::vector<std::string> Describe(const std::vector<Bytes>& messages) {
    std::vector<std::string> lines;
    for (const Bytes& m : messages) lines.push_back(Describe(m));
    return lines;
}

// Adds the entry into the fight to the shared peer fixture. The tests that look at answers start
// from EnterTheFight; the one that checks the opening enters by itself, because the helper
// consumes those messages.
class FightScenarioTest : public PeerScenarioTest {
protected:
    // Into the scene with the monster at `hp`; past the scene's messages and the opening.
    uint32_t EnterTheFight(Connection& game, const std::string& hp) {
        Start({"--roles", "1", "--fight", hp});
        const uint32_t player = EnterTheScene(game);
        // The four extra messages are the opening. A fatal assertion returns without a value and
        // would not compile in a function that returns the player's id, so a shortfall is recorded
        // here and the callers check the id themselves.
        EXPECT_EQ(game.Next(kSceneMessages + 4).size(), kSceneMessages + 4);
        return player;
    }
};

TEST_F(FightScenarioTest, TheOpeningTellsThePlayersSkillsStatesAndDataAfterTheScene) {
    Start({"--roles", "1", "--fight", "150"});
    Connection game;
    const uint32_t player = EnterTheScene(game);
    ASSERT_NE(player, 0u);
    // The eleven messages are read in one go: the monster's entry is at 0, and the opening takes 7
    // to 10 in the order active skills, passive skills, states, data. The size is asserted before
    // any of them is indexed.
    const std::vector<Bytes> scene = game.Next(kSceneMessages + 4);
    ASSERT_EQ(scene.size(), kSceneMessages + 4);
    // The monster enters with the script's HP (max HP at 240, HP at 244).
    EXPECT_EQ(Get32(scene[0], 12), 18u);
    EXPECT_EQ(Get32(scene[0], 240), 150u);
    EXPECT_EQ(Get32(scene[0], 244), 150u);

    const Bytes& active = scene[kSceneMessages];
    ASSERT_EQ(Type(active), 10034);
    // A 12-byte head and 8 bytes for each of six skills, 60 in all. Skill i has its id at 12 + 8 *
    // i and its readiness at 16 + 8 * i, so the last one, 1006, is at 52.
    EXPECT_EQ(active.size(), 12u + 8 * 6);
    EXPECT_EQ(Get32(active, 4), player);
    EXPECT_EQ(Get16(active, 8), 6);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(GetI(active, 12 + 8 * i), 1001 + static_cast<int32_t>(i));
        EXPECT_EQ(Get16(active, 16 + 8 * i), 0) << "every skill is ready";
    }
    const Bytes& passive = scene[kSceneMessages + 1];
    ASSERT_EQ(Type(passive), 10035);
    // The length must agree with the count at 8 before the entries are walked: the loop below
    // steps by 12 and relies on the size to end on a whole entry. Five passives make 12 + 12 * 5 =
    // 72 bytes.
    ASSERT_EQ(passive.size(), 12u + 12 * Get16(passive, 8));
    EXPECT_EQ(Get32(passive, 4), player);
    std::vector<int32_t> passives;
    for (size_t at = 12; at < passive.size(); at += 12) passives.push_back(GetI(passive, at));
    EXPECT_EQ(passives, (std::vector<int32_t>{0, 1, 3, 7, 15}));
    // Skill 3 is the third entry, which starts at 12 + 2 * 12 = 36; its practice is 8 further on,
    // at 44.
    EXPECT_EQ(GetI(passive, 12 + 2 * 12 + 8), 35) << "skill 3's practice";

    const Bytes& status = scene[kSceneMessages + 2];
    ASSERT_EQ(Type(status), 10134);
    EXPECT_EQ(status.size(), 280u);
    EXPECT_EQ(Get32(status, 4), player);
    EXPECT_EQ(Get32(status, 8), 1u);
    EXPECT_EQ(GetI(status, 12), 0);
    EXPECT_EQ(Get16(status, 92), 60);
    EXPECT_EQ(GetF(status, 216), 0.0f) << "the player may walk";

    const Bytes& data = scene[kSceneMessages + 3];
    ASSERT_EQ(Type(data), 10133);
    EXPECT_EQ(data.size(), 212u);
    EXPECT_EQ(Get32(data, 4), player);
    EXPECT_EQ(GetText(data, 8, 32), "Hero1");
    EXPECT_EQ(Get16(data, 42), 1) << "the map";
    EXPECT_EQ(GetI(data, 96), 100) << "HP";
    EXPECT_EQ(GetI(data, 124), 100) << "max HP";
    EXPECT_EQ(GetI(data, 208), 5) << "skill points";
}

// With 100 HP the script's blows of 45, a miss and 70 bring the monster down on the third attack.
// The last blow is reported whole, 70 and not the 55 left, and the monster does not strike back
// after it. The death is followed by the experience message and then by the drops.
TEST_F(FightScenarioTest, AttacksAreAnsweredInTurnAndTheMonsterDiesAtItsHpWithItsDrops) {
    Connection game;
    const uint32_t player = EnterTheFight(game, "100");
    ASSERT_NE(player, 0u);
    const std::string p = std::to_string(player);
    // A hit, the monster's back; a miss and its back; 70 more: 115 of 100, the monster dies and
    // credits the player. Attacks on a dead monster, by another or at another go unanswered.
    for (int i = 0; i < 4; ++i) game.Send(Attack(player, kMonster));
    // Neither of these two may be answered: the first names an attacker who is not the player, the
    // second a target other than the monster.
    game.Send(Attack(player + 1, kMonster));
    game.Send(Attack(player, 5001));
    EXPECT_EQ(Describe(game.Rest()),
              (std::vector<std::string>{
                  "10021 (32) " + p + " 10001 45 0 0", "10021 (32) 10001 " + p + " 6 0 0",
                  "10021 (32) " + p + " 10001 -1 2 2", "10021 (32) 10001 " + p + " 6 0 0",
                  "10021 (32) " + p + " 10001 70 1 1", "10022 (116) 10001 " + p + " 120 40 3 -1 " + p + " 0",
                  "10026 (8) 120", "10024 (92) 10001 2 1001 1 4001 3"}));
    // Six attacks were sent; the one at the dead monster and the two with a foreign attacker or
    // target are not counted.
    EXPECT_EQ(sequence->Fight().Attacks(), 3);
    EXPECT_EQ(sequence->Fight().Deaths(), 1);
    EXPECT_NE(Log().find("fight: attack at the dead monster 10001; ignored"), std::string::npos);
}

// Each case enters a fight of its own with 500 HP, far above the 60 a cast does here, so no death
// messages mix with the answers. In the expected lines P stands for the player's id, which is
// known only after the entry.
TEST_F(FightScenarioTest, SkillsAreEchoedPerformedAndTheirDamageReported) {
    struct Case {
        const char* what;
        int32_t skill;
        int32_t target;  // 0: the player itself
        float x, z;
        std::vector<std::string> after;  // the answers after the echo and the perform
    };
    // The two ground casts bracket the reach of skill 1004. The first point is 5.9 units from the
    // monster along x and hits it; the second is 6.1 units away along z and brings no damage
    // message at all, not one with a count of zero. Both rest on the monster standing where its
    // patrol ends.
    const Case cases[] = {
        {"at the monster",
         1001,
         static_cast<int32_t>(kMonster),
         kMonsterX,
         kMonsterZ,
         {"10038 (20) P 10001 0 0 60"}},
        {"a heal on the caster", 1005, 0, 0, 0, {"10038 (20) P P 0 0 -30"}},
        {"at the ground beside the monster",
         1004,
         -1,
         kMonsterX + 5.9f,
         kMonsterZ,
         {"10040 (29) P 1 10001 60"}},
        {"at the ground away from the monster", 1004, -1, kMonsterX, kMonsterZ - 6.1f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Connection game;
        const uint32_t player = EnterTheFight(game, "500");
        ASSERT_NE(player, 0u);
        const int32_t target = c.target == 0 ? static_cast<int32_t>(player) : c.target;
        const Bytes request = Skill(player, c.skill, target, c.x, c.z);
        game.Send(request);
        std::vector<Bytes> told = game.Rest();
        // The echo and the perform are indexed below, and the remaining answers are taken from
        // begin() + 2, which needs at least two elements.
        ASSERT_GE(told.size(), 2u);
        // The whole message is compared byte for byte, so the caster, skill, target and point must
        // all come back unchanged.
        EXPECT_EQ(told[0], request) << "the cast is echoed as it came";
        EXPECT_EQ(Describe(told[1]), "10039 (24) " + std::to_string(player) + " " + std::to_string(target) +
                                         " " + std::to_string(c.skill));
        EXPECT_EQ(GetF(told[1], 16), c.x);
        EXPECT_EQ(GetF(told[1], 20), c.z);
        std::vector<std::string> after = Describe(std::vector<Bytes>(told.begin() + 2, told.end()));
        std::vector<std::string> expected;
        for (std::string line : c.after) {
            // Replaces every P, as the heal names the player both as caster and as target. The
            // loop ends because an id put in consists of digits and brings no new P.
            for (size_t at; (at = line.find('P')) != std::string::npos;)
                line.replace(at, 1, std::to_string(player));
            expected.push_back(line);
        }
        EXPECT_EQ(after, expected);
    }
}

// Skills and attacks draw on the same HP: 60 from skill 1001 and 45 from the first attack make 105
// of 100, though neither would be enough alone. The order matters, since the last cast has to meet
// a monster that is already dead.
TEST_F(FightScenarioTest, SkillsCountTowardTheDeathAndStoppedCastsAreToldBack) {
    Connection game;
    const uint32_t player = EnterTheFight(game, "100");
    ASSERT_NE(player, 0u);
    game.Send(Skill(player, 1999, static_cast<int32_t>(kMonster), 0, 0));  // not learnt
    game.Send(Skill(player, 1001, 5001, 0, 0));                            // at the NPC
    // Sent under another id, so it must stay unanswered; the player's own interrupt, next, gives
    // the single 10138 at the head of the answers.
    game.Send(Interrupt(player + 1));
    game.Send(Interrupt(player));
    game.Send(Skill(player, 1001, static_cast<int32_t>(kMonster), 0, 0));
    game.Send(Attack(player, kMonster));
    game.Send(Skill(player, 1002, static_cast<int32_t>(kMonster), 0, 0));
    std::vector<uint16_t> types;
    for (const Bytes& m : game.Rest()) types.push_back(Type(m));
    // One 10021 alone shows that the killing attack is not struck back. The unlearnt skill, the
    // cast at the NPC and the cast at the dead monster leave no trace here.
    EXPECT_EQ(types, (std::vector<uint16_t>{10138, 10033, 10039, 10038, 10021, 10022, 10026, 10024}));
    EXPECT_EQ(sequence->Fight().Skills(), 1);
    EXPECT_EQ(sequence->Fight().Interrupts(), 1);
}

// Every request but the last breaks one rule of its layout. The good attack at the end proves that
// the connection still serves the player after the bad ones.
TEST_F(FightScenarioTest, RequestsThatBreakTheirLayoutAreLoggedAndNotAnswered) {
    Connection game;
    const uint32_t player = EnterTheFight(game, "500");
    ASSERT_NE(player, 0u);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Drops the last byte and lowers the length in byte 0 to match, so the message is well framed
    // but one byte short for its type: 31 instead of 32 for an attack.
    auto cut = [](Bytes m) {
        m.pop_back();
        m[0] = static_cast<uint8_t>(m.size());
        return m;
    };
    // Takes the message by value, so the caller's copy stays intact, and changes a single byte.
    // The positions used below fall at the start, inside or at the end of the ranges that must be
    // zero.
    auto with = [](Bytes m, size_t at, uint8_t v) {
        m[at] = v;
        return m;
    };
    Bytes attackAtNan = Attack(player, kMonster);
    PutF(attackAtNan, 12, nan);
    Bytes skillFromInfinity = Skill(player, 1001, static_cast<int32_t>(kMonster), 0, 0);
    // Infinity is refused with the same words as NaN, so the check covers any coordinate that is
    // not finite in these two ways.
    PutF(skillFromInfinity, 28, std::numeric_limits<float>::infinity());
    const struct {
        Bytes request;
        const char* logged;
    } cases[] = {
        {cut(Attack(player, kMonster)), "MSG_ATTACK: 31 bytes"},
        {with(Attack(player, kMonster), 31, 1), "MSG_ATTACK: bytes 24 to 31 are not zero"},
        {attackAtNan, "MSG_ATTACK: the coordinate at 12 is not a number"},
        {cut(Skill(player, 1001, static_cast<int32_t>(kMonster), 0, 0)), "MSG_SKILL: 39 bytes"},
        {with(Skill(player, 1001, static_cast<int32_t>(kMonster), 0, 0), 12, 1),
         "MSG_SKILL: bytes 12 to 15 are not zero"},
        {with(Skill(player, 1001, static_cast<int32_t>(kMonster), 0, 0), 22, 1),
         "MSG_SKILL: bytes 20 to 23 are not zero"},
        {skillFromInfinity, "MSG_SKILL: the coordinate at 28 is not a number"},
        {cut(Interrupt(player)), "MSG_SKILL_INTERRUPT: 7 bytes"},
        {cut(peer::EchoAnswer(peer::EchoTest(1), "Hero1", 1)), "MSG_TEST: 71 bytes"},
    };
    for (const auto& c : cases) game.Send(c.request);
    game.Send(Attack(player, kMonster));
    std::vector<uint16_t> types;
    for (const Bytes& m : game.Rest()) types.push_back(Type(m));
    // Two messages of the same type: the player's attack and the monster's back.
    EXPECT_EQ(types, (std::vector<uint16_t>{10021, 10021})) << "only the good attack is answered";
    for (const auto& c : cases)
        EXPECT_NE(Log().find(std::string("bad request: ") + c.logged), std::string::npos) << c.logged;
    EXPECT_EQ(sequence->Fight().Skills(), 0);
    EXPECT_EQ(sequence->Fight().Interrupts(), 0);
}

// An echo holds the test's bytes at 4 to 35, the role's name in 32 bytes from 36, and the role id.
// One right answer and five that each differ in one respect are sent; the faults are kept in the
// order of arrival, which the indexes below rely on.
TEST_F(FightScenarioTest, TheEchoTestMustKeepItsBytesAndNameThePlayersRole) {
    Connection game;
    const uint32_t player = EnterTheFight(game, "500");
    ASSERT_NE(player, 0u);
    const Bytes test = peer::EchoTest(7);
    const Bytes answer = peer::EchoAnswer(test, "Hero1", 1);
    Bytes changedPattern = answer;
    // Flips one bit in the last byte of the pattern, so a comparison that stopped one byte early
    // would miss it.
    changedPattern[35] ^= 1;
    Bytes unterminated = answer;
    // Fills all 32 bytes of the name, leaving no room for a terminator.
    std::memset(unterminated.data() + 36, 'H', 32);
    Bytes padded = answer;
    // The name takes 36 to 40 and its terminator 41, so 60 lies in the padding, which has to be
    // zero up to the end of the field.
    padded[60] = test[60];  // the test's byte left behind the name
    game.Send(answer);
    for (const Bytes& wrong : {changedPattern, unterminated, padded, peer::EchoAnswer(test, "Hero2", 1),
                               peer::EchoAnswer(test, "Hero1", 2)})
        game.Send(wrong);
    EXPECT_TRUE(game.Rest().empty()) << "an echo is not answered";
    EXPECT_EQ(sequence->Fight().EchoesMatched(), 1);
    const std::vector<std::string> faults = sequence->Fight().EchoFaults();
    ASSERT_EQ(faults.size(), 5u);
    EXPECT_EQ(faults[0], "bytes 4 to 35 are not those of test 7");
    EXPECT_EQ(faults[1], "name is not terminated inside its 32 bytes");
    EXPECT_EQ(faults[2], "name is not zero-padded after its text");
    EXPECT_NE(faults[3].find("names 'Hero2' with role id 1 instead of 'Hero1' with 1"), std::string::npos);
    EXPECT_NE(faults[4].find("names 'Hero1' with role id 2"), std::string::npos);
}

// Works on the settings directly and needs no connection. The values cover both ends of the range
// and the first number beyond each, a sign, a leading space, trailing text and an empty value.
TEST(FightOptionTest, TheMonstersHpIsAWholeNumberFromOneToAMillionAndOffEndsTheFight) {
    const struct {
        const char* value;
        bool accepted;
        int32_t hp;  // 0: no fight
    } cases[] = {{"1", true, 1},   {"1000000", true, 1000000}, {"off", true, 0},
                 {"0", false, 0},  {"1000001", false, 0},      {"-5", false, 0},
                 {" 5", false, 0}, {"5x", false, 0},           {"", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        peer::PeerSettings settings;
        // Filled beforehand so that "off" has a fight to remove; with the field empty from the
        // start, that case would pass even if the option did nothing.
        settings.fight = peer::FightScript{};
        std::string error;
        EXPECT_EQ(peer::ApplyScenarioOption("fight", c.value, &settings, &error), c.accepted) << error;
        // For a refused value just the refusal is checked; what the settings hold afterwards is
        // left open, and the hp in those rows is not used.
        if (!c.accepted) continue;
        EXPECT_EQ(settings.fight ? settings.fight->monsterHp : 0, c.hp);
    }
}

}  // namespace
