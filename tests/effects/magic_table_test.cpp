/*
 * Writes small magic.ini tables and checks how the spell manager turns their sections into
 * controller sets, stages and records. Two readings are covered: GetSkillControlerInfo builds one
 * skill with its stages and their effects, while LoadAllSkills fills the table of plain records.
 * Each test writes its table before it asks for a skill, and the effect file that the tables name
 * is written in SetUp.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/effect.h"
#include "effects/spell_manager.h"
#include "spell_fixture.h"
#include "world/game_object.h"

namespace {

using spelltest::Section;

class MagicTableTest : public spelltest::SpellTest {
protected:
    void SetUp() override {
        SpellTest::SetUp();
        WriteEffect("fx.rvm", 1000);
    }
    // A line skill whose four effect files all load, with the given number lists.
    static std::string Skill(int32_t id, const std::vector<std::pair<std::string, std::string>>& lists) {
        // The caller's lists are added behind these keys, and the four effect files exist, so the
        // number of stages depends on the lists alone. Scale 2 is there to be found again on each
        // stage's effect.
        std::vector<std::pair<std::string, std::string>> keys = {
            {"CtrlType", "1"},         {"EffectFile1", "fx.rvm"}, {"EffectFile2", "fx.rvm"},
            {"EffectFile3", "fx.rvm"}, {"EffectFile4", "fx.rvm"}, {"Scale", "2"}};
        keys.insert(keys.end(), lists.begin(), lists.end());
        return Section(id, keys);
    }
    static int Count(const std::string& text, const std::string& part) {
        int count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
        return count;
    }
};

TEST_F(MagicTableTest, TrackTypesUpToTheFirstMinusOneMakeTheStages) {
    const struct {
        const char* trackTypes;
        std::vector<int32_t> stages;
    } cases[] = {
        {"2,3,-1,-1", {2, 3}},
        {"1,2,3,4", {1, 2, 3, 4}},
        {"-1,2,3,4", {}},
        {"1,2,4", {1, 2, 4}},  // a short list ends where its numbers end
        {"", {}},
    };
    std::string table;
    // The cases become skills 100 to 104; both loops run to a fixed 5, which has to follow the
    // number of cases.
    for (int i = 0; i < 5; ++i) table += Skill(100 + i, {{"TrackType", cases[i].trackTypes}});
    WriteMagicTable(table);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].trackTypes);
        SkillControlerInfo* set = Spells().GetSkillControlerInfo(100 + i);
        ASSERT_EQ(set->stageCount, static_cast<int32_t>(cases[i].stages.size()));
        for (size_t n = 0; n < cases[i].stages.size(); ++n) {
            EXPECT_EQ(set->Stage(static_cast<int32_t>(n)).trackType, cases[i].stages[n]);
            EXPECT_EQ(set->Stage(static_cast<int32_t>(n)).effect->scale.x, 2.0f) << "sized by the record";
        }
        EXPECT_EQ(set->record->trackType, cases[i].stages.empty() ? -1 : cases[i].stages[0]);
    }
}

TEST_F(MagicTableTest, AnEffectThatDoesNotLoadDropsOnlyItsStage) {
    WriteMagicTable(Section(100, {{"CtrlType", "1"},
                                  {"EffectFile1", "fx.rvm"},
                                  {"EffectFile2", "missing.rvm"},
                                  {"EffectFile3", "fx.rvm  trailing words"},
                                  {"TrackType", "1,2,4,-1"},
                                  {"TimeOrSpeed", "0.5,6,0.25,-1"}}));
    SkillControlerInfo* set = Spells().GetSkillControlerInfo(100);
    // The second file does not exist, so its column is dropped and the stages close up: column 3
    // with type 4 and time 0.25 becomes Stage(1). The third file name ends at the blanks, so the
    // words after it are ignored.
    ASSERT_EQ(set->stageCount, 2);
    EXPECT_EQ(set->Stage(0).trackType, 1);
    EXPECT_EQ(set->Stage(1).trackType, 4) << "the third stage keeps its own numbers";
    EXPECT_EQ(set->Stage(1).timeOrSpeed, 0.25f);
}

TEST_F(MagicTableTest, TimeMinusOneAloneLeavesAStageUnheldAndTypeSevenIsAlwaysHeldWithoutTime) {
    WriteMagicTable(Skill(100, {{"TrackType", "1,2,7,4"}, {"TimeOrSpeed", "-1,5,3,0.5"}}) +
                    Skill(101, {{"TrackType", "7,1,-1"}, {"TimeOrSpeed", "-1,-1"}}));
    // Skill 100 stage 0 has time -1 and is not sustained, while times 5 and 0.5 make stages 1 and
    // 3 sustained. Type 7 is sustained whatever its time, and its time is set to -1: the 3 written
    // for stage 2 is gone.
    const struct {
        int32_t skill;
        int32_t stage;
        uint8_t sustained;
        float time;
    } cases[] = {{100, 0, 0, -1.0f}, {100, 1, 1, 5.0f},  {100, 2, 1, -1.0f},
                 {100, 3, 1, 0.5f},  {101, 0, 1, -1.0f}, {101, 1, 0, -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skill << " stage " << c.stage);
        SpellStage& stage = Spells().GetSkillControlerInfo(c.skill)->Stage(c.stage);
        EXPECT_EQ(stage.effect->sustained, c.sustained);
        EXPECT_EQ(stage.timeOrSpeed, c.time);
    }
}

TEST_F(MagicTableTest, ShortNumberListsLeaveTheMissingNumbersAtTheirDefaults) {
    WriteMagicTable(
        Skill(100, {{"TrackType", "1,2,4"}, {"TimeOrSpeed", "0.5"}, {"Sound", "7"}, {"EnableZBuffer", "1"}}));
    SkillControlerInfo* set = Spells().GetSkillControlerInfo(100);
    ASSERT_EQ(set->stageCount, 3);
    // Each of the three short lists gives one number, which goes to the first stage only. The
    // other two stages get time -1, which also leaves them unsustained, sound -1 and zBuffer 0.
    const struct {
        float time;
        uint8_t sustained;
        int32_t sound;
        int32_t zBuffer;
    } expected[] = {{0.5f, 1, 7, 1}, {-1.0f, 0, -1, 0}, {-1.0f, 0, -1, 0}};
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        SpellStage& stage = set->Stage(n);
        EXPECT_EQ(stage.timeOrSpeed, expected[n].time);
        EXPECT_EQ(stage.effect->sustained, expected[n].sustained);
        EXPECT_EQ(stage.effect->sound, expected[n].sound);
        EXPECT_EQ(stage.zBuffer, expected[n].zBuffer);
        EXPECT_EQ(stage.displayStyle, 0);
    }
}

TEST_F(MagicTableTest, ABadControllerTypeIsLoggedOncePerSkillWithoutABoxAndStartsNoSpell) {
    WriteMagicTable(Section(200, {{"CtrlType", "4"}, {"EffectFile1", "fx.rvm"}, {"TrackType", "1,-1"}}) +
                    Section(201, {{"CtrlType", "0"}, {"EffectFile1", "fx.rvm"}, {"TrackType", "1,-1"}}));
    CGameObject* caster = NewObject(OBJECT_MONSTER, 0.0f, 0.0f, 20001);
    // Each bad skill is looked up and started in two rounds, to show that repeated requests add no
    // further log entry.
    for (int round = 0; round < 2; ++round) {
        for (int32_t id : {200, 201, 555}) {
            SCOPED_TRACE(id);
            Spells().GetSkillControlerInfo(id);
            EXPECT_EQ(Spells().StartSpell(caster, id, caster, v3d::Vector3()), nullptr);
        }
    }
    int running = 0;
    Spells().ForEachRunning([&running](SpellInstance&) { ++running; });
    EXPECT_EQ(running, 0);
    // Skills 200, 201 and 555 and the default effect 4901 make the four entries. Skill 555 has no
    // section, so its type reads as 0 and it is refused like 201.
    const std::string logged = LoggedText();
    // 4901, the default cast effect, is missing from this table too.
    EXPECT_EQ(Count(logged, "Check CtrlType!"), 4) << logged;
    EXPECT_EQ(Count(logged, "4 ID: Check CtrlType! (skill 200, Settings/Sys/magic.ini)"), 1) << logged;
    EXPECT_EQ(Count(logged, "0 ID: Check CtrlType! (skill 555, Settings/Sys/magic.ini)"), 1) << logged;
    EXPECT_NE(logged.find("Error #: 100"), std::string::npos);
    EXPECT_NE(logged.find("Function: AddControlerFromIni()"), std::string::npos);
    EXPECT_NE(logged.find("Line: 769"), std::string::npos);
    EXPECT_TRUE(boxes_.boxes.empty()) << "skill ids come from the server: no box stops the game";
}

TEST_F(MagicTableTest, TheFullSkillTableReadsTheNumberedSectionsUpToMagicCount) {
    // Five sections are offered and two are taken, 5 and 150, the count being 150. Section 151
    // lies past it, -3 is below the range, and the section for 7 is rewritten to 007, which does
    // not match the number 7.
    WriteMagicTable(
        Section(5, {{"Name", "Fire"},
                    {"CoolingTime", "12"},
                    {"IconPos", "3,4"},
                    {"Kind", "2.7"},
                    {"Power", "1e30"},
                    {"TrackType", "2"}}) +
            Section(150, {{"Name", "a name far longer than the thirty-one bytes a record holds"}}) +
            Section(151, {{"Name", "past the count"}}) + Section(7, {}).replace(1, 1, "007") +
            Section(-3, {{"Name", "negative"}}),
        150);
    Spells().LoadAllSkills();
    const auto& all = Spells().AllSkills();
    ASSERT_EQ(all.size(), 2u);
    const SkillRecord& fire = all.at(5);
    EXPECT_STREQ(fire.name, "Fire");
    EXPECT_EQ(fire.coolingTime, 12);
    EXPECT_EQ(fire.iconPos[0], 3);
    EXPECT_EQ(fire.iconPos[1], 4);
    // Fractions are cut off, 2.7 giving 2, and a number too large for the field stops at the
    // largest int32.
    EXPECT_EQ(fire.kind, 2);
    EXPECT_EQ(fire.power, INT32_MAX);
    EXPECT_EQ(fire.trackType, 0) << "the full table leaves TrackType unread";
    EXPECT_EQ(std::string(all.at(150).name), std::string("a name far longer than the thir"));
}

}  // namespace
