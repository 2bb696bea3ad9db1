/*
 * Fills a character sheet with the main player's values and explains its labels. Init finds each
 * text and label by name and leaves the sheet hidden; Refresh then rewrites the texts whenever a
 * ValuesChanged notice arrives. Texts and values are paired only by their index, and labels get
 * their ids from their place in a table, so the order of the tables matters. The handlers bound in
 * the constructor show tooltips, toggle the DesignateUI window and bring the sheet back when it is
 * moved.
 */
#include "windows/status/personal_info_ui.h"

#include <cwchar>
#include <string>

#include "data/text_table.h"
#include "platform/win/code_page.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/gui_element.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "windows/services/suspend_win.h"
#include "windows/status/designate_ui.h"
#include "world/player.h"

namespace {

// The value texts in the order Refresh fills them.
constexpr const char* kSheetValueNames[CPersonalInfoUI::kValues] = {
    "RoleNameText",    "BeliefText",          "ClassText",
    "CreditText",      "KnightText",          "UnionText",
    "DutyText",        "ContributeText",      "LevelText",
    "EXPText",         "NextExpText",         "HPText",
    "MPText",          "AttackText",          "DefendText",
    "MagicAttackText", "MagicDefendText",     "CureText",
    "HitText",         "DodgeText",           "CritAppendText",
    "CritDefendText",  "PhyDamageAppendText", "MagicDamageAppendText",
    "DamageSorbText",
};

// The labels by id from 281101 on, and the key of the text each explains itself with.
struct SheetLabel {
    // The element's name in the layout, by which Init finds the label.
    const char* name;
    // The key of the text that the tooltip shows while the mouse is over the label.
    const char* hoverKey;
};

// An entry's index is its id less kFirstLabel, so one put in the middle shifts the ids of those
// after it. The role name has a value but no label, so label n explains value n + 1: "Class" is
// label 1 and "ClassText" is value 2.
constexpr SheetLabel kSheetLabels[CPersonalInfoUI::kLabels] = {
    {"Belief", "Faithpro"},
    {"Class", "Jobpro"},
    {"Credit", "Popularitypro"},
    {"Knight", "Nobilitypro"},
    {"Union", "Unionpro"},
    {"Duty", "Positionpro"},
    {"Contribute", "Contributepro"},
    {"Level", "levelpro"},
    {"EXP", "Exppro"},
    {"NextExp", "NextExppro"},
    {"HP", "Hppro"},
    {"MP", "Mppro"},
    {"Attack", "Attackpro"},
    {"Defend", "Defendpro"},
    {"MagicAttack", "Mattackpro"},
    {"MagicDefend", "Mdefendpro"},
    {"Cure", "Curepro"},
    {"Hit", "Hitpro"},
    {"Dodge", "Dodgepro"},
    {"CritAppend", "CritAppendpro"},
    {"CritDefend", "CritDefendpro"},
    {"PhyDamageAppend", "PhyDamageAppendpro"},
    {"MagicDamageAppend", "MagDamageAppendpro"},
    {"DamageSorb", "DamageSorbpro"},
};

// Texts are formatted into buffers of this many characters (keys of as many bytes).
constexpr size_t kSheetTextSize = 260;

// Makes a key from the number and returns the text under it: "B%d" with 2 asks for "B2". A null
// text becomes an empty string, since a wstring cannot be built from null.
std::wstring SheetKeyed(const char* format, int32_t value) {
    char key[kSheetTextSize] = {};
    std::snprintf(key, sizeof key, format, value);
    const wchar_t* text = TextTable::Instance()->GetMessage(key);
    return text ? text : L"";
}

std::wstring SheetNumber(int64_t value) { return std::to_wstring(value); }

// Keeps two decimals, so 12.5 reads "12.50".
std::wstring SheetReal(float value) {
    wchar_t text[kSheetTextSize] = {};
    std::swprintf(text, kSheetTextSize, L"%.2f", static_cast<double>(value));
    return text;
}

}  // namespace

bool CPersonalInfoUI::Init() {
    if (!LoadLayout("PersonalInfoUI.xml", kWindowId)) return false;
    UI::IGUIElement* window = GetFrame();
    for (int32_t v = 0; v < kValues; ++v) Require(values_[v], window, kSheetValueNames[v]);
    for (int32_t l = 0; l < kLabels; ++l) Require(labels_[l], window, kSheetLabels[l].name);
    // One check after both loops is enough, and the loop below relies on it when it uses the label
    // pointers untested.
    if (IsInert()) return false;
    window->SetEnable(true);
    Listen(window);
    for (const auto& label : labels_) {
        // Each label is listened to by itself, because the hover and click handlers compare the
        // event's caller with the label.
        Listen(label.Get());
        label.Get()->SetResponseMouse(true);
    }
    window->UpdateRenderBuffer();
    window->SetVisible(false);
    if (g_pGUIManager) g_pGUIManager->BringToTop(window);
    if (auto* frame = dynamic_cast<UI::IGUIWindow*>(window)) frame->SetUseEsc(true);
    return true;
}

void CPersonalInfoUI::Refresh() {
    ++refreshes_;
    CPlayer* player = MainPlayer;
    // The constructor subscribes before Init runs, so a notice may come while there are no texts
    // yet; the test of the first one covers that. The count above rises even for a call that stops
    // here.
    if (!player || IsInert() || !values_[0]) return;
    const PlayerSheetValues& sheet = player->sheetValues;
    // The order must be that of kSheetValueNames, so a new value goes in at the same place in
    // both. A player without a consortia gets an empty text for it.
    const std::wstring texts[kValues] = {
        platform::AnsiToWideText(player->GetName()),
        SheetKeyed("B%d", sheet.belief),
        SheetKeyed("%d", player->playerClass),
        SheetNumber(sheet.popularity),
        platform::AnsiToWideText(player->titleList.GetCurrentTitleText()),
        player->consortia ? platform::AnsiToWideText(player->consortia->name) : std::wstring(),
        SheetKeyed("G%d", player->duty),
        SheetNumber(sheet.contribution),
        SheetNumber(player->level),
        SheetNumber(player->experience),
        SheetNumber(player->nextExperience),
        SheetNumber(player->maxHp),
        SheetNumber(player->maxMp),
        SheetNumber(sheet.attack),
        SheetNumber(sheet.defence),
        SheetNumber(sheet.magicAttack),
        SheetNumber(sheet.magicDefence),
        SheetReal(sheet.healing),
        SheetNumber(sheet.hit),
        SheetNumber(sheet.dodge),
        SheetNumber(sheet.critBonus),
        SheetNumber(sheet.critDefence),
        SheetReal(sheet.physicalBonus),
        SheetReal(sheet.magicBonus),
        SheetNumber(sheet.absorption),
    };
    for (int32_t v = 0; v < kValues; ++v)
        if (UI::IGUIElement* text = values_[v].Get()) text->SetText(texts[v].c_str());
}

CPersonalInfoUI::CPersonalInfoUI()
    : valuesTold_(WorldEvents().Subscribe<ValuesChanged>([this](const ValuesChanged&) { Refresh(); })) {
    // Until the sheet is built, what is offered to it goes no further.
    Before([this](UI::GUIEvent& event) -> std::optional<bool> {
        if (event.type == UI::GUIEventGUI && !GetFrame()) return true;
        // No answer here leaves the event to the handlers bound below.
        return std::nullopt;
    });
    // A label answers by its id and only as the sheet's own element.
    for (int32_t label = 0; label < kLabels; ++label)
        OnIds(kFirstLabel + label, 1, UI::Hovered, [this, label](UI::GUIEvent& event) {
            CSuspendWin* tooltip = CSuspendWin::Find();
            if (event.caller == labels_[label].Get() && tooltip) {
                // The text is added to what the tooltip holds; the Left handler below clears it
                // again.
                tooltip->AddText(TextTable::Instance()->GetMessage(kSheetLabels[label].hoverKey));
                tooltip->ShowAt(false, event.caller->GetAbsoluteRect());
            }
            return false;
        });
    OnAny(UI::Left, [](UI::GUIEvent&) {
        if (CSuspendWin* tooltip = CSuspendWin::Find()) tooltip->Clear();
        return false;
    });
    OnIds(kTitleLabel, 1, UI::Clicked, [this](UI::GUIEvent& event) {
        // The id less the first one gives the label's index, and the caller must be that very
        // element.
        if (event.caller == labels_[kTitleLabel - kFirstLabel].Get())
            if (DesignateUI* titles = DesignateUI::Find()) titles->Show(!titles->IsShown());
        return false;
    });
    OnAny(UI::WindowMoved, [this](UI::GUIEvent& event) {
        // The notice is taken from any element, so a move of something other than the sheet's own
        // frame is passed over.
        if (event.caller == GetFrame()) MoveBackOnScreen();
        return false;
    });
}
