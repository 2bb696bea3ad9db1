/*
 * Binds the bar's elements to the layout and connects their clicks and hovers to the windows of
 * other classes. Those windows are looked up with Find at the moment of use, so one that does not
 * exist is passed over. Load comes first: it binds and hides elements, reads the level-up texts
 * and attaches the handlers last. The window buttons have consecutive ids, and this numbering ties
 * together the element array, the hot-key table and the hover handler. SetRequestButton keeps its
 * own state from call to call, apart from the click handlers.
 */
#include "windows/status/system_bar.h"

#include <algorithm>
#include <string>

#include "data/text_convert.h"
#include "data/text_table.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/global_sound.h"
#include "state/main_module_state.h"
#include "ui/gui_button.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "ui/xml_base.h"
#include "windows/items/equip_forge_ui.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/mall.h"
#include "windows/npc_quest/quest_info_ui.h"
#include "windows/services/message_box_ui.h"
#include "windows/services/pending_request.h"
#include "windows/services/suspend_win.h"
#include "windows/skills/skill_view_window_ui.h"
#include "windows/social/consortia_ui.h"
#include "windows/social/relation_ui.h"
#include "windows/status/personal_info_ui.h"
#include "windows/status/system_setup_ui.h"

namespace {

// The hot-key texts of the buttons 211002 to 211010; the skills button has none.
constexpr const char* kHotKeyTexts[SystemBar::kButtonCount] = {
    "PersonalInfoHotket", "ItemBagsHotket", nullptr,      "QuestHotket", "RelationHotket",
    "ConsortialtHotket",  "SystemHotket",   "HelpHotket", "ForgeEquip",
};

// The window a button opens, when the game made it.
GameWindowBase* ButtonWindow(int32_t id) {
    switch (id) {
        case SystemBar::kPersonalInfoButton:
            return CPersonalInfoUI::Find();
        case SystemBar::kItemBagsButton:
            return ItemBagsUI::Find();
        case SystemBar::kSkillButton:
            return CSkillViewWindowUI::Find();
        case SystemBar::kQuestButton:
            return QuestInfoUI::Find();
        case SystemBar::kRelationButton:
            return CRelationUI::Find();
        case SystemBar::kConsortiaButton:
            return CConsortiaUI::Find();
        case SystemBar::kSystemButton:
            return CSystemSetupUI::Find();
        case SystemBar::kForgeButton:
            return EquipForgeUI::Find();
        // kHelpButton has no case of its own, so it ends here like an unknown id, and
        // ToggleButtonWindow then does nothing.
        default:
            return nullptr;
    }
}

// The result is true with or without a window, so the click handlers built on it give the event
// code the same answer either way.
bool ToggleButtonWindow(int32_t id) {
    if (GameWindowBase* window = ButtonWindow(id)) window->Toggle();
    return true;
}

// A null camp, from a file without that element, leaves the table as it is. An entry without a
// Text, or whose Level is not an integer, is skipped and the reading goes on with the next.
void ReadCamp(TiXmlElement* camp, std::map<int32_t, std::wstring>& table) {
    if (!camp) return;
    for (TiXmlElement* entry = camp->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        int level = 0;
        const char* text = entry->Attribute("Text");
        if (entry->QueryIntAttribute("Level", &level) != TIXML_SUCCESS || !text) continue;
        std::wstring wide = AnsiToWide(text);
        // The cut follows the conversion, so it counts wide characters and not bytes of the code
        // page: 600 of them are cut to the first 512.
        if (wide.size() > SystemBar::kMaxLevelUpText) wide.resize(SystemBar::kMaxLevelUpText);
        table[level] = std::move(wide);
    }
}

}  // namespace

bool SystemBar::Load() {
    if (!LoadLayout("SystemBar.xml", kBar)) return false;
    UI::IGUIElement* bar = GetFrame();
    if (auto* window = dynamic_cast<UI::GUIWindow*>(bar))
        if (UI::GUIButton* close = window->GetCloseButton()) close->SetVisible(false);
    bar->SetEnable(false);
    bar->SetTexture(nullptr);
    // Element i is bound to id 211002 + i, so buttons_[8] is the forge button, 211010. A new
    // button must keep the ids without gaps and add its row to kHotKeyTexts.
    for (int32_t i = 0; i < kButtonCount; ++i) Listen(Require(buttons_[i], kPersonalInfoButton + i));
    if (UI::IGUIElement* request = Require(requestButton_, "Msg")) {
        Listen(request);
        request->SetVisible(false);
    }
    Listen(Require(mallButton_, "EnterMallBtn"));

    // The level-up window stands beside the bar, not in it.
    UI::IGUIElement* levelUp = g_pGUIManager->GetElementById(kLevelUpWindow, false);
    levelUpWindow_ = UI::ElementRef<UI::IGUIElement>(levelUp);
    if (!levelUp) return !Require(levelUpWindow_, kLevelUpWindow);
    levelUp->SetVisible(false);
    if (UI::IGUIElement* button = Require(levelUpButton_, "LevUpMsg")) {
        Listen(button);
        button->SetVisible(false);
    }
    Require(levelUpText_, levelUp, "Text");
    // A required element that was not found leaves the window inert; returning here keeps the
    // handlers from being attached to an incomplete bar.
    if (IsInert()) return false;
    bar->SetVisible(true);
    LoadLevelUpTexts();
    AnswerNotices();
    return true;
}

// Both tables are emptied before the file is opened, so a second call replaces the texts instead
// of mixing them with old ones. A root of another name also leaves them empty.
void SystemBar::LoadLevelUpTexts() {
    athens_.clear();
    sparta_.clear();
    XMLBase file;
    if (!file.Load((sbase::GetLocalizationRoot() + "/Settings/Sys/LevUpMsg.xml").c_str())) return;
    TiXmlElement* root = file.RootElement();
    if (!root || root->ValueStr() != "LevUpMsg") return;
    ReadCamp(root->FirstChildElement("Athens"), athens_);
    ReadCamp(root->FirstChildElement("Sparta"), sparta_);
}

void SystemBar::AnswerNotices() {
    OnIds(kRequestButton, 1, UI::Clicked, [](UI::GUIEvent&) {
        ShowPendingRequest(*GetMainModuleState().pendingRequests);
        // Whether a box came up is known only after ShowPendingRequest has run, so the sound
        // depends on what is on the screen then.
        if (MessageBoxUI* box = MessageBoxUI::Find(); box && box->IsShown())
            PlaySoundByIndex(kWindowOpenSound);
        return true;
    });
    OnIds(kMallButton, 1, UI::Clicked, [](UI::GUIEvent&) {
        if (CMall* mall = CMall::Find()) mall->Toggle();
        return true;
    });
    // The sheet shows fresh values, and the guild window the association's items.
    OnIds(kPersonalInfoButton, 1, UI::Clicked, [](UI::GUIEvent&) {
        // Refreshing before the toggle means the values are asked for before the sheet appears;
        // the click that closes the sheet refreshes it as well.
        if (CPersonalInfoUI* sheet = CPersonalInfoUI::Find()) sheet->Refresh();
        return ToggleButtonWindow(kPersonalInfoButton);
    });
    OnIds(kConsortiaButton, 1, UI::Clicked, [](UI::GUIEvent&) {
        if (CMall* mall = CMall::Find()) mall->RequestAssociationItems();
        return ToggleButtonWindow(kConsortiaButton);
    });
    // The help button opens nothing.
    for (int32_t id :
         {kItemBagsButton, kSkillButton, kQuestButton, kRelationButton, kSystemButton, kForgeButton})
        OnIds(id, 1, UI::Clicked, [id](UI::GUIEvent&) { return ToggleButtonWindow(id); });
    // The range starts at 211002 and spans nine ids, which keeps the table index within 0 to 8:
    // the quest button gives 211005 - 211002 = 3, "QuestHotket".
    OnIds(kPersonalInfoButton, kButtonCount, UI::Hovered, [this](UI::GUIEvent& event) {
        ShowHotKey(event.caller, kHotKeyTexts[event.caller->GetID() - kPersonalInfoButton]);
        return false;
    });
    // ShowHotKey only adds text to the shared tooltip, so the previous button's text has to be
    // cleared when the mouse leaves.
    OnAny(UI::Left, [](UI::GUIEvent&) {
        if (CSuspendWin* tooltip = CSuspendWin::Find()) tooltip->Clear();
        return false;
    });
}

// The key is null for the skills button, whose hover therefore shows no tooltip.
void SystemBar::ShowHotKey(UI::IGUIElement* button, const char* key) {
    CSuspendWin* tooltip = CSuspendWin::Find();
    if (!key || !tooltip) return;
    tooltip->AddText(TextTable::Instance()->GetMessage(key));
    // Up and to the left of the button: the box's right edge 9 left of it, its foot 2 below its top.
    const UI::GUIRect rect = button->GetAbsoluteRect();
    // A button at left 500 and top 700 passes 492 and 703; fractions are dropped before the
    // offsets are applied.
    tooltip->Resize(CSuspendWin::LeftAbove, false, static_cast<int32_t>(rect.left) - 8,
                    static_cast<int32_t>(rect.top) + 3);
}

// Show(false) is used and not Toggle, which would open the windows that are closed at that moment.
void SystemBar::HideWindows() {
    GameWindowBase* windows[] = {CPersonalInfoUI::Find(), ItemBagsUI::Find(),     CSkillViewWindowUI::Find(),
                                 CRelationUI::Find(),     CSystemSetupUI::Find(), CConsortiaUI::Find(),
                                 QuestInfoUI::Find()};
    for (GameWindowBase* window : windows) {
        // A window without its element has nothing on the screen to close.
        UI::IGUIElement* frame = window ? window->GetFrame() : nullptr;
        if (!frame) continue;
        window->Show(false);
        if (g_pGUIManager) g_pGUIManager->BringToTop(frame);
    }
}

// Calls of false, true, true give the alphas 1.0, 0.9 and 0.8, and the next false restores 1.0.
// When the very first call is true, the fading branch can never be taken and the button stays at
// full alpha.
void SystemBar::SetRequestButton(bool on) {
    if (!requestSeen_) {
        requestSeen_ = true;
        firstRequestValue_ = on;
    } else if (on && on != firstRequestValue_) {
        // Faded out is as far as it goes: a long wait must not drive the alpha below zero.
        requestAlpha_ = std::max(0.0f, requestAlpha_ - 0.1f);
    } else if (!on) {
        requestAlpha_ = 1.0f;
    }
    // Stored before the element is looked up, so IsRequestButtonShown answers from the last call
    // even when the button is gone.
    requestShown_ = on;
    if (UI::IGUIElement* button = requestButton_.Get()) {
        button->SetImageColor(Color(1.0f, 1.0f, 1.0f, requestAlpha_));
        button->SetVisible(on);
    }
}
