// The user's skill bar file over any bytes: whatever it holds, the bar's slots hold a skill, an
// item known to the item table, or nothing, and a save afterwards reads back the same slots.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "state/scene_registry.h"
#include "support/scratch_data_root.h"
#include "windows/skills/new_skill_ui.h"
#include "world/player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CPlayer player;
    player.roleId = 7;
    MainPlayer = &player;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzzsupport::WriteScratchFile("/Settings/User/Skill.xml", bytes);
    NewSkillUI* bar = NewSkillUI::GetInstance();
    for (size_t slot = 0; slot < NewSkillUI::kSlotCount; ++slot) bar->ClearSlot(slot);
    bar->LoadConfig();
    // Without an item table no item is known: only skills can have been loaded.
    for (size_t slot = 0; slot < NewSkillUI::kSlotCount; ++slot)
        if (bar->slotItems[slot] != -1) __builtin_trap();
    const auto skills = bar->slotSkills;
    bar->SaveConfig(0);
    for (size_t slot = 0; slot < NewSkillUI::kSlotCount; ++slot) bar->ClearSlot(slot);
    bar->LoadConfig();
    if (bar->slotSkills != skills) __builtin_trap();
    return 0;
}
