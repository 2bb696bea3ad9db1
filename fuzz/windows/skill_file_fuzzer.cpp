// The skill file over any bytes: the tree keeps its counts within a byte, a flag for each effect
// and no more, names that fit their record, every class place inside its class list, and the
// tooltip lines of every node at any level are made without fault.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sbase/ini.h"
#include "support/scratch_data_root.h"
#include "windows/skills/skill_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path =
        fuzzsupport::WriteScratchFile("/Settings/Sys/skill.ini", {reinterpret_cast<const char*>(data), size});
    sbase::CIni file(path.c_str(), false);
    const SkillTree tree = ReadSkillTree(file);
    ReadAutoFightSkillSets(file);
    if (tree.percentFlags.size() != tree.effectCount) __builtin_trap();
    if (tree.nodes.size() > tree.nodeCount) __builtin_trap();
    if (tree.classNodes.size() != tree.classCount) __builtin_trap();
    for (const auto& [id, node] : tree.nodes) {
        if (std::strlen(node.name) >= SkillTreeNode::kNameSize) __builtin_trap();
        for (int32_t level : {0, 1, 7, INT32_MAX}) tree.EffectLines(node, level);
    }
    for (const auto& [id, place] : tree.positions) {
        bool listed = false;
        for (const auto& list : tree.classNodes)
            listed = listed || (place >= 0 && static_cast<size_t>(place) < list.size() && list[place] == id);
        if (!listed) __builtin_trap();
    }
    return 0;
}
