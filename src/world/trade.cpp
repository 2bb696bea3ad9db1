/*
 * Keeps one side's offer in a trade and settles the trade when it ends. Each player has a Trade
 * that finds the other's through a reference resolved in the registry, and a changed item or
 * amount sends both offers back to the changed state. SetState drives the end: completion settles
 * the main player's side through Complete, cancellation clears both offers. The item pointers are
 * borrowed, from the bags or from the shared records of shown items, so an offer has to be read
 * before it is cleared.
 */
#include "world/trade.h"

#include <string>
#include <vector>

#include "data/item_manager.h"
#include "data/item_record.h"
#include "data/text_table.h"
#include "sbase/log.h"
#include "state/main_module_state.h"
#include "state/scene_registry.h"
#include "world/item_notice_text.h"
#include "world/player.h"
#include "world/purse.h"
#include "world/world_events.h"

namespace {

ItemRecord g_shownTradeItems[Trade::kSlots];

// The lock lines, in UTF-8, so that the log reads as text.
constexpr char kTradeLockLog[] = "Trade Line 120 非安全加锁";
constexpr char kTradeClearUnlockLog[] = "Trade Line 177 非安全解锁";
constexpr char kTradeReceiveUnlockLog[] = "Trade Line 202 非安全解锁";

bool IsTradeSlot(int32_t index) { return index >= 0 && index < Trade::kSlots; }

// Joins a part of a notice list: the full-width comma goes before it when the list has
// something already.
void AppendAmount(std::wstring& list, bool listsSomething, int32_t amount, const char* key) {
    if (listsSomething) list += L"\uFF0C";
    list += std::to_wstring(amount) + L" " + TextTable::Instance()->GetMessage(key);
}

void PostTradeNotice(const std::wstring& text) {
    // The notice only borrows the text's buffer, which lives until Raise has called the listeners;
    // one that keeps the line longer must copy it.
    WorldEvents().Raise(PlayerNotice{
        .board = PlayerNotice::Board::Personal, .channel = PERSONAL_MSG_TRADE, .text = text.c_str()});
}

}  // namespace

// Resolved anew on each call, so it can turn null in the middle of a trade while HasPartner still
// says true.
CPlayer* Trade::Partner() const { return GetMainModuleState().registry.ResolvePlayer(partner_); }

void Trade::SetPartner(const CPlayer* player) { partner_ = ObjectRef::Of(player); }

bool Trade::EndIfPartner(const ObjectRef& removed) {
    // The test for an empty reference comes first, so that a removal cannot cancel anything while
    // no trade runs.
    if (partner_.Empty() || partner_ != removed) return false;
    Cancel();
    return true;
}

void Trade::MarkChanged() {
    state = kStateChanged;
    // The partner's state is written directly: calling its MarkChanged instead would lead back
    // here and on without end.
    if (CPlayer* other = Partner()) other->trade.state = kStateChanged;
}

void Trade::SetMoney(int32_t amount) {
    if (amount == money) return;
    money = amount;
    changed = 1;
    MarkChanged();
}

void Trade::SetBijou(int32_t amount) {
    if (amount == bijou) return;
    bijou = amount;
    changed = 1;
    MarkChanged();
}

bool Trade::PutItem(ItemRecord* item, int32_t index) {
    if (!IsTradeSlot(index) || item == nullptr || items[index] == item) return false;
    changed = 1;
    // An offered item has state 3, so the same item cannot stand in two slots: one already in slot
    // 2 is refused for slot 5.
    if (item->bind != 0 || item->state != 0) return false;
    if (owner != nullptr) owner->MarkBagsChanged();
    // Only a free slot raises the count. With 4 items on offer, filling a free slot makes 5, while
    // replacing one frees the old item and stays at 4.
    if (items[index] != nullptr)
        items[index]->state = 0;
    else
        ++itemCount;
    item->state = kOffered;
    sbase::LogMsg("%s", kTradeLockLog);
    items[index] = item;
    MarkChanged();
    return true;
}

int32_t Trade::FirstFreeSlot() const {
    for (int32_t index = 0; index < kSlots; ++index)
        if (items[index] == nullptr) return index;
    // This is no valid slot, so PutItem refuses it if a caller passes it on unchecked.
    return kSlots;
}

bool Trade::RemoveItem(int32_t index) {
    if (!IsTradeSlot(index) || !HasPartner()) return false;
    // The count follows the filled slots, so a removal repeated on an empty slot takes nothing.
    if (items[index] != nullptr) --itemCount;
    items[index] = nullptr;
    MarkChanged();
    return true;
}

void Trade::Clear() {
    state = kStateNone;
    partner_ = {};
    money = 0;
    bijou = 0;
    itemCount = 0;
    // The loop takes references to the slots, so setting item to null empties the slot itself and
    // a second Clear finds nothing to free.
    for (ItemRecord*& item : items) {
        if (item == nullptr) continue;
        if (owner != nullptr) owner->MarkBagsChanged();
        item->state = 0;
        sbase::LogMsg("%s", kTradeClearUnlockLog);
        item = nullptr;
    }
}

void Trade::SetState(int32_t newState) {
    state = newState;
    // Completion on the partner's offer is only stored; the main player's offer alone settles the
    // trade.
    if (newState == kStateComplete && owner != nullptr && owner == MainPlayer) {
        Complete();
    } else if (newState == kStateCancelled) {
        // The partner goes first, because the own Clear drops the reference that finds him. His
        // offer gets Clear, not Cancel, which would look for its own partner in turn.
        if (CPlayer* other = Partner()) other->trade.Clear();
        Clear();
    }
}

void Trade::Complete() {
    if (owner == nullptr) return;
    // The offered items, held since they were offered, leave the bags.
    owner->MarkBagsChanged();
    // The partner may be gone from the scene. Then nothing is received and his name stays empty,
    // but the own items, money and bijou are still given.
    CPlayer* partner = Partner();
    Trade* other = partner != nullptr ? &partner->trade : nullptr;

    std::wstring given;
    bool givesItem = false;
    for (ItemRecord* item : items) {
        if (item == nullptr || item->base == nullptr) continue;
        // The text is read from the record, so it must be made before the record is emptied below.
        given += NoticeItemText(*item) + L" ";
        givesItem = true;
        // The item has left the main player's bags.
        item->Clear();
    }

    std::wstring received;
    bool receivesItem = false;
    std::vector<ItemRecord> kept;
    if (other != nullptr) {
        for (ItemRecord* item : other->items) {
            if (item == nullptr || item->base == nullptr) continue;
            // Unlocked before the copy is taken, so that the item does not arrive in the bags
            // still marked as offered.
            item->state = 0;
            sbase::LogMsg("%s", kTradeReceiveUnlockLog);
            kept.push_back(*item);
            received += NoticeItemText(*item) + L" ";
            receivesItem = true;
        }
        if (other->itemCount > 0) owner->PlaceInFreeSlots(kept.data(), static_cast<int32_t>(kept.size()));
    }

    const int32_t otherMoney = other != nullptr ? other->money : 0;
    const int32_t otherBijou = other != nullptr ? other->bijou : 0;
    // The difference is formed in 64 bits, since two 32-bit amounts can differ by more than an int
    // holds. Receiving 500 and giving 200 changes the purse by +300.
    owner->money = ChangedPurse(owner->money, static_cast<int64_t>(otherMoney) - money);
    if (money > 0) AppendAmount(given, givesItem, money, "Money");
    if (otherMoney > 0) AppendAmount(received, receivesItem, otherMoney, "Money");

    owner->bijou = ChangedPurse(owner->bijou, static_cast<int64_t>(otherBijou) - bijou);
    // The comma depends on either earlier part: with no items, 100 money and 5 bijou, the list is
    // the money, a comma, then the bijou.
    if (bijou > 0) AppendAmount(given, givesItem || money > 0, bijou, "Bijou");

    const std::wstring partnerName =
        partner != nullptr ? NoticePlayerName(partner->name, sizeof partner->name) : std::wstring();
    if (!given.empty())
        PostTradeNotice(TextTable::Instance()->GetMessage("TradeFormPlayer") + partnerName + given);

    if (otherBijou > 0) AppendAmount(received, receivesItem || otherMoney > 0, otherBijou, "Bijou");
    if (!received.empty())
        PostTradeNotice(TextTable::Instance()->GetMessage("GetFormPlayer") + partnerName +
                        TextTable::Instance()->GetMessage("Give") + received);

    // Cleared last, as the amounts, items and partner's name above come from these offers.
    if (other != nullptr) other->Clear();
    Clear();
}

bool ShowPartnerTradeItem(CPlayer& player, int32_t slot, const ItemData& data) {
    if (!IsTradeSlot(slot)) return false;
    // Built aside first: the slot's record may be on offer already, and an item the table lacks
    // must leave it as it is.
    ItemRecord built;
    ItemManager::Instance()->CreateItem(&data, &built);
    if (built.base == nullptr) {
        sbase::LogMsg("Trade item %d of player %d is not in the item table", data.itemId, player.GetID());
        return false;
    }
    ItemRecord& record = g_shownTradeItems[slot];
    record = built;
    return player.trade.PutItem(&record, slot);
}

void ReleaseShownTradeItems() {
    // The records are emptied in place and stay allocated, so a pointer an offer still holds to
    // one does not dangle.
    for (ItemRecord& record : g_shownTradeItems) record.Clear();
}
