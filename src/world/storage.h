#pragma once
#include <cstddef>
#include <cstdint>

#include "data/item_data.h"
#include "data/item_record.h"

class Bag;
class CPlayer;

// A warehouse an NPC opens. A player has two: the first also keeps money, the second is a
// further grid of slots. Only the first `slotCount` of the 128 records are usable; every
// operation treats the others as absent.
class Storage {
public:
    static constexpr int32_t kSlots = 128;
    // The most slots the storage message may give the first storage.
    static constexpr int32_t kFirstStorageSlots = 40;

    // Every record empty, no usable slot.
    Storage();

    // Copies the record into a usable slot; nothing for another index.
    void PutItem(int32_t index, const ItemRecord& item);
    // A usable slot's record, item or not; null for another index.
    ItemRecord* GetSlot(int32_t index);
    // Units of the item the usable slots can take: a stack limit per empty slot, the room left
    // in each slot of the same item (bind flag not compared). 0 for null or an item without base.
    int32_t GetRoomForItem(const ItemRecord* item) const;
    // Withdrawal into a chosen bag slot of the owner: the storage record and the bag slot's
    // exchange places. The bag slot must be empty or hold the item waiting for this move.
    bool SwapWithBag(int32_t bag, int32_t slot, int32_t index);
    // Withdrawal without a chosen slot: into the first empty slot of the owner's first
    // `bagCount` owned bags, or merged into stacks of the same item and bind flag on the way.
    // True also when units stay behind; false when the bags had no room at all.
    bool WithdrawToBags(int32_t index, int32_t bagCount);
    // Exchanges two usable slots.
    bool SwapSlots(int32_t a, int32_t b);

    CPlayer* owner = nullptr;
    int32_t slotCount = 0;
    int32_t money = 0;  // only the first storage's is used
    ItemRecord items[kSlots];
};

// Withdrawal into a chosen bag slot from the player's first storage, or the second when
// `second` is set.
bool StorageMoveFromBag(int32_t bag, int32_t index, CPlayer* player, int32_t slot, bool second);

// One page of a storage's contents as the storage message carries it.
struct StoragePage {
    static constexpr int32_t kEntries = 12;
    static constexpr size_t kEntrySize = 32;  // an ItemData without its two reserved words
    static constexpr int32_t kSlotsPerPage = 6;

    int32_t money = 0;
    int8_t slotCount = 0;
    int8_t page = 0;
    uint16_t mask = 0;    // bit n set: the next entry is slot n + page x 6
    bool second = false;  // the second storage
    const uint8_t* entries = nullptr;
    size_t entryBytes = 0;  // what the message holds from the first entry on
};

static_assert(offsetof(ItemData, reserved) == StoragePage::kEntrySize);

// Applies a storage page to the player's storages. The first storage takes a slot count of 1
// to 40 and the money, else the page is ignored whole (false); the second storage takes a slot
// count that is not negative, and no money. Each set mask bit fills its slot from the next
// entry; slots beyond the slot count and every slot of a negative page are skipped, and entries
// the message does not hold are never read.
bool ApplyStoragePage(CPlayer& player, const StoragePage& page);

// The server's answer to a deposit, a withdrawal or a move inside the storage.
struct StorageAnswer {
    int16_t storageIndex = -1;  // -1 for none
    int16_t bag = -1;           // -1 for none
    int16_t bagSlot = -1;       // -1 for none
    int32_t money = 0;
    bool deposit = false;  // into the storage; else out of it
    bool second = false;   // withdrawals and bag exchanges of the second storage
};

// Applies the answer with the operation its fields select; false when that operation refused.
bool ApplyStorageAnswer(CPlayer& player, const StorageAnswer& answer);
