/*
 * Runs the NPC shop's window: shows an NPC's goods, checks a purchase, sends the request and
 * charges the player when the grant arrives. Fill draws the goods and keeps a reference to the
 * NPC, not the goods themselves; tooltips, checks, purchases and charges then look the good up
 * afresh through GetGood. A right click goes through Buy and CheckMoney to the server, and the
 * balances stay untouched until a BoughtFromNpc event reaches OnBought. Prices are handled by
 * currency kind, with CurrencyOf giving the texts and BalanceOf the player's field.
 */
#include "windows/items/npc_trade_ui.h"

#include <algorithm>
#include <climits>
#include <string>

#include "data/item_base.h"
#include "data/item_record.h"
#include "data/text_table.h"
#include "protocol/message_id.h"
#include "protocol/npc_sell_request.h"
#include "protocol/request.h"
#include "sbase/data_root.h"
#include "sbase/log.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "ui/gui_button.h"
#include "ui/gui_tab_bar.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "windows/items/item_view_ui.h"
#include "windows/social/special_msg_ui.h"
#include "world/npc.h"
#include "world/player.h"

namespace {

// Every cell's picture lets a little of the page through.
constexpr Color kCellTint{1.0f, 1.0f, 1.0f, 0.8f};
constexpr wchar_t kFullwidthComma = L'\uFF0C';

// Text keys of one currency: shortKey is the message for a balance that is too small, nameKey the
// name written after the amount in the charge notice.
struct Currency {
    const char* shortKey;
    const char* nameKey;
};

// The notice and name keys of a currency kind, or null for a kind the shop does not know.
const Currency* CurrencyOf(uint8_t kind) {
    // The order must follow the kind constants, which run from 1 to 3 without a gap: kind 3 reads
    // entry 2, "Bijou".
    static constexpr Currency kCurrencies[] = {
        {"NotEnoughBindingGold", "BindingGold"},
        {"NotEnoughMoney", "Money"},
        {"NotEnoughBijou", "Bijou"},
    };
    // Tested before the subtraction, since kind 0 would otherwise index before the table.
    if (kind < NPCTradeUI::kBindingGold || kind > NPCTradeUI::kBijou) return nullptr;
    return &kCurrencies[kind - NPCTradeUI::kBindingGold];
}

// Returns a pointer into the player so that CheckMoney can read and OnBought can write the same
// field. A new currency needs a case here as well as an entry in CurrencyOf, because both callers
// require the two to be non-null.
int32_t* BalanceOf(CPlayer& player, uint8_t kind) {
    switch (kind) {
        case NPCTradeUI::kBindingGold:
            return &player.boundMoney;
        case NPCTradeUI::kMoney:
            return &player.money;
        case NPCTradeUI::kBijou:
            return &player.bijou;
        default:
            return nullptr;
    }
}

// Price times count in 64 bits: a large stack of a dear good must not wrap into a small price.
int64_t TotalPrice(const ItemRecord& good, int price) {
    // For example 50,000,000 times 99 is 4,950,000,000, beyond the 32-bit limit of 2,147,483,647.
    // Both factors are widened before they are multiplied; widening the product would be too late.
    return static_cast<int64_t>(good.shopPrices[price]) * static_cast<int64_t>(good.count);
}

// A std::wstring must not be built from a null pointer, so a text that was not found becomes an
// empty one.
std::wstring ShopText(const wchar_t* text) { return text != nullptr ? text : L""; }

// Without a notice window the text is dropped, and the purchase or refusal goes on as before.
void TradeNotice(const std::wstring& text) {
    if (CSpecialMsgUI* notices = CSpecialMsgUI::Find()) notices->AddMessage(PERSONAL_MSG_TRADE, text.c_str());
}

// "[level name item name]": consumables carry no level name.
std::wstring BoughtName(const ItemRecord& good) {
    // The good must have a base, which OnBought makes sure of before calling. If the tooltip
    // window or the level's colour entry is missing, the name is written without its level part.
    TextTable* texts = TextTable::Instance();
    std::wstring name = L"[";
    if (good.base->slotType != EquipSlotConsumeItem)
        if (const ItemViewUI* colours = ItemViewUI::Find())
            if (const BaseColorEntry* entry = colours->GetBaseColor(good.level))
                name += entry->BaseName + L" ";
    name += ShopText(texts->GetEquipName(good.base->nameKey.c_str()));
    return name + L"]";
}

}  // namespace

// The subscription compares the granted NPC with the one last filled in, so a hidden window still
// charges for its own NPC's goods. The event's index and page are passed in that order, index
// first, as OnBought takes them.
NPCTradeUI::NPCTradeUI()
    : items_(WorldEvents().Subscribe<BoughtFromNpc>([this](const BoughtFromNpc& bought) {
          // The shop charges for the goods it shows: a grant for another NPC's goods is not its
          // price.
          if (GetFilledNpc() == bought.npcId) OnBought(bought.index, bought.page);
      })),
      bond_(false, [this] { Show(false); }) {}

// With cells starting at 171100 and 100 ids per page, id 171312 has offset 212, so page 2, index
// 12. Id 171150 falls in the gap after cell 44 and id 171500 would be page 4; both give -1 for
// page and index. Negative offsets are refused first because -1 / 100 truncates to page 0.
NPCTradeUI::Purchase NPCTradeUI::CellOf(int32_t id) {
    const int32_t offset = id - kFirstCell;
    if (offset < 0) return {};
    const int32_t page = offset / kPageStride;
    const int32_t index = offset % kPageStride;
    if (page >= kPages || index >= kCells) return {};
    return Purchase{index, page};
}

bool NPCTradeUI::Init() {
    if (!LoadLayout("NpcTrade.xml", kWindow)) return false;
    UI::IGUIElement* window = GetFrame();
    Require(tabBar_, kTabBar);
    for (int32_t page = 0; page < kPages; ++page)
        for (int32_t k = 0; k < kCells; ++k)
            Require(cells_[static_cast<size_t>(page * kCells + k)], kFirstCell + page * kPageStride + k);
    // The loop below uses the cells without null checks, so a layout with missing elements has to
    // stop here.
    if (IsInert()) return false;
    Listen(window);
    if (auto* frame = dynamic_cast<UI::GUIWindow*>(window)) frame->SetUseEsc(true);
    for (auto& ref : cells_) {
        UI::IGUIElement* cell = ref.Get();
        Listen(cell);
        cell->SetImageColor(kCellTint);
    }
    // Handlers are attached to the cells' pointers, so the cells must have been resolved by now.
    AnswerNotices();
    Clear();
    window->SetVisible(false);
    return true;
}

// The array is packed at 45 cells a page although ids step by 100: page 1, index 3 is slot 48 but
// id 171203. The index needs its own bound, since index 45 on page 0 would read page 1's first
// cell.
UI::IGUIElement* NPCTradeUI::Cell(int32_t page, int32_t index) const {
    if (page < 0 || page >= kPages || index < 0 || index >= kCells) return nullptr;
    return cells_[static_cast<size_t>(page * kCells + index)].Get();
}

UI::IGUIElement* NPCTradeUI::TabButton(int32_t page) const {
    const UI::GUITabBar* bar = tabBar_.Get();
    return bar != nullptr ? bar->GetTabButton(page) : nullptr;
}

void NPCTradeUI::MoveTo(float x, float y) {
    if (UI::IGUIElement* window = GetFrame()) window->SetPosition(x, y);
}

// Empties the display alone: the remembered NPC, the page count and the last purchase keep their
// values.
void NPCTradeUI::Clear() {
    for (int32_t page = 0; page < kPages; ++page) {
        if (UI::IGUIElement* button = TabButton(page)) {
            if (UI::IGUIElement* picture = button->GetChild(0)) picture->SetVisible(false);
            button->SetText(L"");
        }
        for (int32_t k = 0; k < kCells; ++k) {
            UI::IGUIElement* cell = Cell(page, k);
            if (cell == nullptr) continue;
            if (UI::IGUIElement* icon = cell->GetChild(0)) icon->SetVisible(false);
            cell->SetText(L"");
        }
    }
}

// Relies on Clear having run: a count of one writes no text, so a number from the previous good
// would stay in the cell.
void NPCTradeUI::ShowGood(UI::IGUIElement* cell, const ItemRecord& good) {
    if (good.count != 1) cell->SetText(std::to_wstring(good.count).c_str());
    UI::IGUIElement* icon = cell->GetChild(0);
    if (icon == nullptr || good.base == nullptr) return;
    icon->SetVisible(true);
    icon->SetTexturePos(good.base->icon[0], good.base->icon[1]);
    if (!good.base->texture.empty() && g_pGUIManager) {
        const std::string file = sbase::GetLocalizationRoot() + "/UI/Texture/" + good.base->texture;
        icon->SetTexture(g_pGUIManager->LoadTexture(file.c_str(), file.c_str()));
    }
}

// Fills the window without showing it. Pages past the fourth and goods past the 45th of a page are
// not drawn.
void NPCTradeUI::Fill(const CNPC& npc) {
    Clear();
    ++fills_;
    // A reference is kept instead of the pointer because the NPC may leave the world while the
    // window stays; GetNpc resolves it on each use.
    npc_ = ObjectRef::Of(&npc);
    bond_.Bind(npc_);
    filledPages_ = 0;
    TextTable* texts = TextTable::Instance();
    for (size_t p = 0; p < npc.goods.size() && p < static_cast<size_t>(kPages); ++p) {
        const auto page = static_cast<int32_t>(p);
        // Empty pages count too, as the number follows the NPC's page list and not the goods
        // drawn.
        ++filledPages_;
        const ItemVector& goods = npc.goods[p];
        for (size_t k = 0; k < goods.size() && k < static_cast<size_t>(kCells); ++k) {
            const ItemRecord& good = goods[k];
            // The tab's title comes from its first good's page key, so a page without goods keeps
            // the blank title left by Clear.
            if (k == 0)
                if (UI::IGUIElement* button = TabButton(page))
                    button->SetText(texts->GetEquipDescription(std::to_string(good.shopPageKey).c_str()));
            if (UI::IGUIElement* cell = Cell(page, static_cast<int32_t>(k))) ShowGood(cell, good);
        }
    }
}

// The kind is checked before the downcast, because the registry hands back a general game object.
const CNPC* NPCTradeUI::GetNpc() const {
    if (npc_.Empty()) return nullptr;
    const CGameObject* object = GetMainModuleState().registry.Resolve(npc_);
    return object != nullptr && object->kind == OBJECT_NPC ? static_cast<const CNPC*>(object) : nullptr;
}

// Takes the index first and the page second, the reverse of Cell. The bounds are those of the
// NPC's current goods, not of the window. The pointer leads into the NPC's own list, so use it at
// once and do not keep it across a change of the goods.
const ItemRecord* NPCTradeUI::GetGood(int32_t index, int32_t page) const {
    const CNPC* npc = GetNpc();
    if (npc == nullptr || page < 0 || static_cast<size_t>(page) >= npc->goods.size()) return nullptr;
    const ItemVector& goods = npc->goods[static_cast<size_t>(page)];
    if (index < 0 || static_cast<size_t>(index) >= goods.size()) return nullptr;
    return &goods[static_cast<size_t>(index)];
}

std::wstring NPCTradeUI::GetCellText(int32_t page, int32_t index) const {
    const UI::IGUIElement* cell = Cell(page, index);
    return cell != nullptr ? cell->text : std::wstring();
}

bool NPCTradeUI::IsCellIconShown(int32_t page, int32_t index) const {
    const UI::IGUIElement* cell = Cell(page, index);
    const UI::IGUIElement* icon = cell != nullptr ? cell->GetChild(0) : nullptr;
    return icon != nullptr && icon->visible;
}

std::wstring NPCTradeUI::GetTabText(int32_t page) const {
    const UI::IGUIElement* button = TabButton(page);
    return button != nullptr ? button->text : std::wstring();
}

// Every listed price must be covered, not just one of them. The loop ends at the first shortfall,
// so one notice at most is posted. The limit of three guards the price arrays against a larger
// count in the record.
bool NPCTradeUI::CheckMoney(int32_t index, int32_t page) {
    const ItemRecord* good = GetGood(index, page);
    if (good == nullptr || MainPlayer == nullptr) return false;
    for (int price = 0; price < good->shopPriceCount && price < 3; ++price) {
        const uint8_t kind = good->shopPriceKinds[price];
        const Currency* currency = CurrencyOf(kind);
        const int32_t* balance = BalanceOf(*MainPlayer, kind);
        if (currency == nullptr || balance == nullptr) return false;
        // The whole stack is priced: five pieces at 200 need 1000, so a balance of 999 is refused
        // and exactly 1000 passes.
        if (static_cast<int64_t>(*balance) < TotalPrice(*good, price)) {
            TradeNotice(ShopText(TextTable::Instance()->GetMessage(currency->shortKey)));
            return false;
        }
    }
    return true;
}

// CheckMoney also fails when there is no main player, so it has to run before MainPlayer is
// dereferenced below.
bool NPCTradeUI::Buy(int32_t index, int32_t page) {
    const ItemRecord* good = GetGood(index, page);
    if (good == nullptr || !CheckMoney(index, page)) return false;
    const CPlayer& player = *MainPlayer;
    // One free slot is taken as enough. With none left, the stack has to fit on top of stacks
    // already in the bags, added up over all of them: rooms of 4 and 5 give 9, which refuses a
    // good of count 10 with "ItemFull".
    if (player.CountFreeBagSlots() == 0) {
        int64_t room = 0;
        for (const Bag& bag : player.bags) room += bag.GetStackRoom(*good);
        if (room < good->count) {
            TradeNotice(ShopText(TextTable::Instance()->GetMessage("ItemFull")));
            return false;
        }
    }
    auto request = MakeRequest<MsgNpcSell>(MSG_NPC_SELL);
    request.npcId = npc_.id;
    request.page = page;
    request.index = index;
    request.count = good->count;
    request.itemId = good->base != nullptr ? good->base->id : 0;
    return SendRequest(request);
}

// Looks the good up again, since the NPC or its goods may have changed between the request and the
// answer.
void NPCTradeUI::OnBought(int32_t index, int32_t page) {
    const ItemRecord* good = GetGood(index, page);
    if (good == nullptr || good->base == nullptr || MainPlayer == nullptr) {
        sbase::LogMsg("NPC shop: the granted good at page %d, index %d is not on sale here; nothing charged",
                      page, index);
        return;
    }
    // Set after the lookup succeeded, so a grant that names no current good leaves the earlier
    // purchase in place.
    lastBought_ = Purchase{index, page};
    TextTable* texts = TextTable::Instance();
    // This beginning is the same for each currency, so it is built once: bought text,
    // "[name]*count", comma and consume text. The loop appends the amount and the currency's name.
    const std::wstring bought = ShopText(texts->GetMessage("BuyFormNPC")) + BoughtName(*good) + L"*" +
                                std::to_wstring(good->count) + kFullwidthComma +
                                ShopText(texts->GetMessage("Consume")) + L" ";
    for (int price = 0; price < good->shopPriceCount && price < 3; ++price) {
        const uint8_t kind = good->shopPriceKinds[price];
        const Currency* currency = CurrencyOf(kind);
        int32_t* balance = BalanceOf(*MainPlayer, kind);
        // An unknown currency is passed over and the remaining prices are still charged, whereas
        // CheckMoney refuses the whole purchase for it.
        if (currency == nullptr || balance == nullptr) continue;
        // Being 64 bits wide, the total also makes the subtraction below 64-bit. The clamp holds
        // the result to the 32-bit range, not to zero: a balance of 100 charged 250 becomes -150.
        const int64_t total = TotalPrice(*good, price);
        *balance = static_cast<int32_t>(std::clamp<int64_t>(*balance - total, INT32_MIN, INT32_MAX));
        TradeNotice(bought + std::to_wstring(total) + L" " + ShopText(texts->GetMessage(currency->nameKey)));
    }
}

// An id outside the cells needs no test here: CellOf turns it into -1 and GetGood answers that
// with null.
bool NPCTradeUI::OnCellHovered(UI::IGUIElement* cell) {
    const Purchase at = CellOf(cell->GetID());
    const ItemRecord* good = GetGood(at.index, at.page);
    ItemViewUI* tooltip = ItemViewUI::Find();
    if (good == nullptr || tooltip == nullptr) return true;
    tooltip->ShowBeside(good, false, ItemViewUI::ListPrices, *cell);
    return true;
}

void NPCTradeUI::AnswerNotices() {
    for (int32_t page = 0; page < kPages; ++page)
        for (int32_t index = 0; index < kCells; ++index) {
            UI::IGUIElement* cell = Cell(page, index);
            // Until Fill has remembered an NPC, both cell handlers return false without doing
            // anything.
            OnElement(cell, UI::Hovered,
                      [this](UI::GUIEvent& event) { return !npc_.Empty() && OnCellHovered(event.caller); });
            // Page and index are captured by value, so each handler keeps its own cell's place
            // after the loop ends. The click counts as answered whether or not Buy sent a request.
            OnElement(cell, UI::RClicked, [this, page, index](UI::GUIEvent&) {
                if (npc_.Empty()) return false;
                Buy(index, page);
                return true;
            });
        }
    OnAny(UI::Left, [](UI::GUIEvent&) {
        if (ItemViewUI* tooltip = ItemViewUI::Find()) tooltip->Show(false);
        return false;
    });
    OnElement(GetFrame(), UI::WindowMoved, [this](UI::GUIEvent&) {
        MoveBackOnScreen();
        return false;
    });
}
