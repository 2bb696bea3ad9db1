// The target window's state icons: which of the target's states show, in which place, and the
// tooltip of one.
#include <string>

#include "data/text_table.h"
#include "platform/win/code_page.h"
#include "state/engine_handles.h"
#include "ui/color.h"
#include "ui/gui_element.h"
#include "ui/igui_manager.h"
#include "windows/items/item_view_ui.h"
#include "windows/services/suspend_win.h"
#include "windows/status/state_info.h"
#include "windows/status/target_info.h"
#include "world/game_object.h"

namespace {

void ClearTargetSlot(TargetInfo::StateSlot& slot) {
    slot.id = -1;
    slot.style = -1;
    slot.timeText.clear();
    slot.name.clear();
    slot.note.clear();
    slot.iconPos[0] = slot.iconPos[1] = 0.0f;
    slot.iconSize[0] = slot.iconSize[1] = 0.0f;
    if (UI::IGUIElement* icon = slot.icon.Get()) icon->SetVisible(false);
}

// What the status file says of the state, into a slot; its icon, if any, is left alone.
void FillTargetSlot(TargetInfo::StateSlot& slot, int32_t id) {
    const StateInfo info = ReadStateInfo(g_pStatusIni, id);
    slot.id = id;
    slot.style = info.style;
    slot.timeText = std::to_wstring(info.seconds) + TextTable::Instance()->GetMessage("Second");
    slot.name = info.name;
    slot.note = info.note;
    slot.iconPos[0] = info.iconPos[0];
    slot.iconPos[1] = info.iconPos[1];
    slot.iconSize[0] = info.iconSize[0];
    slot.iconSize[1] = info.iconSize[1];
}

// The slot takes the state and its icon shows it.
void ShowTargetSlot(TargetInfo::StateSlot& slot, const TargetInfo::StateSlot& state) {
    UI::ElementRef<UI::IGUIElement> icon = slot.icon;
    slot = state;
    slot.icon = icon;
    if (UI::IGUIElement* element = icon.Get()) {
        element->SetTexturePos(state.iconPos[0], state.iconPos[1]);
        element->SetVisible(true);
    }
}

}  // namespace

void TargetInfo::LoadStates() {
    UI::IGUIElement* states = g_pGUIManager ? g_pGUIManager->GetElementByName("StateWnd", false) : nullptr;
    stateWindow_ = UI::ElementRef<UI::IGUIElement>(states);
    if (!states) {
        Require(stateWindow_, "StateWnd");
        return;
    }
    states->SetIgnoreMouse(true);
    for (int32_t i = 0; i < kStateSlots; ++i) {
        StateSlot& slot = slots_[static_cast<size_t>(i)];
        slot.icon = UI::ElementRef<UI::IGUIElement>(states->GetChildById(kFirstStateIcon + i, false));
        UI::IGUIElement* icon = slot.icon.Get();
        if (!icon) {
            Require(slot.icon, kFirstStateIcon + i);
            continue;
        }
        icon->SetVisible(false);
        icon->SetResponseMouse(true);
        Listen(icon);
    }
}

void TargetInfo::ClearStates() {
    for (StateSlot& slot : slots_) ClearTargetSlot(slot);
    for (StateSlot& spare : spares_) ClearTargetSlot(spare);
}

void TargetInfo::StepStates(const CGameObject& target) {
    const std::vector<int32_t>& ids = target.status.stateIds;
    if (ids.empty())
        for (StateSlot& slot : slots_)
            if (slot.id != -1) ClearTargetSlot(slot);
    if (ids == stateIds_) return;
    stateIds_ = ids;
    refresh_ = true;
    RebuildStates();
}

void TargetInfo::RebuildStates() {
    ClearStates();
    size_t shown = 0;
    size_t spares = 0;
    // Beneficial states take the places in the list's order; harmful ones wait and follow them,
    // the last first.
    for (int32_t id : stateIds_) {
        StateSlot state;
        FillTargetSlot(state, id);
        if (state.style != 0) {
            if (shown < slots_.size()) ShowTargetSlot(slots_[shown++], state);
        } else if (spares < spares_.size()) {
            spares_[spares++] = std::move(state);
        }
    }
    while (spares > 0 && shown < slots_.size()) ShowTargetSlot(slots_[shown++], spares_[--spares]);
}

void TargetInfo::ShowStateTooltip(const StateSlot& slot, const UI::GUIRect& at) {
    CSuspendWin* tooltip = CSuspendWin::Find();
    if (slot.id == -1 || !slot.icon.Get() || !tooltip) return;
    const Color nameColour = slot.style != 0 ? Color(0.0f, 1.0f, 0.0f, 1.0f) : Color(1.0f, 0.0f, 0.0f, 1.0f);
    // The name's colour ends with it: the note and the time are in white.
    const std::wstring white = ItemViewUI::FormatColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    tooltip->Clear();
    tooltip->AddLine(
        (ItemViewUI::FormatColor(nameColour) + platform::AnsiToWideText(slot.name) + white).c_str());
    tooltip->AddLine(platform::AnsiToWideText(slot.note).c_str());
    tooltip->AddLine((TextTable::Instance()->GetMessage("ContinuedTime") + slot.timeText).c_str());
    // Laid out at the box's width, so that a long note wraps and the lines stand apart.
    tooltip->ShowAt(true, at);
}
