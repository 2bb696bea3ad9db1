#include <optional>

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

CMall::CMall() {
    // The guild window's mall page is answered before the table, which is deaf while the item
    // mall lacks its layout: the page lives on in the guild window all the same.
    Before([this](UI::GUIEvent& event) -> std::optional<bool> {
        if (OnAssociationEvent(&event)) return true;
        return std::nullopt;
    });
}

void CMall::AnswerNotices() {
    // Notices of other windows' elements reach here too: only the mall's own are answered.
    for (int32_t page = 0; page < kCategories; ++page)
        for (int32_t index = 0; index < kPageCells; ++index) {
            UI::GUICheckBox* cell = Cell(page, index);
            const CellPlace at{page, index};
            OnElement(cell, UI::Hovered, [this, cell, at](UI::GUIEvent&) { return OnCellHovered(cell, at); });
            OnElement(cell, UI::Left, [](UI::GUIEvent&) {
                if (ItemViewUI* tooltip = ItemViewUI::Find()) tooltip->Show(false);
                return false;
            });
            OnElement(cell, UI::CheckChanged,
                      [this, cell, at](UI::GUIEvent&) { return OnCellChecked(cell, at); });
        }
    OnElement(buyButton_.Get(), UI::Clicked, [this](UI::GUIEvent&) {
        Buy();
        return true;
    });
    OnElement(payButton_.Get(), UI::Clicked, [this](UI::GUIEvent&) {
        OpenPaymentPage();
        return true;
    });
    OnElement(GetFrame(), UI::WindowMoved, [this](UI::GUIEvent&) {
        MoveBackOnScreen();
        return false;
    });
}
