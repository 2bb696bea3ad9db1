// The guild window's mall page: the guild goods in one list, four cells to a row made when the
// goods arrive, bought like the item mall's goods.
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "data/item_base.h"
#include "data/text_table.h"
#include "protocol/log_print.h"
#include "protocol/mall_requests.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/gui_button.h"
#include "ui/gui_check_box.h"
#include "ui/gui_font.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_tab_bar.h"
#include "ui/gui_text.h"
#include "ui/gui_texture.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/widget_template.h"
#include "windows/items/item_view_ui.h"
#include "windows/items/mall.h"
#include "windows/services/shortcut_icon.h"
#include "world/player.h"

namespace {

// The buy and pay ids carry on from the item mall's 290001 and 290002, so the two malls' buttons
// never share an id. InitAssociationPage looks them up below the guild page.
constexpr int32_t kMarketGuildWindow = 390100;
constexpr int32_t kMarketBuyButton = 290003;
constexpr int32_t kMarketPayButton = 290004;

const Color kMarketWhite(1.0f, 1.0f, 1.0f, 1.0f);

// A row's pieces, relative to the row: top and bottom, then each cell's left and right. The cells'
// inner offsets differ a little from cell to cell, as drawn.
struct MarketRowPiece {
    // One top and bottom serve all four columns, so a row's pieces of one kind always line up;
    // only left and right vary.
    float top;
    float bottom;
    std::array<std::array<float, 2>, CMall::kMarketColumns> columns;
};
// Four frames, each 127 wide with a gap of 2: the first ends at 127, the second starts at 129, and
// the last ends at 514.
constexpr MarketRowPiece kMarketFrames{
    0.0f, 112.0f, {{{0.0f, 127.0f}, {129.0f, 256.0f}, {258.0f, 385.0f}, {387.0f, 514.0f}}}};
// Each cell is 42 by 42, so the icon rectangle of 3 to 39 leaves a margin of 3 on every side.
constexpr MarketRowPiece kMarketCells{
    10.0f, 52.0f, {{{7.0f, 49.0f}, {137.0f, 179.0f}, {266.0f, 308.0f}, {395.0f, 437.0f}}}};
constexpr MarketRowPiece kMarketTags{
    10.0f, 41.0f, {{{53.0f, 130.0f}, {182.0f, 259.0f}, {312.0f, 389.0f}, {442.0f, 519.0f}}}};
constexpr MarketRowPiece kMarketTagPictures{
    43.0f, 64.0f, {{{55.0f, 135.0f}, {184.0f, 264.0f}, {314.0f, 394.0f}, {444.0f, 521.0f}}}};
// The price text spans 62 to 83 and the price picture 83 to 104, so the picture sits directly
// below the text with the same left and right edges, still inside the frame's height of 112.
constexpr MarketRowPiece kMarketPrices{
    62.0f, 83.0f, {{{7.0f, 95.0f}, {137.0f, 225.0f}, {266.0f, 354.0f}, {395.0f, 483.0f}}}};
constexpr MarketRowPiece kMarketPricePictures{
    83.0f, 104.0f, {{{7.0f, 95.0f}, {137.0f, 225.0f}, {266.0f, 354.0f}, {395.0f, 483.0f}}}};
// The icon inside its cell.
constexpr UI::GUIRect kMarketIcon{3.0f, 39.0f, 3.0f, 39.0f};

// The atlas cells of a market cell's images.
constexpr float kMarketCellImage[2] = {48.0f, 576.0f};
constexpr float kMarketTagImage[2] = {96.0f, 576.0f};
constexpr float kMarketPriceImage[2] = {96.0f, 600.0f};

// The rectangle takes top, bottom, left, right in that order, not left first. Column 1 of
// kMarketCells gives 10, 52, 137, 179.
UI::GUIRect MarketPieceRect(const MarketRowPiece& piece, size_t column) {
    return UI::GUIRect{piece.top, piece.bottom, piece.columns[column][0], piece.columns[column][1]};
}

// The picture becomes a child of the row with id -1, so it can never be taken for a cell, and it
// ignores the mouse. The row owns it; the returned pointer only serves to fill a MarketCell.
UI::GUIText* AddMarketPicture(UI::IGUIElement* row, const UI::GUIRect& rect, const std::string& atlas,
                              UI::GUIFont* font, const float (&image)[2]) {
    UI::GUIText* picture = g_pGUIManager->AddText(rect, row, -1);
    picture->Create(atlas.c_str(), font, kMarketWhite);
    picture->SetTexturePos(image[0], image[1]);
    picture->SetIgnoreMouse(true);
    return picture;
}

UI::GUIText* AddMarketLabel(UI::IGUIElement* row, const UI::GUIRect& rect, UI::GUIFont* font) {
    UI::GUIText* label = g_pGUIManager->AddText(rect, row, -1);
    // Text only: an image made for it would be dropped at once.
    label->Create(nullptr, font, kMarketWhite);
    label->SetIgnoreMouse(true);
    return label;
}

}  // namespace

// The window, its tab bar and the page are looked up in turn, a missing parent giving null for
// what lies below it. Only the page and the tab bar are required. The buttons, list, balance text
// and scroll parts may be absent, which is why each of them is tested before use.
bool CMall::InitAssociationPage() {
    UI::IGUIElement* guild =
        g_pGUIManager ? g_pGUIManager->GetElementById(kMarketGuildWindow, false) : nullptr;
    UI::IGUIElement* page = guild ? guild->GetChildByName("AssociationMall", true) : nullptr;
    guildWindow_ = UI::ElementRef<UI::IGUIElement>(guild);
    guildTabs_ = UI::ElementRef<UI::GUITabBar>(
        guild ? dynamic_cast<UI::GUITabBar*>(guild->GetChildByName("ConTabBar", true)) : nullptr);
    associationPage_ = UI::ElementRef<UI::IGUIElement>(page);
    if (!page || !guildTabs_) {
        LogPrint("mall: the guild window has no mall page; the guild goods stay unshown");
        return false;
    }
    associationBuy_ = UI::ElementRef<UI::IGUIElement>(page->GetChildById(kMarketBuyButton, true));
    associationPay_ = UI::ElementRef<UI::IGUIElement>(page->GetChildById(kMarketPayButton, true));
    associationList_ =
        UI::ElementRef<UI::GUIListBox>(dynamic_cast<UI::GUIListBox*>(page->GetChildByName("ListBox", true)));
    associationBalance_ =
        UI::ElementRef<UI::GUIText>(dynamic_cast<UI::GUIText*>(page->GetChildByName("StoneText", true)));
    associationBalanceFrame_ = UI::ElementRef<UI::IGUIElement>(page->GetChildByName("StoneMid", true));
    associationThumb_ = UI::ElementRef<UI::IGUIElement>(page->GetChildByName("ListBoxScrollMid", true));
    for (UI::IGUIElement* button : {associationBuy_.Get(), associationPay_.Get()})
        if (button) button->SetEventReceiver(this);
    if (UI::GUIListBox* list = associationList_.Get())
        if (UI::GUIScrollBar* bar = list->GetScrollBar()) bar->SetTexture(nullptr);
    if (UI::IGUIElement* frame = associationBalanceFrame_.Get()) frame->OnScale(115.0f, 1.0f);
    if (UI::IGUIElement* thumb = associationThumb_.Get()) thumb->OnScale(1.0f, 310.0f);
    // The tab bar needs no test here because the check above has already returned when it is
    // missing.
    guildTabs_.Get()->SetActiveTab(0);
    guild->UpdateRenderBuffer();
    return true;
}

void CMall::RequestAssociationItems() {
    if (associationRequested_) return;
    SendAssociationItemDataRequest();
    associationRequested_ = true;
}

// Pages are appended without padding, so a good's index counts across all pages: after a first
// page of 16 goods, the second page's first good has index 16. Cells, selection and purchase
// messages all use this flat index.
void CMall::OnAssociationPage(int32_t category, int32_t categoryCount, const MallItemRecord* goods,
                              int32_t count) {
    // The range test comes before the reset below, so a malformed page cannot empty the present
    // list.
    if (category < 0 || category >= kCategories || count < 0 || count > kPageGoods) {
        LogPrint("mall: guild page %d with %d goods is outside the mall; dropped", category, count);
        return;
    }
    // A list starting anew takes the choice with it: a kept one would name whatever good the new
    // pages put in its place.
    if (category == 0) {
        associationGoods_.clear();
        associationPages_ = 0;
        associationSelected_ = -1;
    }
    // associationPages_ is both the number of pages taken and the next category expected. After
    // pages 0 and 1 it is 2, so a repeated page 1 or an early page 3 is dropped. Page 0 always
    // passes, as it has just set the counter to 0.
    if (category != associationPages_) {
        LogPrint("mall: guild page %d arrived after %d pages; dropped", category, associationPages_);
        return;
    }
    ++associationPages_;
    for (int32_t i = 0; i < count; ++i) associationGoods_.push_back(MakeGood(goods[i]));
    // With a categoryCount of 3 the cells are built once, when category 2 arrives; the earlier
    // pages only collect goods.
    if (category + 1 == categoryCount) BuildMarket();
}

void CMall::SetAssociationGoods(const std::vector<MallItemRecord>& records) {
    associationGoods_.clear();
    associationGoods_.reserve(records.size());
    for (const MallItemRecord& record : records) associationGoods_.push_back(MakeGood(record));
    // With the counter at 0, a later server page is accepted only if it starts again from category
    // 0.
    associationPages_ = 0;
    associationSelected_ = -1;
    BuildMarket();
}

// Rebuilding goes in a fixed order: hold the icon sheets, empty the list, make the rows, fill
// them, let the sheets go. When the guild page was not found there is no list, and the goods stay
// stored without cells.
void CMall::BuildMarket() {
    UI::GUIListBox* list = associationList_.Get();
    if (!list || associationGoods_.empty() || !g_pGUIManager) return;
    // The goods' icon sheets stay loaded while the cells are made again: the old cells were
    // their only users, and a sheet let go would be read from its file again for the new ones.
    std::vector<UI::GUITexture*> sheets;
    for (const MarketCell& cell : marketCells_) {
        const UI::GUICheckBox* box = cell.box.Get();
        const UI::IGUIElement* icon = box ? box->GetChild(0) : nullptr;
        // Each sheet is held once however many cells show it, so the single Release for each entry
        // at the end balances the count exactly.
        if (icon && icon->texture && std::find(sheets.begin(), sheets.end(), icon->texture) == sheets.end()) {
            ++icon->texture->refCount;
            sheets.push_back(icon->texture);
        }
    }
    // The list's rows own the cells: emptying it ends them, and the vectors follow.
    list->Clear();
    marketCells_.clear();
    // The new cells start unticked, so a selection kept from the old ones would have no tick to
    // show for it.
    associationSelected_ = -1;
    const size_t goods = associationGoods_.size();
    // Rounds up to whole rows: 5 goods give (5 + 3) / 4 = 2 rows and so 8 cells, the last 3
    // without a good. Row 1 starts at id 300104.
    const size_t rows = (goods + kMarketColumns - 1) / kMarketColumns;
    for (size_t row = 0; row < rows; ++row) {
        AddMarketRow(list->AddItem(), kFirstMarketCell + static_cast<int32_t>(row) * kMarketColumns);
        list->ScrollTo(0);
    }
    if (UI::GUITabBar* tabs = guildTabs_.Get()) tabs->SetActiveTab(0);
    FillAssociationList();
    // This must stay after the fill: by then the new icons use the sheets themselves, and
    // releasing earlier would undo the point of holding them.
    for (UI::GUITexture* sheet : sheets) sheet->Release();
}

// Pieces are added to the row kind by kind, all frames first and then the cells, tags and prices
// that lie over them. Without the T_Market template the row is still made, with a null font and
// frame corners and edges of 7.
void CMall::AddMarketRow(UI::GUIListItem* row, int32_t firstId) {
    const std::string atlas = sbase::GetLocalizationRoot() + "/UI/Texture/main.rvo";
    const WidgetTemplate* look = InterfaceMgr::GetInstance()->GetTemplate("T_Market");
    UI::GUIFont* font = look ? look->GetFont() : nullptr;
    std::array<MarketCell, kMarketColumns> cells;

    for (size_t column = 0; column < cells.size(); ++column) {
        UI::GUIWindow* frame =
            g_pGUIManager->AddWindow(MarketPieceRect(kMarketFrames, column), false, 0, row, -1);
        frame->CreateFrame(atlas.c_str(), look ? look->frameCorner : 7, look ? look->frameEdge : 7, font,
                           kMarketWhite);
        if (look) look->PlaceFramePieces(*frame);
        // The frame is only a backdrop. Its pieces, its close button and the window itself are all
        // kept from answering the mouse, which belongs to the check boxes above.
        for (int32_t piece = 0; piece < UI::IGUIWindow::kFramePieces; ++piece)
            if (UI::GUIText* image = frame->GetFramePiece(piece)) image->SetResponseMouse(false);
        if (UI::GUIButton* close = frame->GetCloseButton()) close->SetVisible(false);
        frame->SetEnable(false);
        frame->SetResponseMouse(false);
    }
    for (size_t column = 0; column < cells.size(); ++column) {
        // Ids run on by column, so the third cell of the row starting at 300104 is 300106.
        // OnAssociationEvent subtracts kFirstMarketCell to get the good's index back.
        UI::GUICheckBox* box = g_pGUIManager->AddCheckBox(MarketPieceRect(kMarketCells, column), row,
                                                          firstId + static_cast<int32_t>(column));
        box->Create(atlas.c_str(), font, kMarketWhite);
        box->SetTexturePos(kMarketCellImage[0], kMarketCellImage[1]);
        box->textFormat = UI::TextRight | UI::TextBottom;
        box->SetResponseMouse(true);
        box->SetEventReceiver(this);
        // The icon must be the box's first child, because BuildMarket and FillAssociationList both
        // fetch it with GetChild(0).
        UI::GUIText* icon = g_pGUIManager->AddText(kMarketIcon, box, -1);
        // No image until a good is shown in it: the good's sheet would take the icon out of the
        // icon sheet's render list again, a search through every cell made before it.
        icon->Create(nullptr, font, kMarketWhite);
        icon->SetIgnoreMouse(true);
        icon->SetVisible(false);
        cells[column].box = UI::ElementRef<UI::GUICheckBox>(box);
    }
    for (size_t column = 0; column < cells.size(); ++column) {
        UI::GUIText* tags = AddMarketLabel(row, MarketPieceRect(kMarketTags, column), font);
        tags->textFormat = UI::TextVCentre;
        cells[column].tags = UI::ElementRef<UI::GUIText>(tags);
    }
    for (size_t column = 0; column < cells.size(); ++column)
        cells[column].tagPicture = UI::ElementRef<UI::GUIText>(
            AddMarketPicture(row, MarketPieceRect(kMarketTagPictures, column), atlas, font, kMarketTagImage));
    for (size_t column = 0; column < cells.size(); ++column)
        cells[column].price =
            UI::ElementRef<UI::GUIText>(AddMarketLabel(row, MarketPieceRect(kMarketPrices, column), font));
    for (size_t column = 0; column < cells.size(); ++column)
        cells[column].pricePicture = UI::ElementRef<UI::GUIText>(AddMarketPicture(
            row, MarketPieceRect(kMarketPricePictures, column), atlas, font, kMarketPriceImage));
    // Appending in column order, with rows made in order into an emptied vector, keeps a cell's
    // position equal to its id minus kFirstMarketCell. Selection and event handling depend on
    // that.
    marketCells_.insert(marketCells_.end(), cells.begin(), cells.end());
}

void CMall::FillAssociationList() {
    const std::wstring price =
        std::wstring(TextTable::Instance()->GetEquipDescription("Prestige")) + L"    0";
    // Both bounds are needed: the last row may hold more cells than goods remain, and goods can be
    // stored before their cells exist. Cells past the last good keep their hidden icon and empty
    // texts.
    for (size_t i = 0; i < associationGoods_.size() && i < marketCells_.size(); ++i) {
        const Good& good = associationGoods_[i];
        const MarketCell& cell = marketCells_[i];
        if (UI::GUICheckBox* box = cell.box.Get()) {
            // A count of 1 shows no number; a count of 5 shows "5".
            box->SetText(good.record.count != 1 ? std::to_wstring(good.record.count).c_str() : L"");
            UI::GUIText* icon = dynamic_cast<UI::GUIText*>(box->GetChild(0));
            if (icon && good.item.base) {
                shortcut::ShowItem(icon, *good.item.base, shortcut::IconSheet());
                icon->SetVisible(true);
            }
        }
        if (UI::GUIText* tags = cell.tags.Get()) tags->SetText(TagText(good.record).c_str());
        if (UI::GUIText* line = cell.price.Get()) line->SetText(price.c_str());
    }
    if (UI::IGUIElement* guild = guildWindow_.Get()) guild->UpdateRenderBuffer();
}

// An index without a good leaves both the ticks and the earlier selection alone. Otherwise every
// box is cleared first, so at most one cell is ticked.
void CMall::SelectAssociationCell(int32_t index) {
    if (!FindAssociationGood(index)) return;
    for (const MarketCell& cell : marketCells_)
        if (UI::GUICheckBox* box = cell.box.Get()) box->SetChecked(false);
    if (static_cast<size_t>(index) < marketCells_.size())
        if (UI::GUICheckBox* box = marketCells_[static_cast<size_t>(index)].box.Get()) box->SetChecked(true);
    associationSelected_ = index;
}

// The pointer leads into associationGoods_, so it must not be kept across anything that clears or
// extends that list.
const CMall::Good* CMall::FindAssociationGood(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(associationGoods_.size())) return nullptr;
    return &associationGoods_[static_cast<size_t>(index)];
}

bool CMall::CheckAssociationMoney(int32_t index) const {
    const Good* good = FindAssociationGood(index);
    return good && CanPay(*good);
}

// Money is tested before room, so a player short of both sees only the money notice. Nothing is
// charged or delivered here; that waits for OnAssociationBought.
bool CMall::BuyAssociationGood() {
    const Good* good = FindAssociationGood(associationSelected_);
    if (!good || !CheckAssociationMoney(associationSelected_) || !HasRoomFor(*good)) return false;
    // The server is sent the flat list index together with the good's count and item id.
    return SendAssociationSell(associationSelected_, good->record.count, good->record.itemId);
}

// The index comes from the server's answer, not from the current selection, so the player may have
// ticked another good in the meantime. The balance is refreshed last so that it shows the state
// after the charge.
void CMall::OnAssociationBought(int32_t index) {
    const Good* good = FindAssociationGood(index);
    if (!good || !MainPlayer) {
        LogPrint("mall: a purchase of guild good %d names no current good; nothing charged", index);
        return;
    }
    Deliver(*good, good->record.count);
    ChargeAssociation(index);
    RefreshBalance();
}

void CMall::ChargeAssociation(int32_t index) {
    if (const Good* good = FindAssociationGood(index)) ChargeGood(*good);
}

// Records are merged by key: a known key is overwritten, a new one added, and keys not named in
// this message keep their values.
void CMall::SetAssociationDiscounts(const AssociationDiscount* records, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        associationDiscounts_[records[i].key] =
            DiscountValues{records[i].key, records[i].first, records[i].second};
}

// The text is the one the item mall uses too, so balanceText_ must be up to date before this is
// called.
void CMall::ShowAssociationBalance() {
    if (UI::GUIText* text = associationBalance_.Get()) text->SetText(balanceText_.c_str());
}

bool CMall::OnAssociationEvent(UI::GUIEvent* event) {
    if (!event || event->type != UI::GUIEventGUI || !event->caller) return false;
    UI::IGUIElement* caller = event->caller;
    const int32_t index = caller->GetID() - kFirstMarketCell;
    // The id alone is not enough: the caller must be the very box stored at that index, so another
    // element whose id falls in the range is not mistaken for a cell. Id 300105 gives index 5, the
    // second cell of the second row.
    const bool isCell = index >= 0 && index < static_cast<int32_t>(marketCells_.size()) &&
                        marketCells_[static_cast<size_t>(index)].box.Get() == caller;
    switch (event->guiKind) {
        case UI::Hovered:
            if (!isCell) return false;
            if (const Good* good = FindAssociationGood(index))
                if (ItemViewUI* tooltip = ItemViewUI::Find()) {
                    tooltip->ShowBeside(&good->item, false, ItemViewUI::DiscountPricesWide, *caller);
                }
            return true;
        case UI::Left:
            if (!isCell) return false;
            if (ItemViewUI* tooltip = ItemViewUI::Find()) tooltip->Show(false);
            return true;
        case UI::CheckChanged:
            if (!isCell) return false;
            // Clicking a ticked cell ticks it again through SelectAssociationCell, so a choice can
            // be changed but not cleared by clicking. A cell with no good, in an unfilled last
            // row, is unticked at once.
            if (FindAssociationGood(index))
                SelectAssociationCell(index);
            else if (UI::GUICheckBox* box = marketCells_[static_cast<size_t>(index)].box.Get())
                box->SetChecked(false);
            return true;
        case UI::Clicked:
            if (caller == associationBuy_.Get() && caller) {
                // The click counts as answered whether or not the purchase went out, so the item
                // mall's event table does not see it as well.
                BuyAssociationGood();
                return true;
            }
            if (caller == associationPay_.Get() && caller) {
                OpenPaymentPage();
                return true;
            }
            return false;
        default:
            return false;
    }
}
