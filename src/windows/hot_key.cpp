/*
 * Loads key bindings from an XML file and answers which action a key code runs. Init walks the
 * root's child elements, turns each one's attributes into a single code and stores the element's
 * name under it if that name is a known action. GetAction only looks codes up, so it finds nothing
 * until Init has filled the table.
 */
#include "windows/hot_key.h"

#include <string_view>

#include "sbase/data_root.h"
#include "ui/gui_event.h"

const char* const HotKey::kActionNames[] = {
    "GUIManager",   "SystemSetup", "Quest",     "LivingSkill", "ItemBags", "SkillView",
    "PersonalInfo", "Relation",    "Consortia", "Help",        "WorldMap", "EquipForge",
    "ScreensHot",   "Skill1",      "Skill2",    "Skill3",      "Skill4",   "Skill5",
    "Skill6",       "Skill7",      "Skill8",    "SkillF1",     "SkillF2",  "SkillF3",
    "SkillF4",      "SkillF5",     "SkillF6",   "SkillF7",     "SkillF8",  nullptr,
};

namespace {

bool IsHotKeyAction(const char* name) {
    // The loop stops at the null entry, which must stay last. Names compare by content and case,
    // so "skill1" does not match "Skill1".
    for (const char* const* action = HotKey::kActionNames; *action; ++action)
        if (std::string_view(name) == *action) return true;
    return false;
}

// A missing or non-numeric attribute reads as 0, so a modifier left out of the file counts as not
// held.
int32_t HotKeyAttribute(TiXmlElement* element, const char* name) {
    int value = 0;
    return element->QueryIntAttribute(name, &value) == TIXML_SUCCESS ? value : 0;
}

}  // namespace

bool HotKey::Init() {
    bindings_.clear();
    if (!Load((sbase::GetLocalizationRoot() + "/UI/XML/HotKey.xml").c_str())) return false;
    TiXmlElement* root = RootElement();
    if (!root) return false;
    for (TiXmlElement* binding = root->FirstChildElement(); binding;
         binding = binding->NextSiblingElement()) {
        const int32_t key = HotKeyAttribute(binding, "Key");
        // No key event carries another code: such a binding could never run.
        if (key < 0 || key > kMaxVirtualKey) continue;
        // Key 65 with Ctrl set gives 65 + 1024 = 1089, a separate entry from plain 65.
        const int32_t code =
            UI::HotKeyCode(key, HotKeyAttribute(binding, "Alt") != 0, HotKeyAttribute(binding, "Shift") != 0,
                           HotKeyAttribute(binding, "Ctrl") != 0);
        // When two bindings share a code, the later one in the file replaces the earlier.
        if (IsHotKeyAction(binding->Value())) bindings_[code] = binding->Value();
    }
    return true;
}

const std::string* HotKey::GetAction(int32_t code) const {
    auto found = bindings_.find(code);
    return found == bindings_.end() ? nullptr : &found->second;
}
