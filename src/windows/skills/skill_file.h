#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sbase {
class CIni;
}

// The static skill data of "/Settings/Sys/skill.ini": the passive tree the skill window draws and
// the skill sets automatic fighting accepts. Nothing writes the file; a missing one reads as an
// empty tree and sets holding only 0.

// One node of the passive tree: a section named by the node's id.
struct SkillTreeNode {
    static constexpr size_t kNameSize = 67;

    uint8_t id = 0;
    // Code-page text, cut on a whole character to fit and always terminated.
    char name[kNameSize] = {};
    // The node that must be learned first (the node's own id: none), the level it needs, and the
    // levels the whole tree must hold.
    int32_t prefixId = 0;
    int32_t prefixRank = 0;
    int32_t totalRank = 0;
    std::vector<int32_t> equipRequest;
    // By effect index: what one level adds, and the label shown before the value.
    std::map<int32_t, float> amounts;
    std::map<int32_t, std::string> labels;
};

struct SkillTree {
    // Counts are kept in a byte each; larger ones read as 255.
    uint8_t nodeCount = 0;
    uint8_t effectCount = 0;
    uint8_t classCount = 0;
    // Effect name -> effect index, and one flag per index (1: shown as a percentage).
    std::map<std::string, int32_t> effectIndexes;
    std::vector<int32_t> percentFlags;
    std::map<int32_t, SkillTreeNode> nodes;
    // Node id -> its place among its class's nodes; a node listed by two classes keeps the
    // place in the later one.
    std::map<int32_t, int32_t> positions;
    // Each class's node ids in the order of its page's node elements.
    std::vector<std::vector<int32_t>> classNodes;

    const SkillTreeNode* FindNode(int32_t nodeId) const;
    bool IsPercent(int32_t effect) const;
    // The tooltip lines of a node at `level`, one per effect in effect-index order: the label,
    // then level × amount × 100 with one decimal and "%" for a percentage, else the whole part
    // of level × amount.
    std::vector<std::string> EffectLines(const SkillTreeNode& node, int32_t level) const;
};

// The five skill sets of section "Magic". Every piece of a list joins its set, so a missing or
// empty key gives {0}.
struct AutoFightSkillSets {
    std::set<int32_t> targetAttack;   // "target_ak": cast at the target, slots 0 to 7
    std::set<int32_t> groundAttack;   // "ground_ak": cast at the ground under the target
    std::set<int32_t> addSelf;        // "add_self": cast like "target_ak"
    std::set<int32_t> returnSkills;   // "backhaul_magic": slot 8
    std::set<int32_t> returnScrolls;  // "backhaul_scroll": item ids, slot 8
};

SkillTree ReadSkillTree(sbase::CIni& file);
AutoFightSkillSets ReadAutoFightSkillSets(sbase::CIni& file);

// "/Settings/Sys/skill.ini" under the data root.
std::string SkillFilePath();
SkillTree LoadSkillTree();
AutoFightSkillSets LoadAutoFightSkillSets();

// The "EquipRequest" rule: every piece joins the list except a last piece that is exactly "-1".
std::vector<int32_t> ReadEquipRequest(const char* text);
