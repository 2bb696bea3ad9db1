/*
 * Feeds messages built by the peer to the skill stage and checks what they do to four objects of a
 * live scene and to the windows that mirror the main player. Most tests call the stage directly
 * through Feed; the first also installs it and goes through the dispatcher. For a message that
 * must change nothing, a snapshot of the objects is compared before and after, and for a dropped
 * one the captured log is searched too. The scene, the windows, the current module and the
 * dispatcher are global, so SetUp and TearDown build and clear them around each test.
 */
#include "peer/skill_messages.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "effects/spell_manager.h"
#include "handlers/skill_handler.h"
#include "handlers/skill_list_cases.h"
#include "peer/object_messages.h"
#include "platform/net/net_packet.h"
#include "protocol/message_dispatcher.h"
#include "protocol/message_table.h"
#include "state/main_module_state.h"
#include "state/module_request.h"
#include "windows/items/mall.h"
#include "windows/skills/skill_view_window_ui.h"
#include "windows/status/level_exp.h"
#include "windows/status/player_states.h"
#include "world/game_object.h"
#include "world/player.h"
#include "world/player_skills.h"

namespace {

constexpr int32_t kMainId = 7;
constexpr int32_t kOtherId = 8;
constexpr int32_t kThirdId = 9;
constexpr int32_t kMonsterId = 10001;
// No object in the scene gets this id; it stands for a caster, target or player the client does
// not know.
constexpr int32_t kUnknownId = 4242;

// What a message may change on one object, compared whole before and after.
struct ObjectValues {
    int32_t hp, mp, maxHp, maxMp, state, money;
    uint8_t level, faction;
    float x, z, speed;
    std::string name;
    std::vector<int32_t> states;
    // A number started over an object sets its ticks, so a message that changes no pool but shows
    // a number still makes the snapshots differ.
    int32_t ticks[CGameObject::kDamageSlots];
    // Floats are compared exactly, since an untouched value keeps its bits. NaN is unequal even to
    // itself, so one that reached x, z or speed would fail the comparison too. The ticks go
    // through memcmp because == on two arrays would compare their addresses.
    bool operator==(const ObjectValues& o) const {
        return hp == o.hp && mp == o.mp && maxHp == o.maxHp && maxMp == o.maxMp && state == o.state &&
               money == o.money && level == o.level && faction == o.faction && x == o.x && z == o.z &&
               speed == o.speed && name == o.name && states == o.states &&
               std::memcmp(ticks, o.ticks, sizeof ticks) == 0;
    }
};

// The initializer fills the struct by position, so a field added to ObjectValues has to be added
// here at the same place, and to operator== as well, or a change to it goes unseen.
ObjectValues ValuesOf(const CGameObject& object) {
    ObjectValues v{object.hp,
                   object.mp,
                   object.maxHp,
                   object.maxMp,
                   object.state,
                   object.money,
                   object.level,
                   object.faction,
                   object.position.x,
                   object.position.z,
                   object.speed,
                   object.name,
                   object.status.stateIds,
                   {}};
    std::memcpy(v.ticks, object.damageTicks, sizeof v.ticks);
    return v;
}

// The main player, two other players and a monster in the game's scene, with the windows the
// skill stage refreshes.
class SkillMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneRegistry& registry = GetMainModuleState().registry;
        // The game data test counts on this position: x 10 and z -4 must survive a message that
        // carries 99 and 77.
        MainPlayer = registry.AddPlayer(kMainId, "Hero", 10.0f, -4.0f, 1);
        other = registry.AddPlayer(kOtherId, "Rival", 12.0f, -4.0f, 1);
        third = registry.AddPlayer(kThirdId, "Friend", 14.0f, -4.0f, 0);
        // The monster is complete, with its kind, id and name, before the registry gets it. The
        // fixture never deletes it; the scene's objects go with ReleaseAll.
        monster = new CGameObject();
        monster->kind = OBJECT_MONSTER;
        monster->SetID(kMonsterId);
        monster->SetName("wolf");
        registry.AddMonster(monster);
        // Every object starts at 300 of 500 HP and 100 of 200 MP, which leaves room for hits and
        // heals alike. The totals expected in the tests count from these numbers.
        for (CGameObject* object : Objects()) {
            object->maxHp = 500;
            object->hp = 300;
            object->maxMp = 200;
            object->mp = 100;
        }
        g_nCurModuleID = MODULE_MAIN;
        // These windows have to exist before a message is fed, because the tests look them up with
        // Find and read from them what the stage passed on.
        CPlayerStates::GetInstance();
        CSkillViewWindowUI::GetInstance();
        CLevelExp::GetInstance();
        CMall::GetInstance();
    }
    // The magic hit test also calls this between its cases, so it must leave the globals ready for
    // another SetUp. MainPlayer is set to null once the registry has released the player it
    // pointed to.
    void TearDown() override {
        GetMainModuleState().registry.ReleaseAll();
        MainPlayer = nullptr;
        g_nCurModuleID = MODULE_NULL;
        CPlayerStates::DestroyInstance();
        CSkillViewWindowUI::DestroyInstance();
        CLevelExp::DestroyInstance();
        CMall::DestroyInstance();
        // Takes out the handler the first test installs, so that it does not stay in the shared
        // dispatcher for later tests.
        GetMessageDispatcher().Clear();
        SpellManager::Release();
    }

    std::vector<CGameObject*> Objects() const { return {MainPlayer, other, third, monster}; }
    // The entries follow the order of Objects(), so two snapshots can be compared as whole
    // vectors.
    std::vector<ObjectValues> Snapshot() const {
        std::vector<ObjectValues> values;
        for (CGameObject* object : Objects()) values.push_back(ValuesOf(*object));
        return values;
    }

    // Offers the message to the skill stage as the pump would; what the stage answered.
    static int Feed(const std::vector<uint8_t>& bytes) {
        NetPacket packet(bytes.data(), static_cast<uint16_t>(bytes.size()));
        return HandleSkillMessage(&packet);
    }
    // Feed with the trace and the log captured.
    static std::string FeedLogged(const std::vector<uint8_t>& bytes) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // A dropped message must still be answered with 1, because it belongs to this stage
        // whether or not it could be used.
        EXPECT_EQ(Feed(bytes), 1);
        std::string out = testing::internal::GetCapturedStdout();
        return out + testing::internal::GetCapturedStderr();
    }
    // The style and value of the newest number shown over an object, or -1 for the style with none.
    static std::pair<int32_t, int32_t> ShownNumber(const CGameObject& object) {
        // A fresh number holds the full kDamageNumberTicks, and the tests run no frame that would
        // count it down. When several are equally fresh, the lowest slot is the one reported.
        for (int slot = 0; slot < CGameObject::kDamageSlots; ++slot)
            if (object.damageTicks[slot] == CGameObject::kDamageNumberTicks)
                return {object.damageStyles[slot], object.damageShown[slot]};
        return {-1, 0};
    }

    CPlayer* other = nullptr;
    CPlayer* third = nullptr;
    CGameObject* monster = nullptr;
};

TEST_F(SkillMessagesTest, TheStageClaimsItsTwentyFourTypesAndNoOther) {
    size_t claimed = 0;
    for (size_t i = 0; i < GetMessageTableSize(); ++i) {
        const MessageInfo& info = GetMessageTable()[i];
        // Types that only the client sends never come in, so no stage has to claim them.
        if (info.direction == MessageDirection::kSent) continue;
        SCOPED_TRACE(info.name);
        // Outside the game, so that no case acts on the zeros.
        g_nCurModuleID = MODULE_LOADING;
        // The table may give a minimum below the header's size, so the zeroed message is at least
        // 4 bytes long. Its type goes in at byte 2, behind the 16-bit size.
        std::vector<uint8_t> bytes = peer::CutTo({}, std::max<uint16_t>(info.minimumSize, 4));
        std::memcpy(&bytes[2], &info.id, 2);
        const int answer = Feed(bytes);
        EXPECT_EQ(answer, info.stage == MessageStage::kSkill ? 1 : 0);
        // The answer is 0 or 1, so the sum is the number of types claimed.
        claimed += answer;
    }
    EXPECT_EQ(claimed, 24u);

    // Installed, it takes the dispatcher's skill stage.
    g_nCurModuleID = MODULE_MAIN;
    InstallSkillHandler();
    const std::vector<uint8_t> damage = peer::MagicDamage(kMainId, {kMonsterId, 1, 0, 40});
    NetPacket packet(damage.data(), static_cast<uint16_t>(damage.size()));
    EXPECT_TRUE(GetMessageDispatcher().Dispatch(&packet));
    // The hit of 40 takes the monster from 300 to 260, which shows that the dispatcher reached the
    // installed stage and not merely that it returned true.
    EXPECT_EQ(monster->hp, 260);
}

// Every type one byte short of its layout is taken, logged and leaves the scene as it was (the
// types read beyond their header; MSG_TARGETINFO's payload is never read).
TEST_F(SkillMessagesTest, MessagesShorterThanTheirLayoutAreDroppedLogged) {
    // The messages are built whole here and cut in the loop, so each is valid apart from the byte
    // it loses.
    const std::vector<std::vector<uint8_t>> messages = {
        peer::Skill({kOtherId, 101, 0, kMonsterId, 12, -4, 20, -4}),
        peer::ActiveSkillInfo(kMainId, {{101, 0}}),
        peer::PassiveSkillInfo(kMainId, {{3, 1, 2, 40}}),
        peer::Effect(kMainId),
        peer::MagicDamage(kMainId, {kMonsterId, 0, 0, 40}),
        peer::MagicPerform(kOtherId, kMonsterId, 101, 0, 0),
        peer::MagicClusterDamage(kMainId, {{kMonsterId, 0, 0, 40}}),
        peer::Learn(kMainId, 3, 1, true),
        peer::SkillUpgrade(kMainId, 101, 2, 5, 9),
        peer::SkillPointUpgrade(kMainId, 12),
        peer::SynGameData({.id = kMainId, .name = "Changed", .hp = 1, .maxHp = 2}),
        peer::Status(kMonsterId, {{5, 10}}, 1.0f),
        peer::SkillInterrupt(kOtherId),
    };
    const auto before = Snapshot();
    for (const std::vector<uint8_t>& message : messages) {
        uint16_t type;
        std::memcpy(&type, &message[2], 2);
        const uint16_t minimum = MinimumMessageSize(type);
        SCOPED_TRACE(type);
        // Makes sure the message reached its minimum before the cut, so that the refusal is due to
        // the missing byte and not to a message built too short.
        ASSERT_GE(message.size(), minimum);
        const std::string log = FeedLogged(peer::CutTo(message, static_cast<uint16_t>(minimum - 1)));
        EXPECT_NE(log.find("is shorter than its"), std::string::npos) << log;
        EXPECT_EQ(Snapshot(), before);
    }
    // The snapshots cover the scene's objects and not the windows, so the state bar and the skill
    // points are checked separately.
    EXPECT_TRUE(CPlayerStates::Find()->GetStates().empty());
    EXPECT_EQ(CSkillViewWindowUI::Find()->GetSkillPoints(), 0);
}

TEST_F(SkillMessagesTest, OutsideTheGameNoCaseChangesAnything) {
    g_nCurModuleID = MODULE_LOADING;
    const auto before = Snapshot();
    for (const std::vector<uint8_t>& message : {
             peer::Skill({kOtherId, 101, 0, kMonsterId, 12, -4, 20, -4}),
             peer::MagicPerform(kOtherId, kMonsterId, 101, 0, 0),
             peer::MagicDamage(kMainId, {kMonsterId, 0, 0, 40}),
             peer::MagicClusterDamage(kMainId, {{kMonsterId, 0, 0, 40}}),
             peer::SkillInterrupt(kOtherId),
             peer::SkillUpgrade(kMainId, 101, 2, 5, 9),
             peer::SkillPointUpgrade(kMainId, 12),
             peer::SynGameData({.id = kMainId, .name = "Changed", .hp = 1, .maxHp = 2}),
             peer::Status(kMainId, {{5, 10}}, 1.0f),
         }) {
        // The stage still claims its messages while the game is loading; it just does not act on
        // them.
        EXPECT_EQ(Feed(message), 1);
        EXPECT_EQ(Snapshot(), before);
    }
    EXPECT_TRUE(CPlayerStates::Find()->GetStates().empty());
    EXPECT_EQ(CSkillViewWindowUI::Find()->GetSkillPoints(), 0);
}

// A hit or heal shows a number over its target and changes its pool only when the main player
// takes part; the server's hit kinds 0 to 2 name the styles, a heal shows as one.
TEST_F(SkillMessagesTest, AMagicHitChangesThePoolAndShowsItsNumber) {
    struct Case {
        const char* name;
        int32_t caster, target;
        // The target inside the hit is a filler; the loop overwrites it with the case's own
        // target.
        peer::MagicHit hit;
        int32_t hp, mp;  // of the target after
        int32_t style;   // of its number, -1 none
    };
    // The third value of a hit picks the pool, 0 for HP and 1 for MP, and the amount is
    // subtracted, so a negative one heals. The result stays between 0 and the maximum: 300 + 900
    // ends at 500. INT_MIN has no positive counterpart in 32 bits, and 300 - INT_MIN is
    // 2147483948, past INT_MAX, yet the pool must still end at 500. An unknown pool such as 7
    // changes neither value but still shows its number.
    const Case cases[] = {
        {"the main player hits", kMainId, kMonsterId, {0, 1, 0, 120}, 180, 100, CGameObject::kDamageNormal},
        {"a first-kind hit", kMainId, kMonsterId, {0, 0, 0, 120}, 180, 100, CGameObject::kDamageCritical},
        {"evaded", kMonsterId, kMainId, {0, 2, 0, 0}, 300, 100, CGameObject::kDamageMiss},
        {"an unknown hit kind", kMainId, kMonsterId, {0, 9, 0, 5}, 295, 100, CGameObject::kDamageNormal},
        {"an MP hit", kMonsterId, kMainId, {0, 1, 1, 30}, 300, 70, CGameObject::kDamageNormal},
        {"a heal of 50 MP", kOtherId, kMainId, {0, 0, 1, -50}, 300, 150, CGameObject::kDamageHealMP},
        {"a heal of HP past the maximum",
         kMainId,
         kOtherId,
         {0, 0, 0, -900},
         500,
         100,
         CGameObject::kDamageHealHP},
        {"the deepest hit the field holds",
         kMainId,
         kMonsterId,
         {0, 1, 0, INT_MAX},
         0,
         100,
         CGameObject::kDamageNormal},
        {"a heal beyond every number",
         kMainId,
         kMonsterId,
         {0, 1, 0, INT_MIN},
         500,
         100,
         CGameObject::kDamageHealHP},
        {"another pool", kMainId, kMonsterId, {0, 1, 7, 40}, 300, 100, CGameObject::kDamageNormal},
        {"between two other players", kOtherId, kThirdId, {0, 1, 0, 40}, 300, 100, -1},
        {"from an unknown caster", kUnknownId, kMainId, {0, 1, 0, 40}, 300, 100, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the scene so that each case starts from 300 HP and 100 MP with no number
        // showing. The framework's own TearDown then cleans up after the last case.
        TearDown();
        SetUp();
        peer::MagicHit hit = c.hit;
        hit.target = c.target;
        EXPECT_EQ(Feed(peer::MagicDamage(c.caster, hit)), 1);
        // The target is looked up by id in the rebuilt scene; the main player and the monster are
        // different objects in each case.
        CGameObject* target = GetMainModuleState().FindObjectByServerId(c.target);
        EXPECT_EQ(target->hp, c.hp);
        EXPECT_EQ(target->mp, c.mp);
        EXPECT_EQ(ShownNumber(*target).first, c.style);
        if (c.style >= 0) {
            // The number is the amount as sent, sign included, and not the change that was
            // applied: the heal of 900 gives -900 although the target gains only 200 HP.
            EXPECT_EQ(ShownNumber(*target).second, hit.amount);
        }
    }
}

TEST_F(SkillMessagesTest, AClusterRunsBackwardsAndStopsAtAnUnknownTarget) {
    // The second entry names nobody: the third is applied, the second ends the message.
    EXPECT_EQ(Feed(peer::MagicClusterDamage(
                  kMainId, {{kOtherId, 1, 0, 10}, {kUnknownId, 1, 0, 10}, {kMonsterId, 1, 0, 25}})),
              1);
    EXPECT_EQ(monster->hp, 275);
    // The run goes from the last entry to the first, so it ends before this target's entry is
    // reached and its 10 is never taken.
    EXPECT_EQ(other->hp, 300);
    EXPECT_EQ(ShownNumber(*monster), std::make_pair(CGameObject::kDamageNormal, 25));

    // Between other objects every pool changes and no number shows; the styles follow the
    // server's second and third hit kinds, any other shows as the first, a heal as one.
    EXPECT_EQ(Feed(peer::MagicClusterDamage(kOtherId, {{kThirdId, 1, 0, 40}, {kMonsterId, 2, 1, 20}})), 1);
    // A single hit between two other players is ignored, but a cluster between others changes the
    // pools: 300 - 40 leaves 260 HP, and the entry for pool 1 takes 20 of the monster's 100 MP.
    EXPECT_EQ(third->hp, 260);
    EXPECT_EQ(monster->mp, 80);
    EXPECT_EQ(ShownNumber(*third).first, -1);
    // All four entries aim at the main player and fill his number slots 0 to 3 in the order they
    // are applied, last entry first.
    EXPECT_EQ(
        Feed(peer::MagicClusterDamage(
            kMonsterId, {{kMainId, 0, 0, 5}, {kMainId, 2, 0, 0}, {kMainId, 6, 0, 5}, {kMainId, 1, 1, -5}})),
        1);
    // Slot 0 therefore holds the MP heal that was sent last, followed by kind 6, kind 2 and kind
    // 0. Kind 6 is unknown and shows as critical here, whereas an unknown kind in a single hit
    // shows as normal.
    int32_t styles[4];
    for (int slot = 0; slot < 4; ++slot) styles[slot] = MainPlayer->damageStyles[slot];
    EXPECT_EQ(std::vector<int32_t>(styles, styles + 4),
              (std::vector<int32_t>{CGameObject::kDamageHealMP, CGameObject::kDamageCritical,
                                    CGameObject::kDamageMiss, CGameObject::kDamageCritical}));
    // The HP entries take 5, 0 and 5 from 300, and the MP entry of -5 adds 5 to 100.
    EXPECT_EQ(MainPlayer->hp, 290);
    EXPECT_EQ(MainPlayer->mp, 105);
}

TEST_F(SkillMessagesTest, AClusterClaimingMoreEntriesThanItCarriesIsDropped) {
    const auto before = Snapshot();
    const std::vector<peer::MagicHit> hits = {{kMonsterId, 1, 0, 10}, {kOtherId, 1, 0, 10}};
    // The claim of 3 is one more than the two entries carried. The other two are negative when
    // read as signed numbers, and multiplied by an entry size in 32 bits they would overflow, so a
    // careless size check could let them pass.
    for (uint32_t claimed : {3u, 0x80000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(claimed);
        const std::string log = FeedLogged(peer::MagicClusterDamage(kMainId, hits, claimed));
        EXPECT_NE(log.find("carries 2; dropped"), std::string::npos) << log;
        EXPECT_EQ(Snapshot(), before);
    }
    // The same count in a message whose last entry lost a byte.
    std::vector<uint8_t> cut = peer::MagicClusterDamage(kMainId, hits);
    // The count still says 2, but with a byte gone only one whole entry fits. Entries are counted
    // whole, and the one that is intact is not applied either.
    cut = peer::CutTo(cut, static_cast<uint16_t>(cut.size() - 1));
    EXPECT_NE(FeedLogged(cut).find("claims 2 entries, carries 1; dropped"), std::string::npos);
    EXPECT_EQ(Snapshot(), before);
}

// Casts play on the caster they name: the cast stage at its target or ground point, the perform
// stage after it; dead or unknown casters play nothing.
TEST_F(SkillMessagesTest, CastsAndPerformsPlayOnTheirCaster) {
    ASSERT_EQ(Feed(peer::Skill({kOtherId, 101, 0, kMonsterId, 12.0f, -4.0f, 0.0f, 0.0f})), 1);
    EXPECT_EQ(other->state, STATE_CAST);
    EXPECT_EQ(other->GetTarget(), monster);
    EXPECT_EQ(other->skillAimPoint.x, monster->GetPosition().x);
    ASSERT_EQ(Feed(peer::MagicPerform(kOtherId, kMonsterId, 101, 0.0f, 0.0f)), 1);
    EXPECT_EQ(other->state, STATE_PERFORM);

    // At the ground: the target id names nobody, the point at 32 and 36 is where it goes.
    ASSERT_EQ(Feed(peer::Skill({kThirdId, 102, 0, -1, 14.0f, -4.0f, 20.0f, 6.0f})), 1);
    EXPECT_EQ(third->state, STATE_CAST);
    EXPECT_EQ(third->skillAimPoint.x, 20.0f);
    // The message gives the ground point as x and z; the height of the aim point stays 0.
    EXPECT_EQ(third->skillAimPoint.y, 0.0f);
    EXPECT_EQ(third->skillAimPoint.z, 6.0f);
    // A perform without a known target faces its ground point.
    ASSERT_EQ(Feed(peer::MagicPerform(kThirdId, kUnknownId, 102, 24.0f, -4.0f)), 1);
    EXPECT_EQ(third->state, STATE_PERFORM);
    // The caster stands at x 14, z -4 and the point is at x 24, z -4, so the direction runs
    // straight along positive x, a quarter turn from heading 0.
    EXPECT_FLOAT_EQ(third->heading, static_cast<float>(M_PI / 2));

    // The server's interruption ends a cast here, without a request of its own.
    ASSERT_EQ(Feed(peer::Skill({kOtherId, 101, 0, kMonsterId, 12.0f, -4.0f, 0.0f, 0.0f})), 1);
    ASSERT_EQ(Feed(peer::SkillInterrupt(kOtherId)), 1);
    EXPECT_EQ(other->state, STATE_STAND);

    other->state = STATE_DEAD;
    // Taken after the state is set by hand, so STATE_DEAD is part of what the messages must leave
    // alone.
    const auto before = Snapshot();
    // The first two messages name the dead caster and the last three an id that nobody has.
    for (const std::vector<uint8_t>& message : {
             peer::Skill({kOtherId, 101, 0, kMonsterId, 12.0f, -4.0f, 0.0f, 0.0f}),
             peer::MagicPerform(kOtherId, kMonsterId, 101, 0.0f, 0.0f),
             peer::Skill({kUnknownId, 101, 0, kMonsterId, 12.0f, -4.0f, 0.0f, 0.0f}),
             peer::MagicPerform(kUnknownId, kMonsterId, 101, 0.0f, 0.0f),
             peer::SkillInterrupt(kUnknownId),
         }) {
        EXPECT_EQ(Feed(message), 1);
        EXPECT_EQ(Snapshot(), before);
    }
}

// A coordinate the world cannot hold drops the whole message, even where a found target would
// have stood in for it.
TEST_F(SkillMessagesTest, CastsWithCoordinatesOffTheWorldAreDropped) {
    const auto before = Snapshot();
    // The cases cover both coordinates of the ground point and of the caster, as NaN, as infinity
    // and as a finite number. NaN compares false with any bound, so a test for too small or too
    // large would not catch it, while -1e9 is an ordinary float refused for its distance alone.
    const struct {
        const char* name;
        std::vector<uint8_t> message;
    } cases[] = {
        {"caster x no number", peer::Skill({kOtherId, 101, 0, kMonsterId, NAN, -4.0f, 0.0f, 0.0f})},
        {"caster z infinite", peer::Skill({kOtherId, 101, 0, kMonsterId, 12.0f, INFINITY, 0.0f, 0.0f})},
        {"ground x no number", peer::Skill({kOtherId, 101, 0, -1, 12.0f, -4.0f, NAN, 0.0f})},
        {"ground z far off", peer::Skill({kOtherId, 101, 0, -1, 12.0f, -4.0f, 0.0f, -1e9f})},
        {"perform, ground x no number", peer::MagicPerform(kOtherId, -1, 101, NAN, 0.0f)},
        {"perform at a target, ground z infinite",
         peer::MagicPerform(kOtherId, kMonsterId, 101, 0.0f, -INFINITY)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string log = FeedLogged(c.message);
        EXPECT_NE(log.find("not a number or off the world; dropped"), std::string::npos) << log;
        EXPECT_EQ(Snapshot(), before);
        // The heading is not in the snapshot, and a perform turns its caster, so it is checked by
        // itself.
        EXPECT_EQ(other->heading, 0.0f);
    }
}

// The skill lists reach the player they name, in game; one claiming more records than it carries
// changes nothing.
TEST_F(SkillMessagesTest, SkillListsReachTheNamedPlayer) {
    ASSERT_EQ(Feed(peer::PassiveSkillInfo(kMainId, {{3, 1, 2, 40}, {300, 1, 1, 1}})), 1);
    // The record with id 300 is left out while the one beside it is kept, so a single bad record
    // does not cost the whole list.
    ASSERT_EQ(MainPlayer->passiveSkills.size(), 1u);
    EXPECT_EQ(MainPlayer->passiveSkills[0]->skillId, 3);
    EXPECT_EQ(MainPlayer->passiveSkills[0]->practice, 40);

    // The message claims 3 records and carries 2. It is refused as a whole: 4 and 5 are not added,
    // and the skill learnt before stays.
    const std::string log = FeedLogged(peer::PassiveSkillInfo(kMainId, {{4, 1, 1, 1}, {5, 1, 1, 1}}, 3));
    EXPECT_NE(log.find("do not fit"), std::string::npos) << log;
    EXPECT_EQ(MainPlayer->passiveSkills.size(), 1u);
    EXPECT_NE(FeedLogged(peer::ActiveSkillInfo(kMainId, {{101, 0}}, 2)).find("do not fit"),
              std::string::npos);
    EXPECT_EQ(LearntSkills().count(101), 0u);

    // This list names a player who is not in the scene, and the next two arrive while the module
    // is MODULE_LOADING. None of them may reach any player or the learnt skills.
    ASSERT_EQ(Feed(peer::PassiveSkillInfo(kUnknownId, {{6, 1, 1, 1}})), 1);
    g_nCurModuleID = MODULE_LOADING;
    ASSERT_EQ(Feed(peer::PassiveSkillInfo(kMainId, {{7, 1, 1, 1}})), 1);
    ASSERT_EQ(Feed(peer::ActiveSkillInfo(kMainId, {{101, 0}})), 1);
    EXPECT_EQ(MainPlayer->passiveSkills.size(), 1u);
    EXPECT_EQ(other->passiveSkills.size(), 0u);
    EXPECT_EQ(LearntSkills().count(101), 0u);
    g_nCurModuleID = MODULE_MAIN;
    // The same message that was ignored during loading takes effect now, so it was the module and
    // not the content that held it back.
    ASSERT_EQ(Feed(peer::ActiveSkillInfo(kMainId, {{101, 0}})), 1);
    EXPECT_EQ(LearntSkills().count(101), 1u);
    // The learnt skills are kept outside the scene and TearDown does not release them, so the test
    // that fills them does it.
    ReleaseSkillTables();
}

TEST_F(SkillMessagesTest, StatesReplaceTheListAndShowOnTheMainPlayersBar) {
    EXPECT_EQ(Feed(peer::Status(kMainId, {{12, 30}, {40, 5}, {7, 600}})), 1);
    // The ids keep the order in which they were sent and are not sorted; the bar below keeps the
    // same order along with each state's second value.
    EXPECT_EQ(MainPlayer->status.stateIds, (std::vector<int32_t>{12, 40, 7}));
    EXPECT_EQ(CPlayerStates::Find()->GetStates(),
              (std::vector<CPlayerStates::StateIcon>{{12, 30}, {40, 5}, {7, 600}}));

    // Another object's states reach its list, never the bar; a count of 0 empties both lists.
    EXPECT_EQ(Feed(peer::Status(kMonsterId, {{3, 9}})), 1);
    EXPECT_EQ(monster->status.stateIds, (std::vector<int32_t>{3}));
    // The monster has one state by now, so a bar still holding three shows that it was not
    // overwritten.
    EXPECT_EQ(CPlayerStates::Find()->GetStates().size(), 3u);
    EXPECT_EQ(Feed(peer::Status(kMainId, {})), 1);
    EXPECT_TRUE(MainPlayer->status.stateIds.empty());
    EXPECT_TRUE(CPlayerStates::Find()->GetStates().empty());
}

TEST_F(SkillMessagesTest, StatusCountsBeyondTwentyAreDropped) {
    // One state is set first, so that a dropped message can be seen to keep the old list rather
    // than empty it.
    ASSERT_EQ(Feed(peer::Status(kMainId, {{12, 30}})), 1);
    const auto before = Snapshot();
    std::vector<peer::ObjectState> twenty(20, peer::ObjectState{5, 1});
    // The message carries twenty states each time and only the claimed count varies. The -1
    // matters because it is below the limit when compared as a signed number and has to be refused
    // as a negative count.
    for (int32_t claimed : {21, -1, INT_MAX}) {
        SCOPED_TRACE(claimed);
        const std::string log = FeedLogged(peer::Status(kMainId, twenty, 1.0f, claimed));
        EXPECT_NE(log.find("states, at most 20 fit; dropped"), std::string::npos) << log;
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(CPlayerStates::Find()->GetStates().size(), 1u);
    }
    // The limit is inclusive: exactly twenty states are accepted and replace the single one.
    ASSERT_EQ(Feed(peer::Status(kMainId, twenty)), 1);
    EXPECT_EQ(MainPlayer->status.stateIds.size(), 20u);
}

// The block's hold value turning to exactly 1 stops the object's walk; staying 1 does not stop
// a later one.
TEST_F(SkillMessagesTest, AStatusThatHoldsTheObjectEndsItsWalk) {
    // Gives the monster one walk segment and the running state, as if it were under way, so that
    // an empty list afterwards means a status stopped it.
    const auto walk = [this] {
        monster->walkSegments.push_back(WalkSegment{});
        monster->state = STATE_RUN;
    };
    walk();
    ASSERT_EQ(Feed(peer::Status(kMonsterId, {{3, 9}}, 0.5f)), 1);
    // A hold value of 0.5 is not a hold, so the segment is still there.
    EXPECT_EQ(monster->walkSegments.size(), 1u);
    ASSERT_EQ(Feed(peer::Status(kMonsterId, {{3, 9}}, 1.0f)), 1);
    EXPECT_TRUE(monster->walkSegments.empty());
    EXPECT_EQ(monster->status.HoldValue(), 1.0f);
    walk();
    ASSERT_EQ(Feed(peer::Status(kMonsterId, {{3, 9}}, 1.0f)), 1);
    // The value was already 1 before this message, so nothing turned to 1 and the new segment
    // stays.
    EXPECT_EQ(monster->walkSegments.size(), 1u);
}

TEST_F(SkillMessagesTest, GameDataKeepsThePositionAndNamesOnlyWhatMayBeNamed) {
    peer::GameData own{.id = kMainId,
                       .name = std::string(40, 'N'),
                       .sex = 1,
                       .mapIndex = 3,
                       .x = 99.0f,
                       .y = 0.0f,
                       .z = 77.0f,
                       .speed = 0.25f,
                       .faction = 2,
                       .experience = 1234,
                       .level = 12,
                       .hp = 400,
                       .mp = 150,
                       .money = 5000,
                       .bijou = 60,
                       .maxHp = 800,
                       .maxMp = 300,
                       .extra = {11, 22},
                       .skillPoints = 17};
    // The message as built here sets no experience for the next level, so the 2000 read from the
    // experience window further down has to come from the player.
    MainPlayer->nextExperience = 2000;
    ASSERT_EQ(Feed(peer::SynGameData(own)), 1);
    // The x of 99 and z of 77 in the message are ignored, and the player stays where SetUp put
    // him.
    EXPECT_EQ(MainPlayer->GetPosition().x, 10.0f);
    EXPECT_EQ(MainPlayer->GetPosition().z, -4.0f);
    // The name sent has 40 characters and is cut to 31.
    EXPECT_EQ(std::string(MainPlayer->name), std::string(31, 'N'));
    EXPECT_EQ(MainPlayer->level, 12);
    EXPECT_EQ(MainPlayer->faction, 2);
    EXPECT_EQ(MainPlayer->mapId, 3);
    EXPECT_EQ(MainPlayer->speed, 0.25f);
    EXPECT_EQ(MainPlayer->hp, 400);
    EXPECT_EQ(MainPlayer->maxHp, 800);
    EXPECT_EQ(MainPlayer->maxMp, 300);
    EXPECT_EQ(MainPlayer->money, 5000);
    EXPECT_EQ(MainPlayer->bijou, 60);
    EXPECT_EQ(MainPlayer->gameDataValues[0], 11);
    EXPECT_EQ(MainPlayer->gameDataValues[1], 22);
    EXPECT_EQ(MainPlayer->skillPoints, 17);
    EXPECT_EQ(CSkillViewWindowUI::Find()->GetSkillPoints(), 17);
    EXPECT_EQ(CLevelExp::Find()->GetExp(), 1234u);
    EXPECT_EQ(CLevelExp::Find()->GetNextExp(), 2000u);
    // The mall shows the bijou of the main player as its balance, so the 60 has to reach that
    // window as well as the player.
    EXPECT_EQ(CMall::Find()->GetBalanceText(), L"60");

    // Another object's: a monster keeps the name it was made with; the two further values are
    // the main player's, its own stay apart.
    ASSERT_EQ(Feed(peer::SynGameData({.id = kMonsterId,
                                      .name = "renamed",
                                      .x = 50.0f,
                                      .level = 9,
                                      .hp = 70,
                                      .maxHp = 90,
                                      .extra = {5, 6},
                                      .skillPoints = 99})),
              1);
    EXPECT_STREQ(monster->name, "wolf");
    EXPECT_EQ(monster->GetPosition().x, 0.0f);
    EXPECT_EQ(monster->level, 9);
    EXPECT_EQ(monster->hp, 70);
    EXPECT_EQ(monster->maxHp, 90);
    // The 5 and 6 from the monster's message go into the main player's second pair, while his own
    // pair keeps the 11 from before. The 99 skill points sent along are not taken, so his 17 stay.
    EXPECT_EQ(MainPlayer->otherGameDataValues[0], 5);
    EXPECT_EQ(MainPlayer->otherGameDataValues[1], 6);
    EXPECT_EQ(MainPlayer->gameDataValues[0], 11);
    EXPECT_EQ(MainPlayer->skillPoints, 17);
    ASSERT_EQ(Feed(peer::SynGameData({.id = kOtherId, .name = "Renamed", .level = 4})), 1);
    // A player does take a new name from the message, unlike the monster above.
    EXPECT_STREQ(other->name, "Renamed");

    // A pace the world cannot hold is not taken; the rest is.
    ASSERT_EQ(Feed(peer::SynGameData({.id = kMainId, .name = "Hero", .speed = NAN, .level = 13})), 1);
    EXPECT_EQ(MainPlayer->speed, 0.25f);
    EXPECT_EQ(MainPlayer->level, 13);
}

TEST_F(SkillMessagesTest, SkillPointsAndLevelsReachThePlayerAndTheWindow) {
    CSkillViewWindowUI* window = CSkillViewWindowUI::Find();
    SkillTree tree;
    tree.positions = {{101, 0}, {102, 1}};
    window->SetTree(tree);
    // Node 101 is added first, so GetEntries().at(0) is 101 and at(1) is 102. The level and cost
    // of an upgrade can show in the window only on a node that has an entry.
    for (int32_t node : {101, 102}) {
        PassiveTreeEntry entry;
        entry.nodeId = node;
        entry.maxLevel = 40;
        window->AddSkill(entry);
    }
    ASSERT_EQ(Feed(peer::SkillUpgrade(kMainId, 101, 3, 40, 9)), 1);
    EXPECT_EQ(MainPlayer->skillPoints, 9);
    EXPECT_EQ(window->GetEntries().at(0).level, 3);
    EXPECT_EQ(window->GetEntries().at(0).cost, 40);
    EXPECT_EQ(window->GetSkillPoints(), 9);

    // Starts from 80 so that the reset to 0 by the next message can be seen; the gain of a skill
    // point uses up the experience gathered for it.
    MainPlayer->skillExperience = 80;
    ASSERT_EQ(Feed(peer::SkillPointUpgrade(kMainId, 10)), 1);
    EXPECT_EQ(MainPlayer->skillPoints, 10);
    EXPECT_EQ(MainPlayer->skillExperience, 0);
    EXPECT_EQ(CSkillViewWindowUI::Find()->GetSkillPoints(), 10);

    // An id nobody has ends the case.
    ASSERT_EQ(Feed(peer::SkillPointUpgrade(kUnknownId, 50)), 1);
    ASSERT_EQ(Feed(peer::SkillUpgrade(kUnknownId, 102, 1, 1, 60)), 1);
    EXPECT_EQ(CSkillViewWindowUI::Find()->GetSkillPoints(), 10);
    // Node 102 has an entry in the window, so it is the unknown player id alone that keeps its
    // level at 0.
    EXPECT_EQ(window->GetEntries().at(1).level, 0);
}

TEST_F(SkillMessagesTest, ALearntLevelIsTracedAndShownNowhere) {
    const auto before = Snapshot();
    const std::string log = FeedLogged(peer::Learn(kMainId, 5, 1, true));
    // The trace must carry both the id and the text that LearnText builds from the same values,
    // since the log is the one place where this message leaves a mark.
    EXPECT_NE(log.find("MSG_LEARN ID=5"), std::string::npos) << log;
    EXPECT_NE(log.find(LearnText(5, 1, true)), std::string::npos) << log;
    EXPECT_EQ(Snapshot(), before);
    // However long the table's text, the notice fits its 32 bytes.
    for (uint8_t kind : {0, 1, 2, 200})
        for (bool learned : {false, true}) EXPECT_LE(LearnText(255, kind, learned).size(), 31u);
}

}  // namespace
