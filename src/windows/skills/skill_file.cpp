/*
 * Reads skill.ini into a SkillTree and the automatic-fighting sets, and turns a node's amounts
 * into tooltip text. ReadSkillTree works in a fixed order: the counts, the effect names and
 * percent flags, the node sections, then the class lists. The names must come before the nodes,
 * because a node is read by looking up the effect names gathered so far. The Load functions open
 * the file anew on each call and hand it to the matching Read function, which works on whatever
 * CIni it is given.
 */
#include "windows/skills/skill_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "data/item_value_text.h"
#include "platform/win/code_page.h"
#include "sbase/data_root.h"
#include "sbase/ini.h"
#include "sbase/log.h"

namespace {

// The largest value a uint8_t holds; stored unchecked, a Count of 260 would become 4.
constexpr int kSkillFileCountLimit = 255;

// A count kept in one byte: what does not fit is held at the limit (and logged) rather than
// wrapped round to a small number of nodes.
uint8_t ReadSkillFileCount(sbase::CIni& file, const char* section) {
    const int value = file.GetInt(section, "Count");
    if (value < 0) return 0;
    if (value > kSkillFileCountLimit) {
        sbase::LogMsg("skill.ini: [%s] Count %d above %d; %d read", section, value, kSkillFileCountLimit,
                      kSkillFileCountLimit);
        return kSkillFileCountLimit;
    }
    return static_cast<uint8_t>(value);
}

// Order and duplicates are lost in the set: "7,3,7" gives {3, 7}.
std::set<int32_t> ReadSkillFileSet(sbase::CIni& file, const char* key) {
    const std::vector<int32_t> pieces = itemtext::ReadIntList(file.GetString("Magic", key));
    return {pieces.begin(), pieces.end()};
}

// A node's effect line: "index,amount". A value that does not scan, or an amount that is no
// finite number, has nothing a tooltip could show.
bool ReadSkillFileEffect(const char* value, int32_t& index, float& amount) {
    // The scan goes into locals so that index and amount stay untouched on failure. The finite
    // check is needed because %f also accepts "inf" and "nan". Text after the second number is
    // ignored, so "3,0.5x" reads as 3 and 0.5.
    int scannedIndex = 0;
    float scannedAmount = 0.0f;
    if (std::sscanf(value, "%d,%f", &scannedIndex, &scannedAmount) != 2 || !std::isfinite(scannedAmount))
        return false;
    index = scannedIndex;
    amount = scannedAmount;
    return true;
}

// Adds one node to tree.nodes, or nothing when its section is missing, so ids may have gaps and
// FindNode can answer null. The caller keeps nodeId below nodeCount, so it fits the byte it is
// stored in.
void ReadSkillFileNode(sbase::CIni& file, SkillTree& tree, int32_t nodeId) {
    const std::string section = std::to_string(nodeId);
    if (!file.HasSection(section.c_str())) return;
    SkillTreeNode node;
    node.id = static_cast<uint8_t>(nodeId);
    const char* name = file.GetString(section.c_str(), "Name");
    // The terminator takes one of the 67 bytes, so a name of 67 bytes is already cut.
    if (std::strlen(name) >= SkillTreeNode::kNameSize)
        sbase::LogMsg("skill.ini: [%s] Name cut to %zu bytes", section.c_str(), SkillTreeNode::kNameSize - 1);
    platform::CopyAnsiField(node.name, sizeof node.name, name);
    node.prefixId = file.GetInt(section.c_str(), "PrefixID");
    node.prefixRank = file.GetInt(section.c_str(), "RrefixRank");
    node.totalRank = file.GetInt(section.c_str(), "TotalRank");
    node.equipRequest = ReadEquipRequest(file.GetString(section.c_str(), "EquipRequest"));
    // The index written in the value, not the one the name has in effectIndexes, is the key of
    // amounts and labels. Names come in map order, so when two values give the same index the
    // later name wins. "NULL" is passed over without a log line.
    for (const auto& [effectName, effectIndex] : tree.effectIndexes) {
        const char* value = file.GetString(section.c_str(), effectName.c_str());
        if (std::strcmp(value, "NULL") == 0) continue;
        int32_t index = 0;
        float amount = 0.0f;
        if (!ReadSkillFileEffect(value, index, amount)) {
            sbase::LogMsg("skill.ini: [%s] %s=%s is no effect; skipped", section.c_str(), effectName.c_str(),
                          value);
            continue;
        }
        node.amounts[index] = amount;
        node.labels[index] = file.GetString("NODE", std::to_string(index).c_str());
    }
    tree.nodes[nodeId] = std::move(node);
}

}  // namespace

// Compares the text after the last comma, or the whole text when there is none: "3,5,-1" gives {3,
// 5}, while "-1,4" keeps both numbers. The comparison is exact, so a last piece with a space
// before "-1" is not taken off.
std::vector<int32_t> ReadEquipRequest(const char* text) {
    std::vector<int32_t> list = itemtext::ReadIntList(text);
    const char* comma = std::strrchr(text, ',');
    const std::string_view last = comma ? comma + 1 : text;
    if (last == "-1") list.pop_back();
    return list;
}

const SkillTreeNode* SkillTree::FindNode(int32_t nodeId) const {
    auto found = nodes.find(nodeId);
    return found == nodes.end() ? nullptr : &found->second;
}

// The range is tested first because the index can come from a node's value, which is not held
// below effectCount. An index without a flag counts as no percentage.
bool SkillTree::IsPercent(int32_t effect) const {
    return effect >= 0 && static_cast<size_t>(effect) < percentFlags.size() && percentFlags[effect] == 1;
}

std::vector<std::string> SkillTree::EffectLines(const SkillTreeNode& node, int32_t level) const {
    std::vector<std::string> lines;
    for (const auto& [effect, amount] : node.amounts) {
        auto label = node.labels.find(effect);
        std::string line = label == node.labels.end() ? "NULL" : label->second;
        // At level 3 an amount of 0.05 flagged as a percentage shows "15.0%"; an unflagged 2.5
        // gives 7.5 and shows "7".
        const double value = static_cast<double>(level) * amount;
        char number[64];
        if (IsPercent(effect))
            std::snprintf(number, sizeof number, "%0.1f%%", value * 100.0);
        else
            std::snprintf(number, sizeof number, "%d", itemtext::TruncateToInt(value));
        lines.push_back(line + number);
    }
    return lines;
}

SkillTree ReadSkillTree(sbase::CIni& file) {
    SkillTree tree;
    tree.nodeCount = ReadSkillFileCount(file, "parameter");
    const int effectCount = file.GetInt("parameter", "EffectCount");
    tree.effectCount = static_cast<uint8_t>(std::clamp(effectCount, 0, kSkillFileCountLimit));
    if (effectCount > kSkillFileCountLimit)
        sbase::LogMsg("skill.ini: EffectCount %d above %d; %d read", effectCount, kSkillFileCountLimit,
                      kSkillFileCountLimit);

    // Sized before Percent is read, since the loop over Percent writes into it by index.
    tree.percentFlags.assign(tree.effectCount, 0);
    for (int32_t index = 0; index < tree.effectCount; ++index) {
        const std::string key = "Effect" + std::to_string(index);
        // A name given to two indexes keeps the later one.
        tree.effectIndexes[file.GetString("Effect", key.c_str())] = index;
    }
    for (int32_t index : itemtext::ReadIntList(file.GetString("parameter", "Percent"))) {
        // A missing key reads as the lone index 0, which a tree without effects has no flag for.
        if (index < 0 || index >= tree.effectCount) {
            if (tree.effectCount > 0)
                sbase::LogMsg("skill.ini: Percent index %d has no effect; skipped", index);
            continue;
        }
        tree.percentFlags[index] = 1;
    }

    for (int32_t nodeId = 0; nodeId < tree.nodeCount; ++nodeId) ReadSkillFileNode(file, tree, nodeId);

    tree.classCount = ReadSkillFileCount(file, "classnum");
    tree.classNodes.resize(tree.classCount);
    for (int32_t classIndex = 0; classIndex < tree.classCount; ++classIndex) {
        const std::string section = "class" + std::to_string(classIndex);
        std::vector<int32_t>& list = tree.classNodes[classIndex];
        list = itemtext::ReadIntList(file.GetString(section.c_str(), "Skill"));
        // A list "4,9,2" puts node 4 at place 0, node 9 at 1 and node 2 at 2.
        for (size_t place = 0; place < list.size(); ++place)
            tree.positions[list[place]] = static_cast<int32_t>(place);
    }
    return tree;
}

AutoFightSkillSets ReadAutoFightSkillSets(sbase::CIni& file) {
    // The sets fill AutoFightSkillSets by position, so this order must match the order of its
    // fields.
    return {ReadSkillFileSet(file, "target_ak"), ReadSkillFileSet(file, "ground_ak"),
            ReadSkillFileSet(file, "add_self"), ReadSkillFileSet(file, "backhaul_magic"),
            ReadSkillFileSet(file, "backhaul_scroll")};
}

std::string SkillFilePath() { return sbase::GetLocalizationRoot() + "/Settings/Sys/skill.ini"; }

SkillTree LoadSkillTree() {
    sbase::CIni file(SkillFilePath().c_str(), false);
    return ReadSkillTree(file);
}

AutoFightSkillSets LoadAutoFightSkillSets() {
    sbase::CIni file(SkillFilePath().c_str(), false);
    return ReadAutoFightSkillSets(file);
}
