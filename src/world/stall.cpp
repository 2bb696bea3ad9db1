/*
 * Keeps the offers of a street stall and settles the trades made on them. An offer points at an
 * item record it does not own alone: SetOwnItem points it into the owner's bags, SetViewedItem at
 * the stall's own copy of the goods. Since that pointer is the way back to the item, its state is
 * dealt with before the offer is reset. OnSold and OnBought refuse before any money moves, and
 * free the offer last. The title's wide and code page forms are set together.
 */
#include "world/stall.h"

#include <string>

#include "data/item_base.h"
#include "data/item_manager.h"
#include "data/text_table.h"
#include "platform/win/code_page.h"
#include "world/bag.h"
#include "world/item_notice_text.h"
#include "world/player.h"
#include "world/purse.h"
#include "world/world_events.h"

namespace {

// What a sale or purchase notice says after the item: the money price when there is one, else
// the bijou price, with the currency's word.
std::wstring PriceText(const StallSlot& offer) {
    // Money wins when both prices are set: 500 money and 3 bijou reads as 500 with the money word.
    const bool inMoney = offer.money > 0;
    return std::to_wstring(inMoney ? offer.money : offer.bijou) + L" " +
           TextTable::Instance()->GetMessage(inMoney ? "Money" : "Bijou");
}

void PostStallNotice(const std::wstring& text) {
    WorldEvents().Raise(PlayerNotice{
        .board = PlayerNotice::Board::Personal, .channel = PERSONAL_MSG_TRADE, .text = text.c_str()});
}

}  // namespace

StallSlot* Stall::At(int32_t page, int32_t slot) {
    if (page < 0 || page >= kPages || slot < 0 || slot >= kSlotsPerPage) return nullptr;
    // Pages lie one after another, so page 2, slot 5 is 2 * 6 + 5 = 17, the last of the 18 offers.
    return &slots[page * kSlotsPerPage + slot];
}

void Stall::Clear() {
    for (StallSlot& slot : slots) {
        // Must precede the reset below, which drops the only pointer the stall has to the bag
        // item. An item in another state keeps it.
        if (slot.item != nullptr && slot.item->state == ITEM_ON_STALL) slot.item->state = ITEM_FREE;
        slot = StallSlot{};
    }
    for (ItemRecord& record : viewedItems) record.Clear();
}

bool Stall::SetOwnItem(int32_t page, int32_t slot, int32_t bag, int32_t bagSlot, int32_t money, int32_t bijou,
                       const int32_t serial[2]) {
    StallSlot* offer = At(page, slot);
    ItemRecord* item = owner != nullptr ? owner->GetBagItem(bag, bagSlot) : nullptr;
    if (offer == nullptr || item == nullptr || item->state != ITEM_ON_STALL) return false;
    *offer = StallSlot{item, money, bijou, 0, {serial[0], serial[1]}};
    return true;
}

bool Stall::SetViewedItem(int32_t page, int32_t slot, int32_t itemId, const int32_t appendIds[5],
                          int32_t level, int32_t appendLevel, int32_t bind, int32_t money, int32_t bijou,
                          const int32_t serial[2]) {
    StallSlot* offer = At(page, slot);
    if (offer == nullptr) return false;
    // The offer's position in `slots` also picks its viewed record: page 1, slot 2 gives index 8
    // in both arrays.
    ItemRecord& record = viewedItems[offer - slots];
    if (record.base != nullptr) return false;
    // An offer is one unit; the message's flag byte is the bind flag.
    CreateItemRecord(itemId, appendIds[0], appendIds[1], appendIds[2], appendIds[3], appendIds[4],
                     static_cast<int8_t>(level), static_cast<int8_t>(appendLevel), 1, &record);
    // Only the low byte counts: 256 leaves the item unbound, 257 binds it.
    record.bind = static_cast<uint8_t>(bind & 0xFF) != 0 ? 1 : 0;
    if (record.state == ITEM_FREE) record.state = ITEM_ON_STALL;
    *offer = StallSlot{&record, money, bijou, 0, {serial[0], serial[1]}};
    return true;
}

bool Stall::RemoveItem(int32_t page, int32_t slot) {
    StallSlot* offer = At(page, slot);
    if (offer == nullptr || offer->item == nullptr || offer->item->state != ITEM_ON_STALL) return false;
    if (owner != nullptr) owner->MarkBagsChanged();
    offer->item->state = ITEM_FREE;
    *offer = StallSlot{};
    return true;
}

void Stall::FindPrice(const ItemRecord& item, int32_t& money, int32_t& bijou) const {
    if (item.base == nullptr) return;
    for (const StallSlot& offer : slots) {
        if (offer.item == nullptr || offer.item->base == nullptr) continue;
        // The whole stack must match, so an offer of 3 units gives no price for a stack of 5.
        if (offer.item->base->id != item.base->id || offer.item->count != item.count) continue;
        money = offer.money;
        bijou = offer.bijou;
        return;
    }
}

bool Stall::OnSold(int32_t slot, const CPlayer* buyer, int32_t page) {
    StallSlot* offer = At(page, slot);
    if (offer == nullptr || buyer == nullptr || offer->item == nullptr || offer->item->base == nullptr ||
        offer->item->state != ITEM_ON_STALL)
        return false;
    // The notice reads the item and the prices, so it is posted before both are emptied below.
    PostStallNotice(NoticePlayerName(buyer->name, sizeof buyer->name) +
                    TextTable::Instance()->GetMessage("SellFormPlayer") + NoticeItemText(*offer->item) +
                    L"\uFF0C" + TextTable::Instance()->GetMessage("Income") + L" " + PriceText(*offer));
    if (owner != nullptr) {
        owner->money = ChangedPurse(owner->money, offer->money);
        owner->bijou = ChangedPurse(owner->bijou, offer->bijou);
        owner->MarkBagsChanged();
    }
    // For the main player's own stall this is the bag record itself, so clearing it takes the sold
    // item out of the bag.
    offer->item->Clear();
    *offer = StallSlot{};
    return true;
}

bool Stall::OnBought(const int32_t serial[2], int32_t slot, CPlayer* buyer, int32_t page) {
    StallSlot* offer = At(page, slot);
    if (buyer == nullptr || offer == nullptr || offer->item == nullptr || offer->item->base == nullptr)
        return false;
    // Page and slot name only a place; both serial words must match for it to be the offer that
    // was bought.
    if (offer->serial[0] != serial[0] || offer->serial[1] != serial[1]) return false;
    if (buyer->money < offer->money || buyer->bijou < offer->bijou) return false;
    ItemRecord& item = *offer->item;
    item.state = ITEM_FREE;
    // The last step that can refuse. It comes before the notice and the payment, so full bags cost
    // the buyer nothing.
    if (!buyer->AddItemToBags(item)) return false;
    const std::wstring sellerName =
        owner != nullptr ? NoticePlayerName(owner->name, sizeof owner->name) : L"";
    PostStallNotice(TextTable::Instance()->GetMessage("YouBuy") + sellerName +
                    TextTable::Instance()->GetMessage("FormStall") + NoticeItemText(item) + L"\uFF0C" +
                    TextTable::Instance()->GetMessage("Consume") + L" " + PriceText(*offer));
    // Widened before the minus sign, because the negative of the lowest 32-bit value does not fit
    // in 32 bits.
    buyer->money = ChangedPurse(buyer->money, -static_cast<int64_t>(offer->money));
    buyer->bijou = ChangedPurse(buyer->bijou, -static_cast<int64_t>(offer->bijou));
    if (owner != nullptr) {
        owner->money = ChangedPurse(owner->money, offer->money);
        owner->bijou = ChangedPurse(owner->bijou, offer->bijou);
    }
    *offer = StallSlot{};
    return true;
}

namespace {

// A title of kTitleLimit characters or more leaves both forms empty.
void TitleForms(const std::wstring& title, std::wstring& name, std::string& narrowName) {
    // The wide form is measured, so 119 characters pass even when their code page form takes more
    // than 120 bytes.
    if (title.size() >= Stall::kTitleLimit) {
        name.clear();
        narrowName.clear();
        return;
    }
    name = title;
    narrowName = platform::WideToAnsiText(title);
}

}  // namespace

void AssignWideAndNarrow(const std::wstring& title, Stall& stall) {
    TitleForms(title, stall.name, stall.narrowName);
}

void AssignCodePageTitle(std::string_view title, Stall& stall) {
    // The last title's forms, kept: the stalls a crowd announces share few titles, and the two
    // conversions between code pages cost more than the rest of a stall's message.
    static struct {
        std::string title;
        std::wstring name;
        std::string narrowName;
        bool held = false;
    } last;
    // `last` is shared by all stalls and written without a lock, so calls must stay on one thread.
    // A title over the limit is remembered too, with its two empty forms.
    if (!last.held || last.title != title) {
        last.title = title;
        TitleForms(platform::AnsiToWideText(title), last.name, last.narrowName);
        last.held = true;
    }
    stall.name = last.name;
    stall.narrowName = last.narrowName;
}
