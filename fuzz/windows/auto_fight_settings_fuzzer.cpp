// Automatic fighting's per-character file and the skill file's "Magic" lists over any bytes
// (two parts): the lists always read some set, and whatever the settings file holds, the slots
// the character then has are saved into it and read back the same, for this character and for
// another in the same file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "sbase/ini.h"
#include "state/scene_registry.h"
#include "support/scratch_data_root.h"
#include "windows/skills/auto_fight_ui.h"
#include "windows/skills/skill_file.h"
#include "world/player.h"

namespace {

struct AutoFightFuzzSlots {
    std::array<int32_t, AutoFightUI::kSlotCount> skills;
    std::array<int32_t, AutoFightUI::kSlotCount> items;
    bool operator==(const AutoFightFuzzSlots&) const = default;
};

AutoFightFuzzSlots AutoFightFuzzRead(const AutoFightUI& window) {
    return {window.slotSkills, window.slotItems};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CPlayer player;
    MainPlayer = &player;
    const std::vector<std::string_view> parts = fuzzsupport::SplitInput(data, size, 2);
    fuzzsupport::WriteScratchFile("/Settings/User/AutoFightUI.xml", parts[0]);
    const std::string skillFile = fuzzsupport::WriteScratchFile("/Settings/Sys/skill.ini", parts[1]);
    sbase::CIni skills(skillFile.c_str(), false);
    const AutoFightSkillSets sets = ReadAutoFightSkillSets(skills);
    if (sets.targetAttack.empty() || sets.returnScrolls.empty()) __builtin_trap();

    AutoFightUI* window = AutoFightUI::GetInstance();
    AutoFightFuzzSlots first{};
    for (int32_t role : {1234, 77}) {
        player.roleId = role;
        window->LoadConfig();
        const AutoFightFuzzSlots loaded = AutoFightFuzzRead(*window);
        window->SaveConfig();
        for (int32_t slot = 0; slot < static_cast<int32_t>(AutoFightUI::kSlotCount); ++slot)
            window->SetSlot(-1, slot, 4242);
        window->LoadConfig();
        if (!(AutoFightFuzzRead(*window) == loaded)) __builtin_trap();
        if (role == 1234) first = loaded;
    }
    player.roleId = 1234;
    window->LoadConfig();
    if (!(AutoFightFuzzRead(*window) == first)) __builtin_trap();
    AutoFightUI::DestroyInstance();
    MainPlayer = nullptr;
    return 0;
}
