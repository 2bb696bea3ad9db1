/*
 * Draws one sale slot into a row of elements and gives the buying and selling windows their shared
 * tooltip and trade notices. The functions keep no state: the caller owns the StallRow and passes
 * the slot in. PrepareStallRow comes first, once the elements are known to exist, as it uses them
 * untested; the other functions put up with missing ones.
 */
#include "windows/items/stall_rows.h"

#include <string>

#include "data/item_record.h"
#include "data/text_table.h"
#include "sbase/data_root.h"
#include "ui/gui_element.h"
#include "windows/items/item_view_ui.h"
#include "windows/services/shortcut_icon.h"
#include "windows/social/special_msg_ui.h"
#include "world/stall.h"

namespace {

UI::IGUIElement* IconOf(StallRow& row) {
    UI::IGUIElement* cell = row.cell.Get();
    // Looked up at each use, so callers must be ready for null when the cell is gone.
    return cell ? cell->GetChild(0) : nullptr;
}

void SetShown(UI::ElementRef<UI::IGUIElement>& ref, bool shown) {
    if (UI::IGUIElement* element = ref.Get()) element->SetVisible(shown);
}

}  // namespace

void ShowStallRowIcon(StallRow& row, const ItemRecord& item) {
    UI::IGUIElement* icon = IconOf(row);
    // Without base data there is no picture to choose, and the icon stays as it was.
    if (!icon || !item.base) return;
    shortcut::ShowItem(icon, *item.base, sbase::GetLocalizationRoot() + "/UI/Texture/icon.rvo");
    icon->SetVisible(true);
}

void HideStallRowIcon(StallRow& row) {
    if (UI::IGUIElement* icon = IconOf(row)) icon->SetVisible(false);
}

void PrepareStallRow(StallRow& row) {
    row.row.Get()->SetTexture(nullptr);
    row.price.Get()->SetTexture(nullptr);
    for (UI::IGUIElement* quiet : {row.price.Get(), row.cell.Get(), row.money.Get(), row.bijou.Get()})
        quiet->SetIgnoreMouse(true);
    row.money.Get()->SetVisible(false);
    row.bijou.Get()->SetVisible(false);
    HideStallRowIcon(row);
}

void ShowStallRow(StallRow& row, const StallSlot& slot) {
    // Everything is wiped before the slot is looked at, so a slot that has lost its goods leaves
    // no old price, count or icon behind.
    SetShown(row.money, false);
    SetShown(row.bijou, false);
    HideStallRowIcon(row);
    if (UI::IGUIElement* cell = row.cell.Get()) cell->SetText(L"");
    if (UI::IGUIElement* price = row.price.Get()) price->SetText(L"");
    const ItemRecord* item = slot.item;
    if (!item || !item->base) return;
    // Money decides: 500 Money shows the Money marker and 500, while 0 Money with 20 Bijou shows
    // the Bijou marker and 20. With both set, only the Money price appears.
    const bool money = slot.money != 0;
    SetShown(money ? row.money : row.bijou, true);
    if (UI::IGUIElement* price = row.price.Get()) {
        const std::wstring line = std::wstring(TextTable::Instance()->GetMessage("TotalPrice")) +
                                  std::to_wstring(money ? slot.money : slot.bijou);
        price->SetText(line.c_str());
    }
    if (UI::IGUIElement* cell = row.cell.Get(); cell && item->count != 1)
        cell->SetText(std::to_wstring(item->count).c_str());
    ShowStallRowIcon(row, *item);
}

bool ShowStallTooltip(const StallSlot& slot, const UI::IGUIElement* element) {
    ItemViewUI* tooltip = ItemViewUI::Find();
    // A missing tooltip window or element gives false as well, just like an empty slot.
    if (!slot.item || !slot.item->base || !tooltip || !element) return false;
    tooltip->ShowBeside(slot.item, true, 0, *element);
    return true;
}

void HideStallTooltip() {
    if (ItemViewUI* tooltip = ItemViewUI::Find()) tooltip->Show(false);
}

void StallNotice(const char* key) {
    // Without the message window the notice is simply dropped.
    if (CSpecialMsgUI* notices = CSpecialMsgUI::Find())
        notices->AddMessage(PERSONAL_MSG_TRADE, TextTable::Instance()->GetMessage(key));
}
