#pragma once
#include <cstdint>

#include "data/item_record.h"

class Storage;

// Why an item record is locked: a window sets the state before it sends its request about the
// item, and the server's answer puts it back to free. Searches for a usable stack skip locked
// items; room counts do not.
enum ItemState : int32_t {
    ITEM_FREE = 0,
    ITEM_USE_WAITING = 1,      // a use or equip request
    ITEM_MOVE_WAITING = 2,     // a move between bag slots or a split
    ITEM_IN_TRADE = 3,         // offered in the trade
    ITEM_FOR_SALE = 4,         // offered to an NPC shop
    ITEM_STORAGE_WAITING = 5,  // a move into or out of the storage
    ITEM_ON_STALL = 6,
    ITEM_IN_FORGE = 7,
    ITEM_ON_DIAL = 8,  // held by the prize dial
    // placed in an NPC function dialog
    ITEM_IN_NPC_FUNCTION = 10,
};

// One of the player's four bags: 24 item slots and whether the player owns the bag. A bag not
// owned answers null or false to everything. Slot indexes outside 0 to 23 are refused.
class Bag {
public:
    static constexpr int32_t kSlots = 24;

    // Empty records, not owned.
    Bag();

    // The slot's record, item or not; null outside the slots or for a bag not owned.
    ItemRecord* GetSlot(int32_t slot);
    const ItemRecord* GetSlot(int32_t slot) const;
    // Copies the whole record into the slot, whatever was there.
    bool PutItem(int32_t slot, const ItemRecord* item);
    // Empties the slot.
    bool ClearSlot(int32_t slot);
    // Tops up free stacks of the same item and bind flag, then fills empty slots, lowest first.
    // An item that never stacks takes the first empty slot whole. On failure what was placed
    // stays and `item.count` holds the units left for the next bag.
    bool AddItem(ItemRecord& item);
    // Units the partial stacks of the same item and bind flag can still take, locked ones
    // included; empty slots do not count.
    int32_t GetStackRoom(const ItemRecord& item) const;
    // The same, unless the bag (owned) has an empty slot: then -1, told without reading on.
    int64_t StackRoomUnlessEmptySlot(const ItemRecord& item) const;
    // The answer to a move between bag slots: stacks of the same stacking item and bind flag
    // merge up to the limit, anything else is exchanged; the move's locks are released.
    bool MoveItem(int32_t slot, Bag* target, int32_t targetSlot);
    // The answer to a split: `count` units (1 up to one less than the stack) go into an empty
    // target slot; the split's locks are released.
    bool SplitItem(int32_t slot, Bag* target, int32_t targetSlot, int32_t count);
    // The deposit commits of the storage; they live with the storage (storage.cpp).
    bool MoveToStorageSlot(int32_t slot, Storage* storage, int32_t storageIndex);
    bool MoveToStorage(int32_t slot, Storage* storage);

    ItemRecord slots[kSlots];
    uint8_t enabled = 0;
};

// The lock and unlock lines the item answers log, in the system code page of the server's
// tools (GBK).
extern const char kBagUnsafeUnlockLog[];     // a storage deposit of a bag item
extern const char kPlayerItemUnlockLog[];    // an item dragged onto an equipment position
extern const char kPlayItemSafeUnlockLog[];  // a used or equipped bag item
