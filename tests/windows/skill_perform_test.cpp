// A skill played on an object: the cast, the perform, a monster's plain action, and the
// interruption of a cast.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "effects/spell_manager.h"
#include "platform/win/clock.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "state/scene_registry.h"
#include "support/effect_file_writer.h"
#include "windows/notice_feed_fixture.h"
#include "windows/social/special_msg_ui.h"
#include "windows/status/intone_ui.h"
#include "world/combat.h"
#include "world/combat_fixture.h"
#include "world/creature_fixture.h"
#include "world/monster.h"
#include "world/player.h"

namespace {

using combattest::Section;

constexpr int32_t kBolt = 3001;     // cast for 0.8 s, then cooling for 3 s
constexpr int32_t kAura = 3002;     // first track type 7: starts no cool-down
constexpr int32_t kCharge = 3003;   // a skill that keeps the combat mode as it is
constexpr int32_t kOwnCast = 3004;  // the cast effect of kCharge

// Builds one magic-table section. The default intonate of -1 names no cast effect, and the cast
// then starts the cool-down of kDefaultCastSkill; another id names the effect used in its place.
std::string Skill(int32_t id, const char* trackType, const char* intonate = "-1",
                  const char* effectTurn = "0") {
    return Section(std::to_string(id), {{"Name", "Skill"},
                                        {"IntonateTime", "0.8"},
                                        {"CoolingTime", "3"},
                                        {"Target", "12"},
                                        {"EffectTurn", effectTurn},
                                        {"Action1", "nomal_die"},
                                        {"Intonate", intonate},
                                        {"TrackType", trackType},
                                        {"CtrlType", "3"}});
}

// 3004 has a cooling time of its own, which lets the first test see that casting kCharge starts
// the cool-down of 3004 and not the default one.
std::string Table() {
    return Skill(kBolt, "1") + Skill(kAura, "7") + Skill(kCharge, "1", "3004", "1") +
           Section("3004", {{"Name", "Glow"}, {"CoolingTime", "6"}, {"CtrlType", "3"}});
}

// Puts the main player and a wolf at (4, 3) in a scene with the test magic table, the cast bar,
// the notice feed and a fake net client. The tests call PerformSkill with a stage, 0 for the cast
// and 1 for the perform, and read the state, the bar and the cool-downs.
class SkillPerformTest : public creaturetest::CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        platform::SetClockSource(&clock);
        clock.Set(500000);
        data = std::make_unique<combattest::CombatData>(dir_.path(), Table());
        g_pNetClient = &net;
        CIntoneUI::GetInstance();
        worldtest::MakeNoticeFeed();
        wolf = CreateMonster("wolf", module(), 10001, 4.0f, 3.0f);
        ASSERT_NE(wolf, nullptr);
        main->kind = OBJECT_PLAYER;
        main->faction = 1;
    }
    // The combat data goes while the clock source is still set, and the source is cleared before
    // the clock member is destroyed.
    void TearDown() override {
        CIntoneUI::DestroyInstance();
        worldtest::DropNoticeFeed();
        g_pNetClient = nullptr;
        data.reset();
        platform::SetClockSource(nullptr);
        CreatureTest::TearDown();
    }
    SpellManager& Spells() { return *SpellManager::Instance(); }

    FakeNetClient net;
    platform::ManualClock clock;
    std::unique_ptr<combattest::CombatData> data;
    CMonster* wolf = nullptr;
};

// Takes three skills through cast and perform. The cast may start the cool-down of its cast effect
// but not the skill's own; that one begins with the perform, except for kAura, which starts none
// at either stage.
TEST_F(SkillPerformTest, TheCastShowsTheBarThenThePerformStartsTheCoolDown) {
    struct Row {
        int32_t skill;
        int32_t castCoolDown;  // the skill whose cool-down the cast starts, 0 none
        bool performCoolDown;
    };
    for (const Row& row :
         {Row{kBolt, kDefaultCastSkill, true}, Row{kAura, 0, false}, Row{kCharge, kOwnCast, true}}) {
        SCOPED_TRACE(row.skill);
        // A fresh manager: no cool-down of the row before.
        data.reset();
        // The old data is reset first because a plain assignment would build the new object before
        // destroying the old one. Each row has its own folder, so no table is written over
        // another.
        data = std::make_unique<combattest::CombatData>(dir_.path() / std::to_string(row.skill), Table());
        // The perform of the row before may have switched the combat mode on and left a state and
        // a target behind.
        module().m_bAutoAttack = false;
        main->state = STATE_STAND;
        main->ClearTarget();

        ASSERT_TRUE(main->PerformSkill(wolf, v3d::Vector3(), 0, row.skill));
        EXPECT_EQ(main->state, STATE_CAST);
        EXPECT_EQ(main->GetTarget(), wolf);
        // The call passes a zero vector, so 4 and 3 must have come from the target's position.
        EXPECT_EQ(main->skillAimPoint.x, 4.0f);
        EXPECT_EQ(main->skillAimPoint.z, 3.0f);
        EXPECT_TRUE(CIntoneUI::Find()->IsCasting());
        EXPECT_FLOAT_EQ(CIntoneUI::Find()->CastTime(), 0.8f);
        EXPECT_EQ(CIntoneUI::Find()->StartTick(), platform::GetTickCount());
        // The exact count shows that nothing else started cooling: one entry for kBolt and
        // kCharge, none for kAura.
        EXPECT_EQ(Spells().GetCoolDowns().Count(), row.castCoolDown != 0 ? 1u : 0u);
        if (row.castCoolDown != 0) {
            EXPECT_FALSE(Spells().IsCoolDownOver(row.castCoolDown));
        }
        EXPECT_TRUE(Spells().IsCoolDownOver(row.skill));

        ASSERT_TRUE(main->PerformSkill(wolf, v3d::Vector3(), 1, row.skill));
        EXPECT_EQ(main->state, STATE_PERFORM);
        EXPECT_EQ(main->selectedSkillId, row.skill);
        EXPECT_FALSE(CIntoneUI::Find()->IsCasting());
        EXPECT_EQ(Spells().IsCoolDownOver(row.skill), !row.performCoolDown);
        // A skill that goes on by turns leaves the combat mode off.
        EXPECT_EQ(module().m_bAutoAttack, row.skill != kCharge);
        if (module().m_bAutoAttack) {
            EXPECT_EQ(module().ringPulse, 2.0f);
        }
    }
}

// Stage 2 changes no state for either player, yet it returns true for the main player and false
// for the other one.
TEST_F(SkillPerformTest, StageTwoAndTheDeadPerformNothing) {
    CPlayer* other = NewPlayer(2);
    EXPECT_TRUE(main->PerformSkill(wolf, v3d::Vector3(), 2, kBolt));
    EXPECT_FALSE(other->PerformSkill(wolf, v3d::Vector3(), 2, kBolt));
    EXPECT_EQ(main->state, STATE_STAND);
    EXPECT_EQ(other->state, STATE_STAND);
    EXPECT_EQ(main->selectedSkillId, -1);

    // Another player remembers the skill's low byte and shows no bar.
    EXPECT_TRUE(other->PerformSkill(wolf, v3d::Vector3(), 0, kBolt));
    // 3001 is 0x0BB9, so the byte kept is 0xB9, or 185; skills 256 apart would look the same here.
    EXPECT_EQ(other->lastPerformedSkill, static_cast<uint8_t>(kBolt));
    EXPECT_EQ(other->state, STATE_CAST);
    EXPECT_FALSE(CIntoneUI::Find()->IsCasting());

    main->state = STATE_DEAD;
    EXPECT_FALSE(main->PerformSkill(wolf, v3d::Vector3(), 0, kBolt));
    EXPECT_EQ(main->state, STATE_DEAD);
}

// The call returns false and the state stays STATE_STAND, but the skill's Action1 animation still
// plays. A false result therefore does not mean that nothing was shown.
TEST_F(SkillPerformTest, AMonsterWithoutStagesPlaysItsActionInALoop) {
    EXPECT_FALSE(wolf->PerformSkill(main, v3d::Vector3(), 1, kBolt));
    EXPECT_EQ(CurrentAnimation(SkeletonOf(wolf)), "nomal_die");
    EXPECT_EQ(wolf->state, STATE_STAND);
}

// With false, the main player's cast goes on and one request is sent; with true, the cast ends at
// once, the bar closes and a notice appears. The request alone must not change the state.
TEST_F(SkillPerformTest, AnInterruptionEndsACastHereOrAsksTheServer) {
    ASSERT_TRUE(main->PerformSkill(wolf, v3d::Vector3(), 0, kBolt));
    main->InterruptCast(false);
    ASSERT_EQ(net.sent.size(), 1u);
    // The whole packet is compared byte by byte, so any change to its layout shows up here.
    const std::vector<unsigned char> expected = {8, 0, 0x9A, 0x27, 1, 0, 0, 0};
    EXPECT_EQ(net.sent[0], expected);
    EXPECT_EQ(main->state, STATE_CAST);

    main->InterruptCast(true);
    EXPECT_EQ(main->state, STATE_STAND);
    EXPECT_FALSE(CIntoneUI::Find()->IsCasting());
    ASSERT_EQ(worldtest::NoticeLines().size(), 1u);
    EXPECT_EQ(worldtest::NoticeLines()[0], L"Skill09");

    // Outside a cast nothing happens, either way.
    main->InterruptCast(true);
    main->InterruptCast(false);
    EXPECT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(worldtest::NoticeLines().size(), 1u);

    // Another object's cast ends silently.
    CPlayer* other = NewPlayer(2);
    other->PerformSkill(wolf, v3d::Vector3(), 0, kBolt);
    other->InterruptCast(true);
    EXPECT_EQ(other->state, STATE_STAND);
    EXPECT_EQ(worldtest::NoticeLines().size(), 1u);
}

}  // namespace

namespace {

// A held effect of one small square, as the status effects use.
std::string GlowEffect() {
    return testsupport::WriteEffectFile(testsupport::SquareEffect("glow", 0xFF40FF40, 1000));
}

class StatusEffectTest : public creaturetest::CreatureTest {};

// Status 1 leads through EffectDisplay to skill 6001, whose effect then runs with the wolf as both
// caster and target. The other statuses each break that chain at a different point.
TEST_F(StatusEffectTest, AStatusShowsTheEffectItsSettingNames) {
    dir_.Write("Effect/glow.rvm", GlowEffect());
    const std::string magic = Section("6001", {{"Name", "Glow"},
                                               {"EffectFile1", "glow.rvm"},
                                               {"TrackType", "7"},
                                               {"TimeOrSpeed", "-1"},
                                               {"CtrlType", "3"}}) +
                              Section("6002", {{"Name", "Plain"}, {"CtrlType", "3"}});
    const std::string status =
        Section("1", {{"EffectDisplay", "6001"}}) + Section("2", {{"EffectDisplay", "6002"}}) +
        Section("3", {{"EffectDisplay", "none"}}) + Section("4", {{"EffectDisplay", "-1"}});
    combattest::CombatData data(dir_.path(), magic, "", status);
    CMonster* wolf = CreateMonster("wolf", module(), 10001, 4.0f, 3.0f);
    ASSERT_NE(wolf, nullptr);

    ShowStatusEffect(wolf, 1);
    // Kept to compare addresses: the failed calls below must leave this same instance in place,
    // not an equal new one.
    SpellInstance* first = wolf->statusSpell;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsRunning());
    EXPECT_EQ(first->caster, wolf);
    EXPECT_EQ(first->target, wolf);

    // A skill without stages, an unreadable id, -1 and a status without a section show nothing
    // and leave the running effect alone.
    for (int32_t id : {2, 3, 4, 99}) {
        SCOPED_TRACE(id);
        ShowStatusEffect(wolf, id);
        EXPECT_EQ(wolf->statusSpell, first);
        EXPECT_TRUE(first->IsRunning());
    }
    // The same status again replaces the running effect.
    ShowStatusEffect(wolf, 1);
    // From here the test reads wolf->statusSpell and no longer first, because the second call has
    // replaced that effect.
    ASSERT_NE(wolf->statusSpell, nullptr);
    EXPECT_TRUE(wolf->statusSpell->IsRunning());
    int running = 0;
    // Adds one for each running spell cast by the wolf. A total of 1 shows that the replaced
    // effect was stopped and does not run on beside the new one.
    SpellManager::Instance()->ForEachRunning(
        [&](const SpellInstance& spell) { running += spell.caster == wolf; });
    EXPECT_EQ(running, 1);
    wolf->StopStatusEffect();
    // Stopping ends the effect but leaves the pointer set, so a non-null statusSpell does not mean
    // that an effect is running.
    EXPECT_FALSE(wolf->statusSpell->IsRunning());
}

}  // namespace
