// The skill bar's slots per character in "/Settings/User/Skill.xml", with the god-skill bar's
// slot beside them.
#include <string>

#include "state/role_entry.h"
#include "state/scene_registry.h"
#include "ui/user_settings_file.h"
#include "windows/skills/new_god_skill_ui.h"
#include "windows/skills/new_skill_ui.h"
#include "world/player.h"

namespace {

constexpr const char* kSkillBarFile = "Skill.xml";
constexpr const char* kSkillBarRoot = "SkillConfig";

int32_t SkillBarAttribute(const TiXmlElement& element, const std::string& name, int32_t missing) {
    int value = 0;
    // An attribute that is absent or not a whole number gives `missing`, so a damaged entry does
    // not stop the load.
    return element.QueryIntAttribute(name.c_str(), &value) == TIXML_SUCCESS ? value : missing;
}

}  // namespace

void NewSkillUI::LoadConfig() {
    const CPlayer* player = MainPlayer;
    if (!player) return;
    UserSettingsFile file(kSkillBarFile, kSkillBarRoot, kSettingsEdition);
    const TiXmlElement* settings = file.OpenForReading(SettingsElementName(player->roleId).c_str());
    // A character without an entry leaves the bar as it stands; no slot is cleared.
    if (!settings) return;
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        // The names count from one: slot 0 reads "item1" and "skill1", slot 15 reads "item16" and
        // "skill16". WriteConfig must use the same numbering.
        const std::string number = std::to_string(slot + 1);
        // A slot the file does not name stays empty.
        SetSlot(SkillBarAttribute(*settings, "item" + number, -1), slot,
                SkillBarAttribute(*settings, "skill" + number, -1));
    }
    NewGodSkillUI* godBar = NewGodSkillUI::Find();
    if (godBar)
        godBar->SetSlot(SkillBarAttribute(*settings, "ritem", 0), SkillBarAttribute(*settings, "rskill", 0));
    // Runs after the slots are set, since it reads their items. An item the bags no longer hold
    // empties its slot here, so the bags should be filled before the load.
    UpdateItemCounts();
    if (godBar) godBar->UpdateItemCount();
}

// Any value but 0 passes no bar, which makes WriteConfig store -1 for the skill and item of all
// sixteen slots.
void NewSkillUI::SaveConfig(int reset) { WriteConfig(reset ? nullptr : this); }

void NewSkillUI::SaveNewRoleConfig() { WriteConfig(nullptr); }

void NewSkillUI::WriteConfig(const NewSkillUI* bar) {
    const CPlayer* player = MainPlayer;
    UserSettingsFile file(kSkillBarFile, kSkillBarRoot, kSettingsEdition);
    // Without a main player there is no role id to name the entry, so nothing is opened or
    // written.
    TiXmlElement* settings =
        player ? file.OpenForWriting(SettingsElementName(player->roleId).c_str()) : nullptr;
    if (settings) {
        for (size_t slot = 0; slot < kSlotCount; ++slot) {
            const std::string number = std::to_string(slot + 1);
            // -1 is what LoadConfig reads back as no skill or no item.
            settings->SetAttribute("skill" + number, bar ? bar->slotSkills[slot] : -1);
            settings->SetAttribute("item" + number, bar ? bar->slotItems[slot] : -1);
        }
        const NewGodSkillUI* godBar = NewGodSkillUI::Find();
        settings->SetAttribute("rskill", godBar ? godBar->slotSkill : -1);
        settings->SetAttribute("ritem", godBar ? godBar->slotItem : -1);
        // The attributes are set on the element in memory; one Save at the end writes them
        // together.
        file.Save();
    }
    NewRoleFlag = 0;
}
