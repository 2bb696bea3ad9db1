/*
 * Builds the item mall's window from its layout and draws the catalogue into it. Init resolves
 * every element once into parallel arrays that share one slot number per cell, and the later
 * methods reach elements through the range-checked Cell and CellText. FillList blanks the window
 * through ClearList, then lets ShowGood write each good; because ShowGood leaves some parts
 * untouched, the clearing has to come first. The getters at the end read back what the elements
 * currently show.
 */
#include <string>

#include "data/item_base.h"
#include "data/text_table.h"
#include "state/engine_handles.h"
#include "ui/gui_button.h"
#include "ui/gui_check_box.h"
#include "ui/gui_list_box.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_tab_bar.h"
#include "ui/igui_manager.h"
#include "windows/items/mall.h"
#include "windows/services/close_on_esc.h"
#include "windows/services/shortcut_icon.h"

namespace {

// The balance's slice and each list's scroll track are one-pixel cells the window stretches.
constexpr float kBalanceStretch = 115.0f;
constexpr float kTrackStretch = 310.0f;

// Color is filled in place by its own FromBytes, so this wrapper makes it usable as an expression;
// alpha is fixed at opaque.
Color FromBytes(uint8_t red, uint8_t green, uint8_t blue) {
    Color colour;
    colour.FromBytes(red, green, blue, 0xFF);
    return colour;
}

// Accepts null so that the result of CellText can be passed straight in.
void SetLine(UI::IGUIElement* text, const std::wstring& line) {
    if (text) text->SetText(line.c_str());
}

}  // namespace

// Splits a cell id into page and index by the page stride, the reverse of the numbering used in
// InitItemMall. Ids before the first cell are turned away first, since division truncates toward
// zero: an offset of -1 would give page 0 and index -1, which the upper-bound test lets through.
// Ids in the gap between a page's last cell and the next stride give the default place too.
CMall::CellPlace CMall::CellOf(int32_t id) {
    const int32_t offset = id - kFirstCell;
    if (offset < 0) return {};
    const int32_t page = offset / kPageStride;
    const int32_t index = offset % kPageStride;
    if (page >= kCategories || index >= kPageCells) return {};
    return CellPlace{page, index};
}

// The first result is held in a local instead of being returned at once, so the association page
// is set up even when the item mall fails. Its own outcome does not reach the caller.
bool CMall::Init() {
    const bool itemMall = InitItemMall();
    // The guild window's page is a part of its own: missing, it leaves the item mall whole.
    InitAssociationPage();
    return itemMall;
}

bool CMall::InitItemMall() {
    if (!LoadLayout("MallUIConfig.xml", kWindow)) return false;
    UI::IGUIElement* window = GetFrame();
    Require(buyButton_, kBuyButton);
    Require(payButton_, kPayButton);
    Require(balance_, window, "StoneText");
    UI::ElementRef<UI::IGUIElement> balanceFrame;
    Require(balanceFrame, window, "StoneMid");
    UI::IGUIElement* bar = Require(tabBar_, window, "MallBags");
    std::array<UI::ElementRef<UI::IGUIElement>, kCategories> tracks;
    // Pages are looked up by name under the tab bar, "MallBags0", "MallBags1" and so on. The list
    // and track names repeat on each page, which is why they are searched from that page and not
    // from the window.
    for (int32_t p = 0; p < kCategories; ++p) {
        UI::ElementRef<UI::IGUIElement> tab;
        const std::string name = "MallBags" + std::to_string(p);
        UI::IGUIElement* page = Require(tab, bar, name.c_str());
        Require(lists_[static_cast<size_t>(p)], page, "ListBox");
        // The track lies beside its list, not in it: the list's rows and scroll bar draw over it.
        Require(tracks[static_cast<size_t>(p)], page, "ListBoxScrollMid");
        // A cell and its four text lines share slot k in the arrays and the same offset from their
        // first ids, so one page and index pair finds all five.
        for (int32_t i = 0; i < kPageCells; ++i) {
            const size_t k = CellSlot(p, i);
            const int32_t offset = p * kPageStride + i;
            Require(cells_[k], kFirstCell + offset);
            Require(tags_[k], kFirstTag + offset);
            Require(promotions_[k], kFirstPromotion + offset);
            Require(prices_[k], kFirstPrice + offset);
            Require(newPrices_[k], kFirstNewPrice + offset);
        }
    }
    // Everything below dereferences the references without a null check, so this exit must stay
    // after the last Require and before the first use.
    if (IsInert()) return false;

    Listen(window);
    Listen(buyButton_.Get());
    Listen(payButton_.Get());
    balanceFrame.Get()->OnScale(kBalanceStretch, 1.0f);
    for (auto& ref : lists_) {
        UI::GUIListBox* list = ref.Get();
        // The bar's own texture is removed; the track stretched below is what shows behind it.
        if (UI::GUIScrollBar* scroll = list->GetScrollBar()) scroll->SetTexture(nullptr);
        Listen(list);
    }
    // The tracks are needed for this one stretch, so their references are locals and not members.
    for (auto& ref : tracks) ref.Get()->OnScale(1.0f, kTrackStretch);
    for (auto& ref : cells_) {
        ref.Get()->SetResponseMouse(true);
        Listen(ref.Get());
    }
    tabBar_.Get()->SetActiveTab(0);
    window->UpdateRenderBuffer();
    for (auto& ref : lists_) ref.Get()->ScrollTo(0);
    window->SetVisible(false);
    // The handlers are tied to the element pointers themselves, so this has to follow the Require
    // calls that resolve them.
    AnswerNotices();
    CloseOnEsc(GetFrame());
    return true;
}

// The range test comes before CellSlot because an index past the page's end could otherwise land
// on another page's cell. Callers must expect null.
UI::GUICheckBox* CMall::Cell(int32_t page, int32_t index) const {
    if (page < 0 || page >= kCategories || index < 0 || index >= kPageCells) return nullptr;
    return cells_[CellSlot(page, index)].Get();
}

// The first id of a family serves here as the selector of the line wanted, not as an id to look
// up; another value gives null.
UI::IGUIElement* CMall::CellText(int32_t firstId, int32_t page, int32_t index) const {
    if (page < 0 || page >= kCategories || index < 0 || index >= kPageCells) return nullptr;
    const size_t k = CellSlot(page, index);
    switch (firstId) {
        case kFirstTag:
            return tags_[k].Get();
        case kFirstPromotion:
            return promotions_[k].Get();
        case kFirstPrice:
            return prices_[k].Get();
        case kFirstNewPrice:
            return newPrices_[k].Get();
        default:
            return nullptr;
    }
}

UI::IGUIElement* CMall::TabButton(int32_t page) const {
    const UI::GUITabBar* bar = tabBar_.Get();
    return bar ? bar->GetTabButton(page) : nullptr;
}

// Resets what is displayed and the selection, but leaves the catalogue alone, so FillList can call
// it and then draw from the same data.
void CMall::ClearList() {
    for (int32_t p = 0; p < kCategories; ++p) {
        if (UI::IGUIElement* button = TabButton(p)) button->SetText(L"");
        for (int32_t i = 0; i < kPageCells; ++i) {
            if (UI::GUICheckBox* cell = Cell(p, i)) {
                if (UI::IGUIElement* icon = cell->GetChild(0)) icon->SetVisible(false);
                cell->SetText(L"");
                cell->SetChecked(false);
            }
            for (int32_t first : {kFirstTag, kFirstPromotion, kFirstPrice, kFirstNewPrice})
                SetLine(CellText(first, p, i), L"");
        }
    }
    // The cells were unticked above; without this the selection would still point at a good whose
    // tick is gone.
    selectedPage_ = -1;
    selectedIndex_ = -1;
    if (UI::IGUIElement* window = GetFrame()) window->UpdateRenderBuffer();
}

// Expects a cell already blanked by ClearList: a count of one writes no text and a good without a
// base shows no icon, so an earlier good's would otherwise remain.
void CMall::ShowGood(int32_t page, int32_t index, const Good& good) {
    UI::GUICheckBox* cell = Cell(page, index);
    if (!cell) return;
    const MallItemRecord& record = good.record;
    if (record.count != 1) cell->SetText(std::to_wstring(record.count).c_str());
    UI::IGUIElement* icon = cell->GetChild(0);
    if (icon && good.item.base) {
        shortcut::ShowItem(icon, *good.item.base, shortcut::IconSheet());
        icon->SetVisible(true);
    }
    if (UI::IGUIElement* tag = CellText(kFirstTag, page, index)) tag->SetText(TagText(record).c_str());
    const PriceLines lines = MakePriceLines(record);
    if (UI::IGUIElement* promotion = CellText(kFirstPromotion, page, index)) {
        promotion->SetFontColor(FromBytes(0xFF, 0xFF, 0x00));
        promotion->SetText(lines.promotion.c_str());
    }
    SetLine(CellText(kFirstPrice, page, index), lines.price);
    SetLine(CellText(kFirstNewPrice, page, index), lines.newPrice);
}

// Goods beyond the window's pages or cells stay in the catalogue but are not drawn.
void CMall::FillList() {
    ClearList();
    TextTable* texts = TextTable::Instance();
    for (size_t p = 0; p < catalogue_.size() && p < static_cast<size_t>(kCategories); ++p) {
        const auto page = static_cast<int32_t>(p);
        const std::vector<Good>& goods = catalogue_[p];
        for (size_t i = 0; i < goods.size() && i < static_cast<size_t>(kPageCells); ++i) {
            // A page has no title of its own: the first good's label, written in decimal, is the
            // text key, so label 12 looks up "12". An empty page keeps the blank title from
            // ClearList.
            if (i == 0)
                if (UI::IGUIElement* button = TabButton(page))
                    button->SetText(
                        texts->GetEquipDescription(std::to_string(goods[i].record.label).c_str()));
            ShowGood(page, static_cast<int32_t>(i), goods[i]);
        }
        if (UI::GUIListBox* list = lists_[p].Get()) list->ScrollTo(0);
    }
    if (UI::GUITabBar* bar = tabBar_.Get()) bar->SetActiveTab(0);
    if (UI::IGUIElement* window = GetFrame()) window->UpdateRenderBuffer();
}

std::wstring CMall::GetTabText(int32_t page) const {
    const UI::IGUIElement* button = TabButton(page);
    return button ? button->text : std::wstring();
}

std::wstring CMall::GetCellText(int32_t page, int32_t index) const {
    const UI::GUICheckBox* cell = Cell(page, index);
    return cell ? cell->text : std::wstring();
}

bool CMall::IsCellIconShown(int32_t page, int32_t index) const {
    const UI::GUICheckBox* cell = Cell(page, index);
    const UI::IGUIElement* icon = cell ? cell->GetChild(0) : nullptr;
    return icon && icon->visible;
}

bool CMall::IsCellTicked(int32_t page, int32_t index) const {
    const UI::GUICheckBox* cell = Cell(page, index);
    return cell && cell->IsChecked();
}

// Takes the same selector as CellText. A missing element and an empty line both read as an empty
// string, so the result does not tell them apart.
std::wstring CMall::GetCellLine(int32_t firstId, int32_t page, int32_t index) const {
    const UI::IGUIElement* text = CellText(firstId, page, index);
    return text ? text->text : std::wstring();
}
