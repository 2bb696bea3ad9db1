#pragma once
#include <cstdint>

#include "data/item_data.h"
#include "world/object_ref.h"

class CPlayer;
struct ItemRecord;

// A player's offer in a trade with another player: up to twelve items, money and bijou. The main
// player's offer points at its own bag records; another player's at the records the trade
// messages build for that player's items (ShownTradeItem). Neither kind is owned here.
class Trade {
public:
    static constexpr int32_t kSlots = 12;
    // The offer's states; others come from the trade message as the server sends them.
    static constexpr int32_t kStateNone = 0;
    static constexpr int32_t kStateChanged = 1;  // both sides must confirm again
    static constexpr int32_t kStateLocked = 2;
    static constexpr int32_t kStateComplete = 3;
    static constexpr int32_t kStateCancelled = 4;
    // The item state of a bag item while it is offered.
    static constexpr int32_t kOffered = 3;

    // A different amount is stored and sends both offers back to kStateChanged; the same amount
    // changes nothing.
    void SetMoney(int32_t amount);
    void SetBijou(int32_t amount);
    // Offers a free, unbound item in trade slot 0 to 11, locking it; an item it replaces there
    // is freed. False for another slot, a null item, the item already there, and a bound or
    // locked item (the last two after marking the offer changed).
    bool PutItem(ItemRecord* item, int32_t index);
    // The lowest free trade slot; kSlots when every one is filled.
    int32_t FirstFreeSlot() const;
    // Takes the item of a trade slot off the offer (the server's removal): the slot empties and
    // both offers go back to kStateChanged. False for a slot outside 0 to 11 or while no trade
    // runs.
    bool RemoveItem(int32_t index);
    // No partner, nothing offered; every item still referenced is freed.
    void Clear();
    // The other player of the trade as he was when the trade message named him: null once he
    // has left the scene (his object pooled or handed to the next player) or was never listed.
    CPlayer* Partner() const;
    void SetPartner(const CPlayer* player);
    // Whether a trade with somebody runs, whether or not he is still in the scene.
    bool HasPartner() const { return !partner_.Empty(); }
    // A trade whose partner's use ended ends as a cancelled one does; true when it was this one.
    bool EndIfPartner(const ObjectRef& removed);
    // Stores the state. kStateComplete on the main player's offer completes the trade;
    // kStateCancelled clears the partner's offer, then this one.
    void SetState(int32_t newState);
    void Cancel() { SetState(kStateCancelled); }
    // The main player's side of a completed trade: the items given leave the bags, the items
    // received are placed in free bag slots, money and bijou change hands, and a notice tells
    // what was given and one what was received. Both offers are cleared.
    void Complete();

    ItemRecord* items[kSlots] = {};
    int32_t money = 0;
    int32_t bijou = 0;
    uint8_t changed = 0;  // the trade window clears it when it sends the offer's amounts
    int32_t itemCount = 0;
    int32_t state = kStateNone;
    CPlayer* owner = nullptr;

private:
    // The partner's offer back to kStateChanged too, when there is a partner.
    void MarkChanged();

    // Pooled objects are handed to the next player who comes into view: a pointer kept past
    // the partner's departure would name that stranger.
    ObjectRef partner_;
};

// The records that stand for the other player's items in a trade, one per trade slot: the item
// of a trade-item message is built into the slot's record and offered in that player's trade.
// False for a slot outside 0 to 11 or an item the item table lacks.
bool ShowPartnerTradeItem(CPlayer& player, int32_t slot, const ItemData& data);
// Empties those records (shutdown, before the item table goes).
void ReleaseShownTradeItems();
