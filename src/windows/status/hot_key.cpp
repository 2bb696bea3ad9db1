#include "windows/status/hot_key.h"

#include <string_view>

#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/module_request.h"
#include "ui/gui_event.h"
#include "ui/igui_manager.h"
#include "windows/items/equip_forge_ui.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/mall.h"
#include "windows/npc_quest/quest_info_ui.h"
#include "windows/services/hand_ui.h"
#include "windows/skills/new_skill_ui.h"
#include "windows/skills/skill_view_window_ui.h"
#include "windows/social/consortia_ui.h"
#include "windows/social/relation_ui.h"
#include "windows/status/godward_map.h"
#include "windows/status/personal_info_ui.h"
#include "windows/status/screenshot.h"
#include "windows/status/system_setup_ui.h"

const char* const HotKey::kActionNames[] = {
    "GUIManager",   "SystemSetup", "Quest",     "LivingSkill", "ItemBags", "SkillView",
    "PersonalInfo", "Relation",    "Consortia", "Help",        "WorldMap", "EquipForge",
    "ScreensHot",   "Skill1",      "Skill2",    "Skill3",      "Skill4",   "Skill5",
    "Skill6",       "Skill7",      "Skill8",    "SkillF1",     "SkillF2",  "SkillF3",
    "SkillF4",      "SkillF5",     "SkillF6",   "SkillF7",     "SkillF8",  nullptr,
};

namespace {

bool IsHotKeyAction(const char* name) {
    for (const char* const* action = HotKey::kActionNames; *action; ++action)
        if (std::string_view(name) == *action) return true;
    return false;
}

int32_t HotKeyAttribute(TiXmlElement* element, const char* name) {
    int value = 0;
    return element->QueryIntAttribute(name, &value) == TIXML_SUCCESS ? value : 0;
}

// Opens a closed window or closes an open one, with its sound; a window the game has not made
// stays as it is.
template <class Window>
void ToggleWindow() {
    if (Window* window = Window::Find()) window->Toggle();
}

struct NamedAction {
    std::string_view name;
    void (*run)();
};

// A skill key lets go of whatever the cursor holds before the slot is used, so that the key
// never drops it onto the slot.
template <size_t Slot>
void UseSkillBarSlot() {
    if (HandUI* hand = HandUI::Find()) hand->Clear();
    if (NewSkillUI* bar = NewSkillUI::Find()) bar->UseSlot(Slot);
}

// The actions that run today. "LivingSkill" and "Help" do nothing by design.
constexpr NamedAction kRunnableActions[] = {
    {"GUIManager",
     [] {
         if (g_pGUIManager) g_pGUIManager->SetVisible(!g_pGUIManager->IsVisible());
     }},
    {"SystemSetup", &ToggleWindow<CSystemSetupUI>},
    {"Quest", &ToggleWindow<QuestInfoUI>},
    {"ItemBags", &ToggleWindow<ItemBagsUI>},
    {"SkillView", &ToggleWindow<CSkillViewWindowUI>},
    // The sheet shows fresh values, as from its system bar button: the guild and duty it names
    // may have come after its last refresh.
    {"PersonalInfo",
     [] {
         if (CPersonalInfoUI* sheet = CPersonalInfoUI::Find()) sheet->Refresh();
         ToggleWindow<CPersonalInfoUI>();
     }},
    {"Relation", &ToggleWindow<CRelationUI>},
    // The guild window shows the guild mall as well, whose goods come on the first opening.
    {"Consortia",
     [] {
         if (CMall* mall = CMall::Find()) mall->RequestAssociationItems();
         ToggleWindow<CConsortiaUI>();
     }},
    // The world map opens and closes without a sound.
    {"WorldMap",
     [] {
         if (CGodwardMap* map = CGodwardMap::Find()) map->Show(!map->IsShown());
     }},
    {"EquipForge",
     [] {
         if (EquipForgeUI* forge = EquipForgeUI::Find()) forge->ToggleFromKey();
     }},
    {"ScreensHot", [] { TakeScreenshot(); }},
    {"Skill1", &UseSkillBarSlot<0>},
    {"Skill2", &UseSkillBarSlot<1>},
    {"Skill3", &UseSkillBarSlot<2>},
    {"Skill4", &UseSkillBarSlot<3>},
    {"Skill5", &UseSkillBarSlot<4>},
    {"Skill6", &UseSkillBarSlot<5>},
    {"Skill7", &UseSkillBarSlot<6>},
    {"Skill8", &UseSkillBarSlot<7>},
    {"SkillF1", &UseSkillBarSlot<8>},
    {"SkillF2", &UseSkillBarSlot<9>},
    {"SkillF3", &UseSkillBarSlot<10>},
    {"SkillF4", &UseSkillBarSlot<11>},
    {"SkillF5", &UseSkillBarSlot<12>},
    {"SkillF6", &UseSkillBarSlot<13>},
    {"SkillF7", &UseSkillBarSlot<14>},
    {"SkillF8", &UseSkillBarSlot<15>},
};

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
        const int32_t code =
            UI::HotKeyCode(key, HotKeyAttribute(binding, "Alt") != 0, HotKeyAttribute(binding, "Shift") != 0,
                           HotKeyAttribute(binding, "Ctrl") != 0);
        if (IsHotKeyAction(binding->Value())) bindings_[code] = binding->Value();
    }
    return true;
}

const std::string* HotKey::GetAction(int32_t code) const {
    auto found = bindings_.find(code);
    return found == bindings_.end() ? nullptr : &found->second;
}

bool HotKey::OnEvent(UI::GUIEvent* event) {
    if (!event || event->type != UI::GUIEventKey || event->isChar) return false;
    int32_t code = UI::HotKeyCode(event->keyCode, event->alt != 0, event->shift != 0, event->ctrl != 0);
    if (event->keyDown) {
        if (GetAction(code)) pressed_[event->keyCode] = code;
        return false;
    }
    // Released without the modifier it was pressed with: the press's binding counts.
    if (auto press = pressed_.find(event->keyCode); press != pressed_.end()) {
        if (!GetAction(code)) code = press->second;
        pressed_.erase(press);
    }
    const std::string* action = GetAction(code);
    if (action && (code == kEverywhereCode || g_nCurModuleID == MODULE_MAIN)) RunAction(*action);
    return false;
}

void HotKey::RunAction(const std::string& action) {
    for (const NamedAction& named : kRunnableActions)
        if (named.name == action) named.run();
}
