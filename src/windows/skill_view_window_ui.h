#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "windows/game_window_base.h"

// What the skill window shows of one passive skill.
struct PassiveSkillDisplay {
    int32_t skillId = 0;
    std::string name;  // system code page
    int32_t layoutValue = 0;
    uint8_t valueA = 0;
    uint8_t valueB = 0;
    uint8_t practice = 0;
    uint8_t prefixId = 0;
    uint8_t prefixRank = 0;
    uint8_t totalRank = 0;
};

// What the skill window shows of one active skill.
struct ActiveSkillDisplay {
    int32_t skillId = 0;
    uint16_t coolingTime = 0;
    std::string iconFile;
    std::string name;  // system code page
    std::wstring text;
    uint8_t priority = 0;
    float iconPos[2] = {0.0f, 0.0f};
    float iconSize[2] = {0.0f, 0.0f};
};

// The skill window. Its layout, pages and drawing come with the window's own work; until then
// it holds only what the game screen and the handlers call on it: the page shown, the skills
// listed, their levels and the points.
class CSkillViewWindowUI : public GameWindowOf<CSkillViewWindowUI> {
public:
    // One passive tree page per class until the window's layout gives its pages.
    static constexpr int32_t kClassPages = 4;
    int32_t GetPageCount() const { return pageCount_; }
    void SetPageCount(int32_t count) { pageCount_ = count; }

    // The class page shown, with the value that goes with it.
    void SelectTab(int32_t tab, int32_t value) {
        tab_ = tab;
        tabValue_ = value;
    }
    int32_t Tab() const { return tab_; }
    int32_t TabValue() const { return tabValue_; }

    // The server says the main player learnt a skill; the window marks it learnt.
    void OnSkillLearned(int32_t skillId) { learned_.insert(skillId); }
    bool IsLearned(int32_t skillId) const { return learned_.count(skillId) != 0; }

    void ClearPassiveSkills() { passive_.clear(); }
    // Adds a passive skill, or updates the one of the same id.
    void AddSkill(const PassiveSkillDisplay& skill) {
        for (PassiveSkillDisplay& known : passive_) {
            if (known.skillId == skill.skillId) {
                known = skill;
                return;
            }
        }
        passive_.push_back(skill);
    }
    const std::vector<PassiveSkillDisplay>& PassiveSkills() const { return passive_; }

    // The two active lists (1 and 2) emptied.
    void ClearActiveSkills() {
        firstList_.clear();
        secondList_.clear();
    }
    // One active skill's row in list 1 or 2; any other list is ignored.
    void CreateSkillLabels(int32_t list, const ActiveSkillDisplay& skill) {
        if (list == 1) firstList_.push_back(skill);
        if (list == 2) secondList_.push_back(skill);
    }
    const std::vector<ActiveSkillDisplay>& ActiveList(int32_t list) const {
        return list == 1 ? firstList_ : secondList_;
    }

    // The main player's unspent skill points.
    void SetSkillPoints(int32_t points) { skillPoints_ = points; }
    int32_t GetSkillPoints() const { return skillPoints_; }

    struct SkillLevel {
        int32_t level;
        int32_t cost;
        bool operator==(const SkillLevel&) const = default;
    };
    // A learnt skill's new level and the cost of its next, with the points left after it.
    void SetSkillLevel(int32_t skillId, int32_t level, int32_t cost, int32_t points) {
        levels_[skillId] = {level, cost};
        skillPoints_ = points;
    }
    // The level last set for a skill, or null.
    const SkillLevel* FindSkillLevel(int32_t skillId) const {
        auto found = levels_.find(skillId);
        return found == levels_.end() ? nullptr : &found->second;
    }

private:
    friend class GameWindowOf<CSkillViewWindowUI>;
    CSkillViewWindowUI() = default;

    int32_t pageCount_ = kClassPages;
    int32_t tab_ = 0;
    int32_t tabValue_ = 0;
    std::set<int32_t> learned_;
    std::vector<PassiveSkillDisplay> passive_;
    std::vector<ActiveSkillDisplay> firstList_;
    std::vector<ActiveSkillDisplay> secondList_;
    int32_t skillPoints_ = 0;
    std::map<int32_t, SkillLevel> levels_;
};
