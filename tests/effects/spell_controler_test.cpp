/*
 * Runs spells from small skill tables written by each test and checks how they pass through their
 * stages: where the effect is, which way it faces, whether it is shown and when the stage ends. A
 * test writes its table first, then starts a spell by skill id and advances time through the spell
 * manager, reading the spell instance between steps. One test calls the spell's controller
 * directly instead, to hand it a point of its own. The caster stands at the origin unless a test
 * brings its own, which keeps the expected distances and angles easy to work out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "effects/effect.h"
#include "effects/spell_manager.h"
#include "spell_fixture.h"
#include "world/game_object.h"

namespace {

using spelltest::Section;

constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

// A skill of the controller type whose stages all show the effect fx.rvm, with its lists.
std::string Skill(int32_t id, int ctrlType, const std::string& trackTypes, const std::string& times,
                  const std::vector<std::pair<std::string, std::string>>& more = {}) {
    // A track list ends with -1 and the times run parallel to it without an end mark: "2,4,-1"
    // with "5,0.5" makes two stages, track 2 with the value 5 and track 4 with 0.5. The value is a
    // speed or a duration, depending on the track.
    std::vector<std::pair<std::string, std::string>> keys = {{"CtrlType", std::to_string(ctrlType)},
                                                             {"EffectFile1", "fx.rvm"},
                                                             {"EffectFile2", "fx.rvm"},
                                                             {"EffectFile3", "fx.rvm"},
                                                             {"EffectFile4", "fx.rvm"},
                                                             {"TrackType", trackTypes},
                                                             {"TimeOrSpeed", times}};
    // The extra keys follow the fixed ones. Callers here pass only keys that are not set above,
    // such as Direction or Property.
    keys.insert(keys.end(), more.begin(), more.end());
    return Section(id, keys);
}

// An object that holds a weapon of the given style.
class ArmedObject : public CGameObject {
public:
    explicit ArmedObject(int32_t style) : style_(style) {}
    int32_t GetWeaponStyle() override { return style_; }

private:
    int32_t style_;
};

// Compares component by component, so a quaternion and its negation count as different although
// they are the same rotation. The expected yaw must not be off by a full turn.
void ExpectYaw(const v3d::Quaternion& q, float yaw) {
    const v3d::Quaternion expected(yaw, v3d::Vector3::UNIT_Y);
    EXPECT_NEAR(q.x, expected.x, 1e-5f);
    EXPECT_NEAR(q.y, expected.y, 1e-5f);
    EXPECT_NEAR(q.z, expected.z, 1e-5f);
    EXPECT_NEAR(q.w, expected.w, 1e-5f);
}

// Catches the NaN or infinity that normalising a zero-length direction would produce.
bool Finite(const v3d::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class SpellControlerTest : public spelltest::SpellTest {
protected:
    void SetUp() override {
        SpellTest::SetUp();
        WriteEffect("fx.rvm", 1000);
        // NPCs cast without a cast action: the stages stay as the table made them.
        caster = NewObject(OBJECT_NPC, 0.0f, 0.0f, 1);
    }
    // Asks for the skill's controller info before starting, as every start in these tests does.
    // The result may be null, so callers assert on it before use.
    SpellInstance* Start(int32_t id, CGameObject* target, const v3d::Vector3& point = v3d::Vector3()) {
        Spells().GetSkillControlerInfo(id);
        return Spells().StartSpell(caster, id, target, point);
    }
    // Dereferences the stage's effect unchecked, so the stage, counted from 0, must have one.
    Effect& StageEffect(SpellInstance* spell, int32_t stage) { return *spell->Stage(stage).effect; }

    CGameObject* caster = nullptr;
};

TEST_F(SpellControlerTest, AStraightFlightOfSpeedFiveArrivesTenUnitsAwayInTheSecondSecond) {
    // Speed 5 covers the 10 units in two updates of one second, and the second stage then lasts
    // half a second.
    WriteMagicTable(Skill(900, 1, "2,4,-1", "5,0.5"));
    CGameObject* wolf = NewObject(OBJECT_MONSTER, 10.0f, 0.0f, 20001);
    SpellInstance* spell = Start(900, wolf);
    ASSERT_NE(spell, nullptr);
    Spells().Update(1.0f);
    ASSERT_TRUE(spell->IsRunning());
    EXPECT_EQ(spell->stage, 0);
    EXPECT_FLOAT_EQ(spell->currentPoint.x, 5.0f);
    EXPECT_FLOAT_EQ(StageEffect(spell, 0).position.x, 5.0f);
    ExpectYaw(StageEffect(spell, 0).orientation, kHalfPi);

    Spells().Update(1.0f);
    ASSERT_TRUE(spell->IsRunning());
    EXPECT_EQ(spell->stage, 1) << "one more unit along the way would lead away from the target";
    EXPECT_FALSE(StageEffect(spell, 0).IsShown());
    EXPECT_TRUE(StageEffect(spell, 1).IsShown());
    EXPECT_FLOAT_EQ(StageEffect(spell, 1).position.x, 10.0f);

    // The instance and its effects are still read after the spell has ended, so ending a spell
    // must not free them.
    Spells().Update(1.0f);
    EXPECT_FALSE(spell->IsRunning()) << "the burst's half second has passed";
    EXPECT_FALSE(StageEffect(spell, 1).IsShown());
}

TEST_F(SpellControlerTest, ATimeOfMinusOneEndsAStageOnlyWithItsEffect) {
    // Skill 901 lasts 0.25 s, so with steps of 0.1 s it ends on the third frame, at 0.3 s. Skill
    // 900 has no time of its own, so its end is only bounded, between 0.5 and 2 s.
    WriteMagicTable(Skill(900, 1, "1,-1", "-1") + Skill(901, 1, "1,-1", "0.25"));
    const struct {
        int32_t skill;
        int lastFrameAtLeast;
        int lastFrameAtMost;
    } cases[] = {{900, 5, 20}, {901, 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skill);
        SpellInstance* spell = Start(c.skill, caster);
        ASSERT_NE(spell, nullptr);
        int frames = 0;
        // The cap of 100 frames keeps a spell that never ends from hanging the test; the upper
        // bound below then fails.
        while (spell->IsRunning() && frames < 100) {
            Spells().Update(0.1f);
            ++frames;
        }
        EXPECT_GE(frames, c.lastFrameAtLeast);
        EXPECT_LE(frames, c.lastFrameAtMost);
    }
}

TEST_F(SpellControlerTest, FlightsWithNoWayToGoEndTheirStageAtOnce) {
    // The 100 s of the second stage keep each spell running, so the move from stage 0 to stage 1
    // can be seen after a single short update.
    WriteMagicTable(Skill(900, 1, "2,4,-1", "5,100") + Skill(901, 2, "2,4,-1", "5,100") +
                    Skill(902, 1, "3,4,-1", "5,100") + Skill(903, 2, "3,4,-1", "5,100"));
    CGameObject* near = NewObject(OBJECT_MONSTER, 0.5f, 0.5f, 20001);
    const struct {
        int32_t skill;
        // Aiming at the caster gives a distance of zero. The near target is about 0.71 units away,
        // less than the one unit at which a curved flight counts as arrived.
        CGameObject* target;
    } cases[] = {{900, caster}, {901, caster}, {901, near}, {902, caster}, {903, caster}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skill << " at " << c.target->GetID());
        SpellInstance* spell = Start(c.skill, c.target);
        ASSERT_NE(spell, nullptr);
        Spells().Update(0.1f);
        EXPECT_TRUE(spell->IsRunning());
        EXPECT_EQ(spell->stage, 1);
        EXPECT_TRUE(Finite(spell->currentPoint));
        EXPECT_TRUE(Finite(StageEffect(spell, 0).position));
        // Skill 901 is started twice in this loop, so each spell is stopped before the next case.
        Spells().StopSpell(spell);
    }
}

TEST_F(SpellControlerTest, ACurvedFlightRisesFirstAndReachesItsTarget) {
    WriteMagicTable(Skill(900, 2, "2,4,-1", "5,100"));
    CGameObject* wolf = NewObject(OBJECT_MONSTER, 10.0f, 0.0f, 20001);
    SpellInstance* spell = Start(900, wolf);
    ASSERT_NE(spell, nullptr);
    float highest = 0.0f;
    int frames = 0;
    // At speed 5 a step of 0.02 s covers 0.1 unit, so a straight path of 10 units would need 100
    // steps. The cap of 400 leaves room for the longer curve.
    while (spell->stage == 0 && frames < 400) {
        Spells().Update(0.02f);
        ++frames;
        ASSERT_TRUE(Finite(spell->currentPoint));
        highest = std::max(highest, spell->currentPoint.y);
    }
    EXPECT_EQ(spell->stage, 1);
    EXPECT_GT(highest, 0.5f) << "the flight starts raised by the weights";
    const v3d::Vector3 left = wolf->GetPosition().subtract(spell->currentPoint);
    // This is the squared distance: a limit of 1.2 allows about 1.1 units.
    EXPECT_LT(left.dot(left), 1.0f + 0.2f) << "it arrived within a unit, give or take a step";
}

TEST_F(SpellControlerTest, InPlaceStagesAtAPointTakeTheTargetPointForAYOf9999) {
    WriteMagicTable(Skill(900, 3, "6,-1", "100"));
    CGameObject* wolf = NewObject(OBJECT_MONSTER, 10.0f, 20.0f, 20001);
    SpellInstance* spell = Start(900, wolf);
    ASSERT_NE(spell, nullptr);
    const struct {
        v3d::Vector3 point;
        // The first case expects the spell's own target point, copied here before any update. The
        // second has an ordinary y and expects the given point itself.
        v3d::Vector3 placed;
    } cases[] = {{{1.0f, kNoPointY, 1.0f}, spell->targetPoint}, {{3.0f, 0.0f, 4.0f}, {3.0f, 0.0f, 4.0f}}};
    for (const auto& c : cases) {
        // Goes past the manager because only the controller's own update accepts a point.
        EXPECT_TRUE(spell->controler->Update(0.1f, c.point));
        const v3d::Vector3& placed = StageEffect(spell, 0).position;
        EXPECT_FLOAT_EQ(placed.x, c.placed.x);
        EXPECT_FLOAT_EQ(placed.y, c.placed.y);
        EXPECT_FLOAT_EQ(placed.z, c.placed.z);
    }
    // Shows that the explicit point of the second case did not overwrite the stored target.
    EXPECT_FLOAT_EQ(spell->targetPoint.x, 10.0f);
}

TEST_F(SpellControlerTest, AFixedDirectionTurnsEveryStageTheSameWayWhateverTheFlight) {
    std::string table;
    // Each pair is a controller type and the track of the first stage; the index gives the ids 900
    // to 908.
    const std::vector<std::pair<int, std::string>> skills = {{1, "1"}, {1, "2"}, {1, "3"}, {1, "4"}, {1, "6"},
                                                             {3, "1"}, {3, "3"}, {3, "4"}, {3, "6"}};
    for (size_t i = 0; i < skills.size(); ++i)
        table += Skill(900 + static_cast<int32_t>(i), skills[i].first, skills[i].second + ",-1", "20",
                       {{"Direction", "1.5707964"}});
    table += Skill(990, 1, "2,-1", "20");
    WriteMagicTable(table);
    // Facing this target would need a yaw of about 4.17, far from the fixed 1.57, so a stage that
    // ignored Direction would be noticed.
    CGameObject* wolf = NewObject(OBJECT_MONSTER, -5.0f, 3.0f, 20001);
    for (size_t i = 0; i < skills.size(); ++i) {
        SCOPED_TRACE(testing::Message()
                     << "controller " << skills[i].first << ", track " << skills[i].second);
        SpellInstance* spell = Start(900 + static_cast<int32_t>(i), wolf);
        ASSERT_NE(spell, nullptr);
        // At speed 20 this step covers one unit of the roughly 5.8 to the target, so a flight is
        // still in its first stage.
        Spells().Update(0.05f);
        ASSERT_TRUE(spell->IsRunning());
        ExpectYaw(StageEffect(spell, 0).orientation, kHalfPi);
    }
    // Without it the projectile faces its way.
    SpellInstance* spell = Start(990, wolf);
    Spells().Update(0.05f);
    // atan2(3, -5) is about 2.60, and the quarter turn added to it is the same one that a flight
    // straight along +x shows.
    ExpectYaw(StageEffect(spell, 0).orientation, kHalfPi + std::atan2(3.0f, -5.0f));
}

TEST_F(SpellControlerTest, OnlyAnArmedPlayerOrAMonsterPlaysTheCastActionWithEveryStageShown) {
    // A skill for each case: a cast action takes the held flag of its first stage for good.
    WriteMagicTable(Skill(900, 1, "1,4,4,-1", "1,1,1") + Skill(901, 1, "1,4,4,-1", "1,1,1") +
                    Skill(902, 1, "1,4,4,-1", "1,1,1") +
                    Skill(903, 1, "1,4,4,-1", "1,1,1", {{"Property", "1"}}) +
                    Skill(904, 1, "7,4,4,-1", "1,1,1"));
    auto* armed = new ArmedObject(2);
    armed->kind = OBJECT_PLAYER;
    // The list takes over the raw pointer; armed stays usable for the cases below.
    objects.emplace_back(armed);
    CGameObject* unarmed = NewObject(OBJECT_PLAYER, 1.0f, 1.0f, 2);
    CGameObject* monster = NewObject(OBJECT_MONSTER, 2.0f, 2.0f, 20001);
    const struct {
        const char* what;
        CGameObject* caster;
        int32_t skill;
        bool everyStage;
        int32_t state;
    } cases[] = {
        {"armed player", armed, 900, true, STATE_HIT},
        {"player without a weapon", unarmed, 901, false, STATE_STAND},
        {"monster", monster, 902, true, STATE_STAND},
        {"property 1", armed, 903, false, STATE_STAND},
        {"first stage type 7", armed, 904, false, STATE_STAND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The armed player casts in three cases and the first leaves it in STATE_HIT, so without
        // this reset the later ones would fail their state check.
        c.caster->state = STATE_STAND;
        Spells().GetSkillControlerInfo(c.skill);
        // Start always uses the fixture's caster, so the two calls are written out here with the
        // caster of the case.
        SpellInstance* spell = Spells().StartSpell(c.caster, c.skill, monster, v3d::Vector3());
        ASSERT_NE(spell, nullptr);
        EXPECT_TRUE(StageEffect(spell, 0).IsShown()) << "the start shows the first stage";
        EXPECT_EQ(StageEffect(spell, 1).IsShown(), c.everyStage);
        EXPECT_EQ(StageEffect(spell, 2).IsShown(), c.everyStage);
        EXPECT_EQ(StageEffect(spell, 0).sustained, c.everyStage ? 0 : 1)
            << "the cast's first stage runs once";
        EXPECT_EQ(c.caster->state, c.state);
        Spells().StopSpell(spell);
        // Covers all three stages of these skills, so no effect of this case is still shown when
        // the next one begins.
        for (int32_t n = 0; n < 3; ++n) StageEffect(spell, n).Hide();
    }
}

}  // namespace
