#pragma once
#include <cstdint>
#include <set>
#include <string>

// Which skills and items automatic fighting takes on its slots, from the "Magic" section of the
// skill file: attack skills (at the target, at the ground under it, or on oneself) on slots 0 to
// 7, return skills and return scrolls on the leave slot.
struct AutoFightSkillSets {
    std::set<int32_t> targetSkills;
    std::set<int32_t> groundSkills;
    std::set<int32_t> selfSkills;
    std::set<int32_t> returnSkills;
    std::set<int32_t> returnScrolls;

    // Reads the five lists of the file at `path`; a missing file or key gives the set {0}, as the
    // file's list rule reads the text "NULL".
    void Read(const std::string& path);
    bool IsAttackSkill(int32_t skillId) const {
        return targetSkills.count(skillId) != 0 || groundSkills.count(skillId) != 0 ||
               selfSkills.count(skillId) != 0;
    }
    bool IsGroundSkill(int32_t skillId) const { return groundSkills.count(skillId) != 0; }
};

// The ids of a comma-separated list, each piece by the leading-digits rule (0 when none); every
// piece counts, the last one included, so an empty text gives {0}.
std::set<int32_t> ReadIdList(const std::string& text);
