#include "ui/gui_check_box.h"
#include "ui/gui_event.h"
#include "windows/items/item_view_ui.h"
#include "windows/items/mall.h"

bool CMall::OnCellHovered(UI::IGUIElement* cell, const CellPlace& at) {
    const Good* good = FindGood(at.page, at.index);
    ItemViewUI* tooltip = ItemViewUI::Find();
    if (!good || !tooltip) return true;
    tooltip->ShowBeside(&good->item, false, ItemViewUI::DiscountPrices, *cell);
    return true;
}

bool CMall::OnCellChecked(UI::GUICheckBox* cell, const CellPlace& at) {
    if (FindGood(at.page, at.index))
        SelectCell(at.page, at.index);
    else
        cell->SetChecked(false);
    return true;
}

bool CMall::OnEvent(UI::GUIEvent* event) {
    if (!event || event->type != UI::GUIEventGUI || !event->caller) return false;
    if (OnAssociationEvent(event)) return true;
    if (IsInert()) return false;
    UI::IGUIElement* caller = event->caller;
    // Notices of other windows' elements reach here too: only the mall's own are answered.
    const CellPlace at = CellOf(caller->GetID());
    UI::GUICheckBox* cell =
        at.page >= 0 && Cell(at.page, at.index) == caller ? Cell(at.page, at.index) : nullptr;
    switch (event->guiKind) {
        case UI::Hovered:
            return cell && OnCellHovered(cell, at);
        case UI::Left:
            if (cell)
                if (ItemViewUI* tooltip = ItemViewUI::Find()) tooltip->Show(false);
            return false;
        case UI::Clicked:
            if (caller == buyButton_.Get()) {
                Buy();
                return true;
            }
            if (caller == payButton_.Get()) {
                OpenPaymentPage();
                return true;
            }
            return false;
        case UI::CheckChanged:
            return cell && OnCellChecked(cell, at);
        case UI::WindowMoved:
            if (caller == GetFrame()) MoveBackOnScreen();
            return false;
        default:
            return false;
    }
}
