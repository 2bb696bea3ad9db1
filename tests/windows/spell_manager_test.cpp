/*
 * Runs the spell manager on a clock the tests set by hand, so that pool reuse, cool-downs and
 * stops can be checked to the millisecond. The path is the same wherever a spell is cast: write a
 * magic table, load the skill with GetSkillControlerInfo, call StartSpell, then move time. Spell
 * age follows the clock, while stage progress and cool-down records follow the seconds passed to
 * Update. Later fixtures build on the first one and add a scene registry, because removing or
 * deleting a monster must also stop the spells that point at it.
 */
#include "effects/spell_manager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "effects/effect.h"
#include "effects/spell_fixture.h"
#include "state/scene_registry.h"
#include "windows/skills/auto_fight_ui.h"
#include "windows/skills/new_skill_ui.h"
#include "world/game_object.h"
#include "world/walk_path.h"

namespace {

using spelltest::Section;

// The first clock value that no longer fits a 32-bit tick: at kWrap - 1 the tick is 4294967295, at
// kWrap it is 0. Starting just below it makes later ticks smaller than earlier ones, so only an
// unsigned difference still gives the right age.
constexpr uint64_t kWrap = uint64_t{1} << 32;

// A skill whose one stage stands at the caster for 100 s: its spells run until stopped.
std::string LongSkill(int32_t id, const std::string& target = "0", const std::string& coolingTime = "30",
                      const std::string& property = "0") {
    // TrackType lists one entry per stage and ends with -1, so this skill has a single stage,
    // whose 100 comes from TimeOrSpeed. The defaults give no target flag, a 30 s cooling time and
    // property 0; tests vary only the value they are about.
    return Section(id, {{"CtrlType", "1"},
                        {"EffectFile1", "fx.rvm"},
                        {"TrackType", "1,-1"},
                        {"TimeOrSpeed", "100"},
                        {"Target", target},
                        {"CoolingTime", coolingTime},
                        {"Property", property}});
}

class SpellManagerTest : public spelltest::SpellTest {
protected:
    void SetUp() override {
        SpellTest::SetUp();
        // Comes after the base set-up and before a test writes its table, because the skills name
        // this file as their stage effect.
        WriteEffect("fx.rvm", 1000);
    }
    int RunningCount() {
        int running = 0;
        // Stopped pool members are not visited, so the count tells spells in progress from idle
        // ones kept for reuse.
        Spells().ForEachRunning([&running](SpellInstance&) { ++running; });
        return running;
    }
    // Starts `count` spells of the skill, the clock moving 1 ms before each.
    std::vector<SpellInstance*> StartMany(int32_t id, CGameObject* caster, int count) {
        std::vector<SpellInstance*> started;
        for (int i = 0; i < count; ++i) {
            // Without this step the spells would share one start tick, and which of them is oldest
            // would be undefined. The first spell starts at the set time plus 1, the second at
            // plus 2, and so on.
            clock.Advance(1);
            started.push_back(Spells().StartSpell(caster, id, caster, v3d::Vector3()));
        }
        return started;
    }
};

// A skill's running spells stop growing at 33: the head plus 32 members. One more start reuses the
// member that has run longest and leaves the head out of the choice.
TEST_F(SpellManagerTest, TheThirtyFourthSpellOfASkillTakesTheOldestPooledMemberNeverTheHead) {
    // The first start stays far from the wrap, the second crosses it during the 33 casts.
    for (uint64_t start : {uint64_t{1000000}, kWrap - 20}) {
        SCOPED_TRACE(start);
        WriteMagicTable(LongSkill(300));
        clock.Set(start);
        CGameObject* caster = NewObject(OBJECT_MONSTER, 0.0f, 0.0f, 20001);
        Spells().GetSkillControlerInfo(300);
        std::vector<SpellInstance*> started = StartMany(300, caster, 33);
        ASSERT_EQ(RunningCount(), 33);
        // Across the wrap the oldest member is not the one with the smallest tick.
        SpellInstance* next = StartMany(300, caster, 1)[0];
        // From kWrap - 20, started[1] begins at kWrap - 18, tick 4294967278, and started[19]
        // begins at tick 0. The 34th cast comes at tick 14, where started[1] is 14 - 4294967278 =
        // 32 ms old modulo 2^32. Picking the smallest tick would take started[19] instead.
        EXPECT_EQ(next, started[1]);
        EXPECT_TRUE(started[0]->IsRunning()) << "the head keeps running";
        EXPECT_EQ(RunningCount(), 33);
        // Each member owns its stages; the head uses the skill's template.
        EXPECT_EQ(started[0]->stages, Spells().GetSkillControlerInfo(300));
        EXPECT_NE(started[2]->stages, started[3]->stages);
    }
}

// Below the 33-spell limit a running member is taken over only when its age exceeds kStaleSpellMs;
// an age equal to it is not enough.
TEST_F(SpellManagerTest, AMemberStartedOverTenMinutesAgoIsTakenAcrossTheTickWrap) {
    WriteMagicTable(LongSkill(300));
    CGameObject* caster = NewObject(OBJECT_MONSTER, 0.0f, 0.0f, 20001);
    clock.Set(kWrap - 100);
    Spells().GetSkillControlerInfo(300);
    std::vector<SpellInstance*> started = StartMany(300, caster, 2);  // the head, then member A
    // A starts at kWrap - 98. This advance plus the 1 ms inside StartMany brings the clock to
    // exactly 600000 ms after that, tick 599902, so the comparison is tested on its boundary and
    // past the wrap. The next StartMany adds the one millisecond that tips it.
    clock.Advance(SpellManager::kStaleSpellMs - 1);
    SpellInstance* young = StartMany(300, caster, 1)[0];  // A is 600000 ms old: a new member
    ASSERT_NE(young, started[1]);
    EXPECT_EQ(StartMany(300, caster, 1)[0], started[1]) << "A is 600001 ms old: taken, though only three run";
    EXPECT_TRUE(young->IsRunning());
    // Three running spells also show that the young one did not take the head. The head was
    // already 600001 ms old at that moment, so age alone does not make it available.
    EXPECT_EQ(RunningCount(), 3);
}

// With flag 1 a hostile player or a monster is replaced by the caster, while a player of the
// caster's faction is kept. With 5 the hostile player is kept too, but the monster still is not.
// With 16 there is no target at all and the spell goes to the ground point.
TEST_F(SpellManagerTest, TargetFlagsRedirectTheSpellToTheCaster) {
    WriteMagicTable(LongSkill(400, "1") + LongSkill(401, "5") + LongSkill(402, "16") + LongSkill(403, "0"));
    CGameObject* caster = NewObject(OBJECT_PLAYER, 1.0f, 2.0f, 1);
    caster->faction = 1;
    CGameObject* enemy = NewObject(OBJECT_PLAYER, 5.0f, 0.0f, 2);
    enemy->faction = 2;
    CGameObject* friendly = NewObject(OBJECT_PLAYER, 6.0f, 0.0f, 3);
    friendly->faction = 1;
    CGameObject* monster = NewObject(OBJECT_MONSTER, 7.0f, 0.0f, 20001);
    const v3d::Vector3 ground(20.0f, 0.0f, 30.0f);
    const struct {
        int32_t skill;
        CGameObject* given;
        CGameObject* target;
        v3d::Vector3 targetPoint;
    } cases[] = {
        {400, enemy, caster, caster->GetPosition()},
        {401, enemy, enemy, enemy->GetPosition()},
        {400, friendly, friendly, friendly->GetPosition()},
        {400, monster, caster, caster->GetPosition()},
        {401, monster, caster, caster->GetPosition()},
        {402, nullptr, nullptr, ground},
        {403, nullptr, caster, v3d::Vector3()},
        {403, monster, monster, v3d::Vector3(7.0f, 0.0f, 0.0f)},
    };
    // The target point follows the target finally chosen, not the one given. The exception is 403
    // without a target: the caster becomes the target, yet the point stays at the origin and not
    // at the caster's (1, 2).
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skill << " at " << (c.given ? c.given->GetID() : -1));
        Spells().GetSkillControlerInfo(c.skill);
        SpellInstance* spell = Spells().StartSpell(caster, c.skill, c.given, ground);
        ASSERT_NE(spell, nullptr);
        EXPECT_EQ(spell->target, c.target);
        EXPECT_EQ(spell->targetPoint.x, c.targetPoint.x);
        EXPECT_EQ(spell->targetPoint.z, c.targetPoint.z);
        EXPECT_EQ(spell->startPoint.x, 1.0f);
        // Skill 400 comes up three times, so a spell left running would make a later case start
        // beside an earlier one.
        Spells().StopSpell(spell);
    }
}

// The code is either seconds or a marker. 999 stands for the table's CoolingTime. From 65536 up,
// that amount is taken off: 66536 gives 1000 s. 66535 is below it and also gives the table's 30 s,
// while 5 is simply 5 s.
TEST_F(SpellManagerTest, ACoolDownLastsItsCodeInSecondsOrTheCoolingTimeFor999) {
    WriteMagicTable(LongSkill(500, "0", "30"));
    const struct {
        int32_t code;
        float seconds;
    } cases[] = {{999, 30.0f}, {66536, 1000.0f}, {66535, 30.0f}, {5, 5.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Spells().StartCoolDown(500, c.code);
        // Stops half a second short, then adds that half: a cool-down counts as over once its time
        // is used up exactly. For 999 that is 29.5 s, then 30 s.
        Spells().UpdateCoolDowns(c.seconds - 0.5f);
        EXPECT_FALSE(Spells().IsCoolDownOver(500));
        Spells().UpdateCoolDowns(0.5f);
        EXPECT_TRUE(Spells().IsCoolDownOver(500));
    }
    // Two cool-downs on one skill, of 10 s and 30 s. After 10.5 s the longer one has 19.5 s left
    // and is the one record remaining; at 30.5 s the skill is free. Here Update does the counting,
    // so it drives the cool-downs as well as the spells.
    Spells().StartCoolDown(500, 10);
    Spells().StartCoolDown(500, 999);
    EXPECT_TRUE(Spells().IsCoolDownOver(501)) << "another skill";
    Spells().Update(10.5f);
    EXPECT_FALSE(Spells().IsCoolDownOver(500)) << "the longer record still runs";
    EXPECT_EQ(Spells().GetCoolDowns().Count(), 1u);
    Spells().Update(20.0f);
    EXPECT_TRUE(Spells().IsCoolDownOver(500));
}

// The lock holds through 1000 ms and opens at 1001. Marked at kWrap - 500, the tick has come round
// to 500 after 1000 ms, and a plain comparison with the much larger mark would give a wrong
// answer.
TEST_F(SpellManagerTest, TheOneSecondLockEndsAfterMoreThanASecondAlsoAcrossTheTickWrap) {
    WriteMagicTable("");
    for (uint64_t mark : {uint64_t{5000}, kWrap - 500}) {
        SCOPED_TRACE(mark);
        clock.Set(mark);
        EXPECT_EQ(Spells().MarkTick(), static_cast<uint32_t>(mark));
        clock.Advance(1000);
        EXPECT_FALSE(Spells().IsSecondElapsed());
        clock.Advance(1);
        EXPECT_TRUE(Spells().IsSecondElapsed());
    }
}

TEST_F(SpellManagerTest, ACoolDownSweepsTheBarSlotsHoldingTheSkillAndTheCommonSecondOnTheOthers) {
    WriteMagicTable(LongSkill(500, "0", "30", "0") + LongSkill(600, "0", "20", "1") + LongSkill(700));
    NewSkillUI* bar = NewSkillUI::GetInstance();
    AutoFightUI* autoFight = AutoFightUI::GetInstance();
    // The same skill may sit in several slots and on both bars, so a cool-down has to reach every
    // match and not stop at the first. Skill 700 stands for the others, which get only the common
    // second.
    bar->slotSkills[0] = bar->slotSkills[3] = 500;
    bar->slotSkills[5] = 700;
    autoFight->slotSkills[8] = 500;
    autoFight->slotSkills[2] = 700;

    Spells().StartCoolDown(500, 999);
    for (auto* icon : {&bar->coolDowns[0], &bar->coolDowns[3], &autoFight->coolDowns[8]}) {
        EXPECT_TRUE(icon->IsSweeping());
        EXPECT_EQ(icon->duration, 30.0f);
        // The sweep cell is worked out in Update from the clock, so it must run before the cell is
        // read.
        icon->Update();
        EXPECT_EQ(icon->SweepCell(), CoolDownIcon::kSweepStart) << "the whole time is still ahead";
    }
    for (auto* icon : {&bar->coolDowns[5], &autoFight->coolDowns[2]}) {
        EXPECT_TRUE(icon->IsSweeping()) << "the common second";
        EXPECT_EQ(icon->duration, 1.0f);
    }
    EXPECT_FALSE(bar->coolDowns[1].IsSweeping()) << "an empty slot";

    // 5 of 20 s left: the sweep starts 15 s in. A skill of property 1 gives no common second.
    clock.Advance(2000);
    bar->coolDowns[5].Update();
    ASSERT_FALSE(bar->coolDowns[5].IsSweeping());
    bar->slotSkills[6] = 600;
    Spells().StartCoolDown(600, 5);
    EXPECT_FALSE(bar->coolDowns[5].IsSweeping());
    // The icon's duration is the skill's full cooling time, not the 5 s sent, which is why the
    // sweep begins part way round.
    EXPECT_EQ(bar->coolDowns[6].duration, 20.0f);
    bar->coolDowns[6].Update();
    EXPECT_NE(bar->coolDowns[6].SweepCell(), CoolDownIcon::kSweepStart);
    EXPECT_EQ(bar->coolDowns[0].duration, 30.0f);
    // Both windows are shared instances, so the slots filled here would otherwise still be filled
    // in a later test.
    NewSkillUI::DestroyInstance();
    AutoFightUI::DestroyInstance();
}

// Leaving a place ends its spells but one: each with every stage a cast action showed ahead of its
// turn, which the stop of its current stage alone would leave standing.
TEST_F(SpellManagerTest, AllSpellsButTheKeptOneStopWithEveryStageTheyShowed) {
    WriteMagicTable(Section(800, {{"CtrlType", "1"},
                                  {"EffectFile1", "fx.rvm"},
                                  {"EffectFile2", "fx.rvm"},
                                  {"TrackType", "1,4,-1"},
                                  {"TimeOrSpeed", "10,-1"},
                                  {"Target", "16"}}) +
                    LongSkill(300));
    CGameObject* monster = NewObject(OBJECT_MONSTER, 0.0f, 0.0f, 20001);
    Spells().GetSkillControlerInfo(800);
    Spells().GetSkillControlerInfo(300);
    // Target 16 lets this spell start with no target, aimed at the ground point, while the other
    // has the monster itself as target. StopAllBut therefore meets both kinds.
    SpellInstance* strike = Spells().StartSpell(monster, 800, nullptr, v3d::Vector3(5.0f, 0.0f, 5.0f));
    SpellInstance* kept = Spells().StartSpell(monster, 300, monster, v3d::Vector3());
    ASSERT_NE(strike, nullptr);
    ASSERT_NE(kept, nullptr);
    ASSERT_TRUE(strike->Stage(1).effect->IsShown()) << "a monster's cast action shows every stage";

    Spells().StopAllBut(kept);
    EXPECT_FALSE(strike->IsRunning());
    EXPECT_FALSE(strike->Stage(0).effect->IsShown());
    EXPECT_FALSE(strike->Stage(1).effect->IsShown());
    EXPECT_TRUE(kept->IsRunning());
    EXPECT_TRUE(kept->Stage(0).effect->IsShown());

    // Null matches no spell, so nothing is kept and the one spared before stops as well.
    Spells().StopAllBut(nullptr);
    EXPECT_EQ(RunningCount(), 0);
    EXPECT_FALSE(kept->Stage(0).effect->IsShown());
}

// A spell stopped part way and cast again starts its first stage afresh: the stopped run's time
// does not cut the new one short.
TEST_F(SpellManagerTest, ASpellCastAgainAfterAStopRunsItsFirstStageWhole) {
    WriteEffect("long.rvm", 100000);
    WriteMagicTable(Section(
        300, {{"CtrlType", "1"}, {"EffectFile1", "long.rvm"}, {"TrackType", "1,-1"}, {"TimeOrSpeed", "10"}}));
    CGameObject* monster = NewObject(OBJECT_MONSTER, 0.0f, 0.0f, 20001);
    Spells().GetSkillControlerInfo(300);
    SpellInstance* first = Spells().StartSpell(monster, 300, monster, v3d::Vector3());
    ASSERT_NE(first, nullptr);
    // Takes the first run to 6 s of its 10. If that time were carried over, the second run would
    // have 4 s left and would end within its own 6 s update.
    Spells().Update(6.0f);
    ASSERT_TRUE(first->IsRunning());
    Spells().StopAllBut(nullptr);

    SpellInstance* again = Spells().StartSpell(monster, 300, monster, v3d::Vector3());
    // Getting the same instance back is what gives the test its meaning: only a reused one can
    // still hold the stopped run's progress.
    ASSERT_EQ(again, first) << "the idle pool head is cast again";
    Spells().Update(6.0f);
    EXPECT_TRUE(again->IsRunning()) << "6 s of a 10-s stage have passed";
    EXPECT_TRUE(again->Stage(0).effect->IsShown());
}

// A line spell from one monster of the registry at another, flying 1 unit a second.
class SpellMidFlightTest : public SpellManagerTest {
protected:
    // Leaves the tests with a bolt in flight: the monsters stand 10 units apart and the bolt flies
    // at 1 unit a second, so after the 1 s update about 9 units remain. A failed ASSERT here makes
    // gtest skip the test body.
    void SetUp() override {
        SpellManagerTest::SetUp();
        WriteMagicTable(Section(800, {{"CtrlType", "1"},
                                      {"EffectFile1", "fx.rvm"},
                                      {"EffectFile2", "fx.rvm"},
                                      {"TrackType", "2,4,-1"},
                                      {"TimeOrSpeed", "1,2"}}));
        caster = AddMonster(20001, 0.0f, 0.0f);
        target = AddMonster(20002, 10.0f, 0.0f);
        Spells().GetSkillControlerInfo(800);
        spell = Spells().StartSpell(caster, 800, target, v3d::Vector3());
        ASSERT_NE(spell, nullptr);
        Spells().Update(1.0f);
        ASSERT_TRUE(spell->IsRunning());
    }
    void TearDown() override {
        // The monsters go before the base fixture is taken down, because releasing them reaches
        // into the spell manager to stop their spells.
        registry.ReleaseAll();
        SpellManagerTest::TearDown();
    }
    CGameObject* AddMonster(int32_t id, float x, float z) {
        auto* monster = new CGameObject();
        monster->kind = OBJECT_MONSTER;
        monster->Create();
        // The id is set before the registry receives the monster, as the tests later remove it by
        // that id. From AddMonster on the registry owns the object.
        monster->SetID(id);
        monster->SetPosition(x, z);
        registry.AddMonster(monster);
        return monster;
    }

    SceneRegistry registry;
    // Both monsters belong to the registry. After ReleaseAll these pointers keep the old addresses
    // and must not be followed.
    CGameObject* caster = nullptr;
    CGameObject* target = nullptr;
    // Lives in the manager's pool, not in the scene, so it can still be read after it stops and
    // after its monsters are gone.
    SpellInstance* spell = nullptr;
};

// RemoveMonster pools the object instead of deleting it, so its address stays valid and may soon
// belong to another monster. A spell that kept the pointer would turn towards the newcomer at
// (-30, 40); the stop has to clear it.
TEST_F(SpellMidFlightTest, ATargetPooledAndHandedOutUnderAnotherIdStopsTheSpellsAimedAtIt) {
    Effect* projectile = spell->CurrentStage().effect.get();
    caster->castSpell = spell;
    registry.RemoveMonster(20002);
    EXPECT_FALSE(spell->IsRunning());
    EXPECT_FALSE(projectile->IsShown());
    EXPECT_EQ(spell->target, nullptr);

    CGameObject* reused = registry.TakePooledMonster();
    // The rest proves nothing unless the very same object comes back.
    ASSERT_EQ(reused, target);
    reused->Reset();
    reused->SetID(20003);
    reused->SetPosition(-30.0f, 40.0f);
    registry.AddMonster(reused);
    for (int frame = 0; frame < 5; ++frame) Spells().Update(1.0f);
    EXPECT_EQ(RunningCount(), 0);
    EXPECT_FALSE(projectile->IsShown());
    EXPECT_EQ(caster->castSpell, spell) << "the caster's own cast goes on being its own";
}

TEST_F(SpellMidFlightTest, ACasterDeletedWithTheSceneStopsItsSpells) {
    caster->castSpell = spell;
    // One spell is held by both monsters, as the caster's cast and as the target's status, so it
    // can be reached from either while they are being deleted.
    target->statusSpell = spell;
    registry.ReleaseAll();
    EXPECT_EQ(RunningCount(), 0);
    // Nothing reads the deleted objects: the sanitizers watch this.
    for (int frame = 0; frame < 3; ++frame) Spells().Update(1.0f);
    EXPECT_EQ(spell->caster, nullptr);
}

// Each way a spell is stopped, at the caster or the target: the stop ends every stage the cast
// showed, and a monster's cast shows the burst at the target while the bolt still flies.
struct StopPath {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture: what they act on comes in as
    // arguments or through a static call.
    void (*stop)(SceneRegistry& registry, CGameObject& caster, SpellInstance& spell);
};

// Found by gtest through the argument's namespace; without it a failure would print the struct as
// raw bytes.
void PrintTo(const StopPath& path, std::ostream* out) { *out << path.name; }

class SpellStopTest : public SpellMidFlightTest, public testing::WithParamInterface<StopPath> {};

TEST_P(SpellStopTest, EndsEveryStageTheCastShowed) {
    ASSERT_TRUE(spell->Stage(1).effect->IsShown()) << "the cast showed the burst ahead";
    GetParam().stop(registry, *caster, *spell);
    EXPECT_FALSE(spell->IsRunning());
    // One more frame after the stop, to catch a stage that a later update would show again.
    Spells().Update(1.0f);
    for (int32_t i = 0; i < spell->StageCount(); ++i) EXPECT_FALSE(spell->Stage(i).effect->IsShown()) << i;
}

INSTANTIATE_TEST_SUITE_P(
    StopPaths, SpellStopTest,
    testing::Values(StopPath{"TheCasterLeavesView", [](SceneRegistry& registry, CGameObject&,
                                                       SpellInstance&) { registry.RemoveMonster(20001); }},
                    StopPath{"TheTargetLeavesView", [](SceneRegistry& registry, CGameObject&,
                                                       SpellInstance&) { registry.RemoveMonster(20002); }},
                    StopPath{"TheSceneIsCleared", [](SceneRegistry& registry, CGameObject&,
                                                     SpellInstance&) { registry.ClearScene(); }},
                    StopPath{"TheCasterIsAnnouncedAgain", [](SceneRegistry&, CGameObject& caster,
                                                             SpellInstance&) { caster.StartAfresh(); }},
                    StopPath{"TheCastIsInterrupted",
                             [](SceneRegistry&, CGameObject& caster, SpellInstance& spell) {
                                 // The fixture starts the spell directly at the manager, so the
                                 // caster has to be given it as its cast before it can interrupt
                                 // it.
                                 caster.castSpell = &spell;
                                 caster.StopCastEffect();
                             }},
                    StopPath{"ThePlaceIsLeft",
                             [](SceneRegistry&, CGameObject&, SpellInstance&) {
                                 // The fixture's Spells() is out of reach here, hence the static
                                 // way to the manager.
                                 SpellManager::Existing()->StopAllBut(nullptr);
                             }}),
    [](const testing::TestParamInfo<StopPath>& info) { return std::string(info.param.name); });

// A step of 0.1 units is enough to end the cast. Unlike the loss of a target, walking also clears
// castSpell on the caster, and the state passes from casting to moving.
TEST_F(SpellMidFlightTest, ACasterThatWalksOffDropsItsCastEffect) {
    caster->castSpell = spell;
    caster->state = STATE_CAST;
    ASSERT_TRUE(WalkBegin(caster, 0.0f, 0.0f, 0.1f, 0.0f, 0));
    EXPECT_FALSE(spell->IsRunning());
    EXPECT_EQ(caster->castSpell, nullptr);
    EXPECT_EQ(caster->state, STATE_MOVE);
}

}  // namespace
