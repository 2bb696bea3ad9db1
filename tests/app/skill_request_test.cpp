// The main player's attack step and skill request: each check in its order with its notice,
// and the requests as the server reads them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/input_fixture.h"
#include "app/main_module.h"
#include "effects/spell_manager.h"
#include "platform/win/clock.h"
#include "state/scene_registry.h"
#include "windows/notice_feed_fixture.h"
#include "windows/social/special_msg_ui.h"
#include "world/combat.h"
#include "world/combat_fixture.h"
#include "world/monster.h"
#include "world/player.h"
#include "world/player_skills.h"

namespace {

using combattest::Section;

constexpr int32_t kBolt = 2001;       // at an enemy or a monster, range 10, MP 10, kind 1
constexpr int32_t kQuake = 2002;      // at a ground point, range 15
constexpr int32_t kSlash = 2003;      // kind 0, no action for the bare hand
constexpr int32_t kArrow = 2004;      // needs a bow (weapon kind 6)
constexpr int32_t kHeal = 2005;       // at the caster only
constexpr int32_t kForgotten = 2006;  // in the table, never learnt

// Builds one section of the skill table, with every value as text. Range and Distance get the same
// number. Only the first action can be chosen: a 0 there leaves the bare hand without one while
// the other two stay usable. An EquipRequest of -1 asks for no weapon.
std::string Skill(int32_t id, const char* target, const char* kind, const char* equip, const char* action,
                  const char* mp = "10", const char* range = "10") {
    return Section(std::to_string(id), {{"Name", "Skill"},
                                        {"MP", mp},
                                        {"Range", range},
                                        {"Distance", range},
                                        {"Target", target},
                                        {"Kind", kind},
                                        {"Action1", action},
                                        {"Action2", "attack"},
                                        {"Action3", "attack"},
                                        {"Intonate", "-1"},
                                        {"TrackType", "1"},
                                        {"CtrlType", "3"},
                                        {"EquipRequest", equip}});
}

class SkillRequestTest : public inputtest::InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        // The clock is replaced before the monster and the players are made, so all times in a
        // test come from the fixture's clock and move only when it is told to.
        platform::SetClockSource(&clock);
        clock.Set(1000000);
        data = std::make_unique<combattest::CombatData>(
            dir_.path(),
            Skill(kBolt, "12", "1", "-1", "attack") + Skill(kQuake, "16", "1", "-1", "attack", "10", "15") +
                Skill(kSlash, "12", "0", "-1", "0") + Skill(kArrow, "12", "1", "6", "attack") +
                Skill(kHeal, "1", "2", "-1", "attack") + Skill(kForgotten, "12", "1", "-1", "attack"));
        // kForgotten is left out on purpose: it is in the table but not flagged as learnt, so its
        // refusal cannot come from a missing entry.
        for (int32_t id : {kBolt, kQuake, kSlash, kArrow, kHeal}) ActiveSkillFlags()[id] = 1;
        worldtest::MakeNoticeFeed();
        worldtest::ShowOnlyNoticeKind(PERSONAL_MSG_OTHER);
        wolf = CreateMonster("wolf", module(), 10001, 5.0f, 0.0f);
        ASSERT_NE(wolf, nullptr);
        enemy = NewPlayer(2);
        friendPlayer = NewPlayer(3);
    }
    void TearDown() override {
        worldtest::DropNoticeFeed();
        data.reset();
        // The source points at a member of this fixture, so it must be taken back before the
        // fixture is destroyed.
        platform::SetClockSource(nullptr);
        InputTest::TearDown();
    }

    // Every row starts here: a standing level-40 player of faction 1 at the origin with MP to
    // spare and nothing pending, more than a second after the last request.
    void Baseline() {
        // Five seconds from wherever the clock stands puts the last request well outside its
        // one-second wait. The messages sent and the notices are emptied too, so a row sees only
        // its own.
        clock.Advance(5000);
        net.sent.clear();
        worldtest::DropNoticeFeed();
        worldtest::MakeNoticeFeed();
        worldtest::ShowOnlyNoticeKind(PERSONAL_MSG_OTHER);
        main->kind = OBJECT_PLAYER;
        main->state = STATE_STAND;
        main->faction = 1;
        main->level = 40;
        main->maxMp = main->mp = 100;
        main->SetPosition(0.0f, 0.0f);
        main->stall.open = 0;
        main->kindZeroCoolDown = main->otherKindsCoolDown = 0.0f;
        main->pendingGroundSkill = 0;
        main->pendingGroundSkillId = -1;
        wolf->state = STATE_STAND;
        // The wolf stands 5 away, the enemy 8 and the friend about 4.2, all within range 10.
        // Distance thus plays no part unless a row moves someone.
        wolf->SetPosition(5.0f, 0.0f);
        enemy->faction = 2;
        enemy->level = 40;
        enemy->state = STATE_STAND;
        enemy->SetPosition(0.0f, 8.0f);
        friendPlayer->faction = 1;
        friendPlayer->SetPosition(3.0f, 3.0f);
    }

    // The one notice shown, or empty; only the other kind shows.
    std::string Notice() {
        const std::vector<std::wstring> notices = worldtest::NoticeLines();
        if (notices.empty()) return {};
        // An ASSERT cannot be used in a function that returns a value, so a surplus notice is
        // reported here and the last one is still returned.
        EXPECT_EQ(notices.size(), 1u);
        return std::string(notices.back().begin(), notices.back().end());
    }

    platform::ManualClock clock;
    std::unique_ptr<combattest::CombatData> data;
    CMonster* wolf = nullptr;
    CPlayer* enemy = nullptr;
    CPlayer* friendPlayer = nullptr;
};

// Copies the bytes instead of casting the pointer, since an offset need not suit the alignment of
// T. Nothing checks the bounds: the message must hold at least offset plus the size of T.
template <class T>
T At(const std::vector<unsigned char>& bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

TEST_F(SkillRequestTest, EachRefusalComesInItsOrderWithItsNotice) {
    // kQuake reaches 15, so 14 passes and 15.5 does not. No radius is added for a point: with the
    // 2.5 that the wolf's rows allow, 15.5 would still be in reach.
    const v3d::Vector3 near(0.0f, 0.0f, 14.0f);
    const v3d::Vector3 far(0.0f, 0.0f, 15.5f);
    // The setup runs on top of the baseline, and the target is fetched after it.
    struct Row {
        const char* name;
        std::function<void()> setup;
        int32_t skill;
        std::function<CGameObject*()> target;
        const v3d::Vector3* point;
        // 0 is refused, 1 is sent and 2 is out of range.
        int32_t result;
        const char* notice;
    };
    CGameObject* none = nullptr;
    // Several rows stand on a limit. Exactly 1000 after the last request is still refused, so the
    // wait must be exceeded. Levels 31 and 30 are refused both ways round while 31 and 31 pass, so
    // both players must be above 30. With range 10 the wolf is reached at 12.5 but not at 12.6,
    // which leaves 2.5 for its radius.
    const Row rows[] = {
        // Every row but the first also breaks the rules of the rows after it: its check comes first.
        {"stall open", [&] { main->stall.open = 1, main->mp = 0; }, kBolt, [&] { return wolf; }, nullptr, 0,
         "Skill12"},
        {"within a second of the last request",
         [&] { SpellManager::Instance()->MarkTick(), clock.Advance(1000), main->state = STATE_CAST; }, kBolt,
         [&] { return wolf; }, nullptr, 0, "Skill06"},
        {"kind 0 waits for its common cool-down", [&] { main->kindZeroCoolDown = 0.5f, main->mp = 0; },
         kSlash, [&] { return wolf; }, nullptr, 0, "Skill07"},
        {"kinds 1 and 2 wait for the other", [&] { main->otherKindsCoolDown = 0.5f, main->mp = 0; }, kHeal,
         [&] { return none; }, nullptr, 0, "Skill07"},
        {"the other timer leaves kind 0 alone", [&] { main->otherKindsCoolDown = 0.5f, main->mp = 0; },
         kSlash, [&] { return wolf; }, nullptr, 0, "Skill04"},
        {"a skill never learnt", [&] { main->state = STATE_CAST; }, kForgotten, [&] { return wolf; }, nullptr,
         0, "Skill08"},
        {"casting", [&] { main->state = STATE_CAST, main->mp = 0; }, kBolt, [&] { return wolf; }, nullptr, 0,
         "Skill01"},
        {"MP short of the cost", [&] { main->mp = 9; }, kArrow, [&] { return wolf; }, nullptr, 0, "Skill04"},
        {"MP just the cost", [&] { main->mp = 10; }, kBolt, [&] { return wolf; }, nullptr, 1, ""},
        {"no bow for the arrow", [] {}, kArrow, [&] { return none; }, nullptr, 0, "Skill05"},
        {"no target", [] {}, kBolt, [&] { return none; }, nullptr, 0, "Skill00"},
        {"a dead target", [&] { wolf->state = STATE_DEAD; }, kBolt, [&] { return wolf; }, nullptr, 0,
         "Skill00"},
        {"level 31 at a level-30 enemy", [&] { main->level = 31, enemy->level = 30; }, kBolt,
         [&] { return enemy; }, nullptr, 0, "AttackError01"},
        {"level 30 at a level-31 enemy", [&] { main->level = 30, enemy->level = 31; }, kBolt,
         [&] { return enemy; }, nullptr, 0, "AttackError01"},
        {"level 31 at a level-31 enemy", [&] { main->level = 31, enemy->level = 31; }, kBolt,
         [&] { return enemy; }, nullptr, 1, ""},
        {"exactly range plus radius away", [&] { wolf->SetPosition(0.0f, 12.5f); }, kBolt,
         [&] { return wolf; }, nullptr, 1, ""},
        {"beyond range plus radius", [&] { wolf->SetPosition(0.0f, 12.6f); }, kBolt, [&] { return wolf; },
         nullptr, 2, "Skill02"},
        {"a ground skill without its point", [] {}, kQuake, [&] { return none; }, nullptr, 0, ""},
        {"a ground point beyond range", [] {}, kQuake, [&] { return none; }, &far, 2, "Skill02"},
        {"a ground point within range", [] {}, kQuake, [&] { return none; }, &near, 1, ""},
        {"an enemy skill at a friend", [] {}, kBolt, [&] { return friendPlayer; }, nullptr, 0, "Skill03"},
        {"kind 0 with no action for the bare hand", [] {}, kSlash, [&] { return wolf; }, nullptr, 0,
         "Skill05"},
        {"a caster skill without a target goes at the caster", [] {}, kHeal, [&] { return none; }, nullptr, 1,
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Baseline();
        row.setup();
        // Read after the setup, since some rows start in another state. Even a request that is
        // sent leaves the state as it was.
        const int32_t stateBefore = main->state;
        EXPECT_EQ(main->UseSkill(row.target(), row.skill, row.point), row.result);
        EXPECT_EQ(Notice(), row.notice);
        EXPECT_EQ(net.sent.size(), row.result == 1 ? 1u : 0u);
        EXPECT_EQ(main->state, stateBefore);
        // A ground skill without a point is refused without a notice but remembered as pending, so
        // that a later call can bring the point. No other row may touch these two fields.
        const bool pending = row.skill == kQuake && row.point == nullptr;
        EXPECT_EQ(main->pendingGroundSkill, pending ? 1 : 0);
        EXPECT_EQ(main->pendingGroundSkillId, pending ? kQuake : -1);
    }
}

TEST_F(SkillRequestTest, ASentRequestNamesCasterSkillTargetAndBothPlaces) {
    Baseline();
    // Moved off the origin so that the caster's coordinates differ from the target's and from
    // zero. The wolf is then about 4 away, still in range.
    main->SetPosition(1.5f, -2.0f);
    ASSERT_EQ(main->UseSkill(wolf, kBolt, nullptr), CGameObject::kSkillSent);
    ASSERT_EQ(net.sent.size(), 1u);
    const std::vector<unsigned char>& bytes = net.sent[0];
    ASSERT_EQ(bytes.size(), 40u);
    // The first field gives the length of the whole message, itself included.
    EXPECT_EQ(At<uint16_t>(bytes, 0), 40);
    EXPECT_EQ(At<uint16_t>(bytes, 2), 10033);
    EXPECT_EQ(At<int32_t>(bytes, 4), 1);
    EXPECT_EQ(At<int32_t>(bytes, 8), kBolt);
    // Bytes 12 to 15 and 20 to 23 carry no value here and must go out as zero, not as leftover
    // memory.
    for (size_t zero : {12u, 13u, 14u, 15u, 20u, 21u, 22u, 23u}) EXPECT_EQ(bytes[zero], 0) << zero;
    EXPECT_EQ(At<int32_t>(bytes, 16), 10001);
    // Both places are sent as x and z without the height: the caster's at 24 and 28, the target's
    // at 32 and 36.
    EXPECT_EQ(At<float>(bytes, 24), 1.5f);
    EXPECT_EQ(At<float>(bytes, 28), -2.0f);
    EXPECT_EQ(At<float>(bytes, 32), 5.0f);
    EXPECT_EQ(At<float>(bytes, 36), 0.0f);

    // The request time is marked: the next one within the second is refused.
    clock.Advance(999);
    EXPECT_EQ(main->UseSkill(wolf, kBolt, nullptr), CGameObject::kSkillRefused);
    EXPECT_EQ(Notice(), "Skill06");

    // A ground skill names no target and the point, and ends the pending request.
    Baseline();
    main->pendingGroundSkill = 1;
    main->pendingGroundSkillId = kQuake;
    const v3d::Vector3 point(-3.0f, 0.0f, 4.0f);
    // The wolf is passed as well, yet the message must carry -1 for the target and take its place
    // from the point. The point is 5 away, well within 15.
    ASSERT_EQ(main->UseSkill(wolf, kQuake, &point), CGameObject::kSkillSent);
    EXPECT_EQ(At<int32_t>(net.sent[0], 16), -1);
    EXPECT_EQ(At<float>(net.sent[0], 32), -3.0f);
    EXPECT_EQ(At<float>(net.sent[0], 36), 4.0f);
    EXPECT_EQ(main->pendingGroundSkill, 0);
    EXPECT_EQ(main->pendingGroundSkillId, -1);
}

TEST_F(SkillRequestTest, OnlyTheMainPlayerRequests) {
    Baseline();
    // Given enough MP so that the refusal cannot be for want of it. It also comes without a
    // notice, unlike the main player's refusals for a reason.
    enemy->mp = enemy->maxMp = 100;
    EXPECT_EQ(enemy->UseSkill(wolf, kBolt, nullptr), CGameObject::kSkillRefused);
    EXPECT_TRUE(net.sent.empty());
    EXPECT_EQ(Notice(), "");
}

TEST_F(SkillRequestTest, TheAttackStepRefusesWhatMayNotBeAttacked) {
    struct Row {
        const char* name;
        std::function<void()> setup;
        std::function<CGameObject*()> target;
    };
    CGameObject* none = nullptr;
    const Row rows[] = {
        {"no target", [] {}, [&] { return none; }},
        {"a dead attacker", [&] { main->state = STATE_DEAD; }, [&] { return wolf; }},
        {"a dead target", [&] { wolf->state = STATE_DEAD; }, [&] { return wolf; }},
        {"itself", [] {}, [&] { return main; }},
        {"its own faction", [] {}, [&] { return friendPlayer; }},
        {"casting", [&] { main->state = STATE_CAST; }, [&] { return wolf; }},
        {"already attacking", [&] { main->state = STATE_ATTACK; }, [&] { return wolf; }},
        {"the attack lock", [&] { main->attackLock = 1.0f; }, [&] { return wolf; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Baseline();
        // The baseline does not reset the lock, so it is cleared here; a row's lock would
        // otherwise carry over to the row after it.
        main->attackLock = 0.0f;
        row.setup();
        const int32_t stateBefore = main->state;
        CGameObject* target = row.target();
        EXPECT_FALSE(MainPlayerAttack(main, target, 5.0f, 0.0f));
        // A refused attack must not send the report of the place either, though that message goes
        // before the attack.
        EXPECT_TRUE(net.sent.empty());
        EXPECT_EQ(main->state, stateBefore);
        EXPECT_EQ(main->hitSoundFlag, 0);
    }
}

TEST_F(SkillRequestTest, TheAttackStepReportsThePlaceThenSendsTheAttack) {
    for (int32_t from : {STATE_STAND, STATE_MOVE, STATE_SETOUT}) {
        SCOPED_TRACE(from);
        Baseline();
        main->hitSoundFlag = 0;
        main->state = from;
        main->SetPosition(1.0f, 2.0f);
        // A different time for each starting state, so the check of lastAttackTime cannot pass on
        // the value of the round before.
        clock.Set(2000000 + static_cast<uint64_t>(from));
        ASSERT_TRUE(MainPlayerAttack(main, wolf, 4.0f, 6.0f));
        EXPECT_EQ(main->state, STATE_ATTACK);
        EXPECT_EQ(main->hitSoundFlag, 1);
        // From (1, 2) to (4, 6) is 3 along x and 4 along z, hence a distance of 5. The heading
        // takes x as the first argument of atan2, so it is measured from the z axis, about 0.64
        // radians here.
        EXPECT_FLOAT_EQ(main->remainingDistance, 5.0f);
        EXPECT_FLOAT_EQ(main->heading, std::atan2(3.0f, 4.0f));
        EXPECT_EQ(main->attackTimerInterval, main->attackInterval);
        EXPECT_EQ(main->lastAttackTime, platform::WinClock());
        ASSERT_EQ(net.sent.size(), 2u);  // the place first
        const std::vector<unsigned char>& bytes = net.sent[1];
        // The attack message holds its length, the attacker's id at 4, the attacker's place as x,
        // y and z from 8 on, and the target's id at 20. Unlike the skill request it includes the
        // height.
        ASSERT_EQ(bytes.size(), 32u);
        EXPECT_EQ(At<uint16_t>(bytes, 0), 32);
        EXPECT_EQ(At<uint16_t>(bytes, 2), 10021);
        EXPECT_EQ(At<int32_t>(bytes, 4), 1);
        EXPECT_EQ(At<float>(bytes, 8), 1.0f);
        EXPECT_EQ(At<float>(bytes, 12), 0.0f);
        EXPECT_EQ(At<float>(bytes, 16), 2.0f);
        EXPECT_EQ(At<int32_t>(bytes, 20), 10001);
    }
    // Another object attacks silently.
    Baseline();
    // False does not mean refused here: the wolf does enter the attack state, but nothing is sent
    // for it.
    EXPECT_FALSE(MainPlayerAttack(wolf, main, 0.0f, 0.0f));
    EXPECT_EQ(wolf->state, STATE_ATTACK);
    EXPECT_TRUE(net.sent.empty());
}

// The place a standing player reports is where it stands, not a step toward the foe of the
// attack before: the server measures the next walk's first step from it.
TEST_F(SkillRequestTest, ASecondAttackReportsWhereThePlayerStands) {
    Baseline();
    // A speed above zero makes a wrong step visible: 0.18 toward (4, 6) would report about (1.11,
    // 2.14) instead of (1, 2).
    main->speed = 0.18f;
    main->SetPosition(1.0f, 2.0f);
    ASSERT_TRUE(MainPlayerAttack(main, wolf, 4.0f, 6.0f));
    // The first attack left the player in STATE_ATTACK, in which another attack is refused. Its
    // heading and remaining distance are kept, and those are what could pull the reported place
    // forward.
    main->state = STATE_SETOUT;
    net.sent.clear();
    clock.Advance(5000);
    ASSERT_TRUE(MainPlayerAttack(main, wolf, 4.0f, 6.0f));
    ASSERT_EQ(net.sent.size(), 2u);
    const std::vector<unsigned char>& place = net.sent[0];
    // In this message x stands at 12 and z at 16, four bytes further on for x than in the attack
    // message.
    ASSERT_EQ(At<uint16_t>(place, 2), 10159);
    EXPECT_EQ(At<float>(place, 12), 1.0f);
    EXPECT_EQ(At<float>(place, 16), 2.0f);
}

}  // namespace
