/*
 * Saves and restores the automatic fighting window's slots, check boxes and two number fields as
 * attributes of one XML element per role. LoadConfig and SaveConfig build the same element and
 * attribute names, so a name changed in one must change in the other. Both need the main player
 * for the role id and do nothing without one. Numbers pass through the same clamp whether they
 * come from the file or from an edit field.
 */
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "state/scene_registry.h"
#include "ui/gui_check_box.h"
#include "ui/gui_edit.h"
#include "ui/user_settings_file.h"
#include "windows/skills/auto_fight_ui.h"
#include "windows/skills/new_god_skill_ui.h"
#include "windows/skills/new_skill_ui.h"
#include "world/player.h"

namespace {

constexpr const char* kAutoFightFile = "AutoFightUI.xml";
constexpr const char* kAutoFightRoot = "AutoFightConfig";
// Indexed by box number, so the order must match that of Box().
constexpr const char* kAutoFightBoxAttributes[AutoFightUI::kBoxCount] = {"useskill", "autofight", "hp",
                                                                         "mp",       "red",       "blue"};

// "player", "DB" and the role id; the characters the file's names may not hold become full stops.
std::string AutoFightElementName(int32_t roleId) {
    // Role 42 gets the element "playerDB42".
    std::string name = "playerDB" + std::to_string(roleId);
    for (char& c : name)
        if (std::string_view("=~!@#%^&*()_+|$").find(c) != std::string_view::npos) c = '.';
    return name;
}

// Limits instead of wrapping: 3000000000 becomes 2147483647.
int32_t AutoFightClamped(long long value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// A missing attribute reads 0, as any text without leading digits does.
int32_t AutoFightAttribute(const TiXmlElement& settings, const std::string& name) {
    const char* value = settings.Attribute(name.c_str());
    return value ? AutoFightClamped(std::strtoll(value, nullptr, 10)) : 0;
}

int32_t AutoFightEditNumber(const UI::GUIEdit* edit) {
    if (edit == nullptr) return 0;
    // Reads leading digits only: "12abc" gives 12, and an empty field gives 0.
    return AutoFightClamped(std::wcstoll(edit->text.c_str(), nullptr, 10));
}

void AutoFightShowNumber(UI::GUIEdit* edit, int32_t value) {
    if (edit != nullptr) edit->SetText(std::to_wstring(value).c_str());
}

}  // namespace

void AutoFightUI::LoadConfig() {
    if (MainPlayer == nullptr) return;
    UserSettingsFile file(kAutoFightFile, kAutoFightRoot, kEdition);
    const TiXmlElement* settings = file.OpenForReading(AutoFightElementName(MainPlayer->roleId).c_str());
    // A role with no saved element keeps the window as it stands.
    if (settings == nullptr) return;
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        // Attributes count from 1: slot 0 is stored as "item1" and "skill1".
        const std::string number = std::to_string(slot + 1);
        SetSlot(AutoFightAttribute(*settings, "item" + number), static_cast<int32_t>(slot),
                AutoFightAttribute(*settings, "skill" + number));
    }
    // Checking a box here runs none of its scripts: the options stay as they were.
    for (size_t box = 0; box < kBoxCount; ++box)
        if (UI::GUICheckBox* check = Box(box))
            check->SetChecked(AutoFightAttribute(*settings, kAutoFightBoxAttributes[box]) != 0);
    AutoFightShowNumber(HpEdit(), AutoFightAttribute(*settings, "hp_num"));
    AutoFightShowNumber(MpEdit(), AutoFightAttribute(*settings, "mp_num"));
    // The bars recount last, after all slots have their loaded items.
    if (NewSkillUI* bar = NewSkillUI::Find()) bar->UpdateItemCounts();
    if (NewGodSkillUI* godBar = NewGodSkillUI::Find()) godBar->UpdateItemCount();
}

void AutoFightUI::SaveConfig() {
    if (MainPlayer == nullptr) return;
    UserSettingsFile file(kAutoFightFile, kAutoFightRoot, kEdition);
    TiXmlElement* settings = file.OpenForWriting(AutoFightElementName(MainPlayer->roleId).c_str());
    if (settings == nullptr) return;
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        const std::string number = std::to_string(slot + 1);
        settings->SetAttribute(("skill" + number).c_str(), slotSkills[slot]);
        settings->SetAttribute(("item" + number).c_str(), slotItems[slot]);
    }
    for (size_t box = 0; box < kBoxCount; ++box) {
        const UI::GUICheckBox* check = Box(box);
        // A box that does not exist is written as 0, the same as an unchecked one.
        settings->SetAttribute(kAutoFightBoxAttributes[box], check != nullptr && check->IsChecked() ? 1 : 0);
    }
    settings->SetAttribute("hp_num", AutoFightEditNumber(HpEdit()));
    settings->SetAttribute("mp_num", AutoFightEditNumber(MpEdit()));
    // The attributes set above change only the document in memory until this call.
    file.Save();
}
