// The dial's answers to the player: prize tooltips, its buttons and the window's moves.
#include "ui/gui_button.h"
#include "ui/gui_window.h"
#include "windows/dial_ui.h"
#include "windows/item_view_ui.h"

// Tells events apart by kind and calling element, without the base class's binding table. It
// returns false even after acting, so the event still counts as unhandled.
bool CDialUI::OnEvent(UI::GUIEvent* event) {
    if (IsInert() || !GetFrame() || !event || event->type != UI::GUIEventGUI || !event->caller) return false;
    UI::IGUIElement* caller = event->caller;
    switch (event->guiKind) {
        case UI::Hovered:
            if (const int32_t slot = SlotOf(caller); slot >= 0) ShowPrizeTooltip(slot, caller);
            break;
        case UI::Left:
            // Leaving any other element does not touch the tooltip, which this window shares with
            // others.
            if (ItemViewUI* tooltip = ItemViewUI::Find(); tooltip && SlotOf(caller) >= 0)
                tooltip->Show(false);
            break;
        case UI::Clicked:
            OnClicked(caller);
            break;
        case UI::WindowMoved:
            // A move reported by an element other than the frame is ignored.
            if (caller == GetFrame()) MoveBackOnScreen();
            break;
        default:
            break;
    }
    return false;
}

// Each prize owns three consecutive ids from kFirstSlot on, so offsets 6, 7 and 8 all give slot 2.
// The id alone is not enough: the caller must also be one of that slot's own elements, otherwise
// the answer is -1.
int32_t CDialUI::SlotOf(const UI::IGUIElement* caller) const {
    const int32_t offset = caller->id - kFirstSlot;
    if (offset < 0 || offset >= 3 * kPrizes) return -1;
    const int32_t slot = offset / 3;
    const SlotElements& elements = slots_[static_cast<size_t>(slot)];
    const bool own =
        caller == elements.cell.Get() || caller == elements.icon.Get() || caller == elements.lit.Get();
    return own ? slot : -1;
}

void CDialUI::ShowPrizeTooltip(int32_t slot, const UI::IGUIElement* at) const {
    const ItemRecord& prize = prizes_[static_cast<size_t>(slot)];
    ItemViewUI* tooltip = ItemViewUI::Find();
    // A prize record without a base item has nothing to describe.
    if (tooltip == nullptr || prize.base == nullptr) return;
    tooltip->ShowBeside(&prize, true, 0, *at);
}

void CDialUI::OnClicked(const UI::IGUIElement* caller) {
    // The cast gives null when the frame is not a window element; the frame's own close button is
    // then left out of the comparison below.
    auto* window = dynamic_cast<UI::IGUIWindow*>(GetFrame());
    if (caller == spinButton_.Get()) {
        SetUsable(spinButton_, false);
        Spin();
    } else if (caller == closeButton_.Get() || (window != nullptr && caller == window->GetCloseButton())) {
        Close();
    } else if (caller == addButton_.Get()) {
        SendAddItem();
    } else if (caller == stopButton_.Get()) {
        Stop();
    } else if (caller == againButton_.Get()) {
        SendRun();
    }
}
