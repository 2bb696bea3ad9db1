// The sample magic table against the rest of the sample data: every effect file, sound and cast
// action a skill names must be there, or the skill silently loses a stage, a sound or its motion.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "meshinfo/mesh_info.h"
#include "sbase/ini.h"
#include "support/temp_dir.h"

namespace {

// The animation sets of a model, by the engine's own importer.
std::set<std::string> AnimationSets(const std::filesystem::path& model) {
    std::ostringstream out, err;
    EXPECT_EQ(meshinfo::Describe(model.string(), out, err), 0) << err.str();
    std::set<std::string> names;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        char name[128];
        if (std::sscanf(line.c_str(), "animation_set %127s period", name) == 1) names.insert(name);
    }
    return names;
}

TEST(MagicTableContent, EverySkillNamesEffectsSoundsAndActionsTheContentHas) {
    const std::filesystem::path content = testsupport::ContentDir();
    sbase::CIni magic((content / "Localization/zh_cn/Settings/Sys/magic.ini").c_str(), false);
    const std::set<std::string> male = AnimationSets(content / "Characters/base/male.tms");
    const std::set<std::string> female = AnimationSets(content / "Characters/base/female.tms");
    ASSERT_FALSE(male.empty());

    // The start-up loads the default cast effect, whatever MagicCount says.
    EXPECT_TRUE(magic.HasSection("4901"));
    const int count = magic.GetInt("parameter", "MagicCount");
    int skills = 0;
    for (int id = 0; id <= count; ++id) {
        const std::string section = std::to_string(id);
        if (!magic.HasSection(section.c_str())) continue;
        SCOPED_TRACE("skill " + section);
        ++skills;
        const int control = magic.GetInt(section.c_str(), "CtrlType");
        EXPECT_TRUE(control >= 1 && control <= 3) << control;

        int tracks[4] = {-1, -1, -1, -1};
        int sounds[4] = {-1, -1, -1, -1};
        const int listed = std::sscanf(magic.GetString(section.c_str(), "TrackType"), "%d,%d,%d,%d",
                                       &tracks[0], &tracks[1], &tracks[2], &tracks[3]);
        EXPECT_TRUE(listed == 4) << "a track list holds four numbers";
        EXPECT_EQ(std::sscanf(magic.GetString(section.c_str(), "Sound"), "%d,%d,%d,%d", &sounds[0],
                              &sounds[1], &sounds[2], &sounds[3]),
                  4);
        int stages = 0;
        while (stages < 4 && tracks[stages] != -1) {
            const std::string key = "EffectFile" + std::to_string(stages + 1);
            EXPECT_TRUE(std::filesystem::is_regular_file(content / "Effect" /
                                                         magic.GetString(section.c_str(), key.c_str())))
                << key;
            if (sounds[stages] != -1) {
                char wav[16];
                std::snprintf(wav, sizeof wav, "%03d.wav", sounds[stages]);
                EXPECT_TRUE(std::filesystem::is_regular_file(content / "sound" / wav)) << wav;
            }
            ++stages;
        }
        EXPECT_GT(stages, 0);
        // A weapon strike (kind 0) names "0" for a weapon style that cannot deliver it.
        const bool strike = magic.GetInt(section.c_str(), "Kind") == 0;
        int actions = 0;
        for (const char* key : {"Action1", "Action2", "Action3"}) {
            const std::string action = magic.GetString(section.c_str(), key);
            if (strike && action == "0") continue;
            ++actions;
            EXPECT_TRUE(male.count(action) && female.count(action)) << key << " " << action;
        }
        EXPECT_GT(actions, 0);
    }
    EXPECT_GE(skills, 2);
}

// A state shows the skill its EffectDisplay names; a skill without stages would show nothing.
TEST(MagicTableContent, EveryStatesEffectIsASkillWithStages) {
    const std::filesystem::path sys = testsupport::ContentDir() / "Localization/zh_cn/Settings/Sys";
    sbase::CIni magic((sys / "magic.ini").c_str(), false);
    sbase::CIni status((sys / "Status.ini").c_str(), false);
    int shown = 0;
    for (int state = 0; state < 64; ++state) {
        const std::string section = std::to_string(state);
        if (!status.HasSection(section.c_str())) continue;
        SCOPED_TRACE("state " + section);
        const std::string skill = status.GetString(section.c_str(), "EffectDisplay");
        if (skill == "NULL") continue;
        ++shown;
        ASSERT_TRUE(magic.HasSection(skill.c_str())) << skill;
        int firstTrack = -1;
        EXPECT_EQ(std::sscanf(magic.GetString(skill.c_str(), "TrackType"), "%d", &firstTrack), 1);
        EXPECT_NE(firstTrack, -1) << "skill " << skill << " has no stages";
    }
    EXPECT_GE(shown, 3) << "states 0 to 2 show effects";
}

// A used item plays the skill it names (a potion's glow, the scroll's return): a skill missing
// from the table fails its control's load at every use.
TEST(MagicTableContent, EverySkillAnItemCastsIsInTheTable) {
    const std::filesystem::path sys = testsupport::ContentDir() / "Localization/zh_cn/Settings/Sys";
    sbase::CIni magic((sys / "magic.ini").c_str(), false);
    const int count = magic.GetInt("parameter", "MagicCount");
    std::ifstream file(sys / "ItemBaseAttribute.xml");
    std::stringstream items;
    items << file.rdbuf();
    const std::string text = items.str();
    const std::regex named(R"re( Skill="(\d+)")re");
    std::set<std::string> skills;
    for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it)
        skills.insert((*it)[1]);
    ASSERT_GE(skills.size(), 3u) << "the potions and the scroll";
    for (const std::string& skill : skills) {
        SCOPED_TRACE("skill " + skill);
        ASSERT_TRUE(magic.HasSection(skill.c_str()));
        EXPECT_LE(std::stoi(skill), count) << "past MagicCount, the table is never read that far";
        const int control = magic.GetInt(skill.c_str(), "CtrlType");
        EXPECT_TRUE(control >= 1 && control <= 3) << control;
    }
}

}  // namespace
