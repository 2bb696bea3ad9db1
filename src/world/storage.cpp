/*
 * Moves items and money between a player's bags and storages, as the server's messages direct.
 * ApplyStoragePage fills the slots from a message, and ApplyStorageAnswer picks one operation from
 * the fields of an answer. An item waiting for its move is in the state ITEM_STORAGE_WAITING, and
 * the operation that carries it out sets it free. Withdrawals reach the bags through `owner`,
 * which must be set beforehand; without it they are refused.
 */
#include "world/storage.h"

#include <algorithm>
#include <cstring>

#include "data/item_base.h"
#include "data/item_data.h"
#include "data/item_manager.h"
#include "sbase/log.h"
#include "world/bag.h"
#include "world/player.h"

namespace {

// The unlock line of a withdrawal, in UTF-8, so that the log reads as text.
constexpr char kStorageSafeUnlockLog[] = "Storage Line 101 安全解锁";

bool HoldsItem(const ItemRecord& record) { return record.base != nullptr; }

// Money moves by the server's amounts, which may be anything: sums wrap as 32-bit sums always
// did instead of overflowing.
void MoveMoney(int32_t& from, int32_t& to, int32_t amount) {
    // Unsigned arithmetic wraps where signed overflow would be undefined: taking 10 from 5 leaves
    // -5, and 1 added to 2147483647 gives -2147483648. A negative amount moves money the other
    // way.
    from = static_cast<int32_t>(static_cast<uint32_t>(from) - static_cast<uint32_t>(amount));
    to = static_cast<int32_t>(static_cast<uint32_t>(to) + static_cast<uint32_t>(amount));
}

}  // namespace

Storage::Storage() {
    for (ItemRecord& record : items) record.Clear();
}

void Storage::PutItem(int32_t index, const ItemRecord& item) {
    if (ItemRecord* slot = GetSlot(index)) *slot = item;
}

ItemRecord* Storage::GetSlot(int32_t index) {
    // `slotCount` is a public field, so the array's own size is checked as well.
    if (index < 0 || index >= slotCount || index >= kSlots) return nullptr;
    return &items[index];
}

// With a stack limit of 20, an empty slot, a slot holding 15 of the same item and a slot of
// another item give 20 + 5 + 0 = 25. A stack above its limit counts as 0 rather than lowering the
// sum.
int32_t Storage::GetRoomForItem(const ItemRecord* item) const {
    if (item == nullptr || item->base == nullptr) return 0;
    const int32_t limit = item->base->overlap;
    int32_t room = 0;
    for (int32_t index = 0; index < std::min(slotCount, kSlots); ++index) {
        const ItemRecord& record = items[index];
        if (!HoldsItem(record))
            room += limit;
        else if (record.base->id == item->base->id)
            room += std::max(0, limit - record.count);
    }
    return room;
}

bool Storage::SwapWithBag(int32_t bag, int32_t slot, int32_t index) {
    ItemRecord* stored = GetSlot(index);
    Bag* target = owner != nullptr ? owner->GetBag(bag) : nullptr;
    ItemRecord* carried = target != nullptr ? target->GetSlot(slot) : nullptr;
    if (stored == nullptr || carried == nullptr) return false;
    if (HoldsItem(*carried) && carried->state != ITEM_STORAGE_WAITING) return false;
    // Done before the swap, while `carried` still names the bag's old item; afterwards it names
    // the one that came out of the storage.
    carried->state = ITEM_FREE;
    sbase::LogMsg("%s", kStorageSafeUnlockLog);
    std::swap(*stored, *carried);
    return true;
}

bool Storage::WithdrawToBags(int32_t index, int32_t bagCount) {
    ItemRecord* stored = GetSlot(index);
    if (stored == nullptr || !HoldsItem(*stored) || owner == nullptr) return false;
    if (owner->GetBagRoomForItem(stored) == 0) return false;

    // A negative count becomes 0: no bag is visited and the withdrawal is refused.
    const int32_t considered = std::clamp(bagCount, 0, CPlayer::kBagCount);
    // Visits the slots of the enabled bags in order until `visit` answers true, and tells whether
    // it did. The search and the move below share it, so they cover the same slots.
    auto eachSlot = [&](auto visit) {
        for (int32_t b = 0; b < considered; ++b) {
            Bag* bag = owner->GetBag(b);
            if (bag == nullptr || bag->enabled == 0) continue;
            for (ItemRecord& record : bag->slots)
                if (visit(record)) return true;
        }
        return false;
    };
    // This pass only reads, so a refusal leaves every record as it was. It is needed besides the
    // room check above because it looks at the first `considered` bags only.
    const bool anyPlace = eachSlot(
        [&](const ItemRecord& record) { return !HoldsItem(record) || record.base->id == stored->base->id; });
    if (!anyPlace) return false;

    // Slots are taken strictly in order: an empty slot ahead of a part-filled stack receives
    // everything that is left.
    eachSlot([&](ItemRecord& record) {
        if (!HoldsItem(record)) {
            record = *stored;
            stored->Clear();
            return true;
        }
        if (record.base->id != stored->base->id || record.bind != stored->bind) return false;
        // A full stack is not split over others; it waits for an empty slot.
        if (stored->count == stored->base->overlap) return false;
        const int32_t room = record.base->overlap - record.count;
        if (stored->count <= room) {
            record.count += stored->count;
            stored->Clear();
            return true;
        }
        // With a limit of 20, 12 stored units meeting a stack of 15 fill it to 20, and the other 7
        // go on to the next slots.
        stored->count -= room;
        record.count = record.base->overlap;
        return false;
    });
    return true;
}

bool Storage::SwapSlots(int32_t a, int32_t b) {
    ItemRecord* first = GetSlot(a);
    ItemRecord* second = GetSlot(b);
    if (first == nullptr || second == nullptr) return false;
    std::swap(*first, *second);
    return true;
}

bool Bag::MoveToStorageSlot(int32_t slot, Storage* storage, int32_t storageIndex) {
    ItemRecord* carried = GetSlot(slot);
    ItemRecord* stored = storage != nullptr ? storage->GetSlot(storageIndex) : nullptr;
    if (carried == nullptr || stored == nullptr) return false;
    // Unlike SwapWithBag, this needs an item in the bag slot. The storage slot may be empty or
    // not; what it held comes back to the bag.
    if (!HoldsItem(*carried) || carried->state != ITEM_STORAGE_WAITING) return false;
    carried->state = ITEM_FREE;
    sbase::LogMsg("%s", kBagUnsafeUnlockLog);
    std::swap(*carried, *stored);
    return true;
}

bool Bag::MoveToStorage(int32_t slot, Storage* storage) {
    ItemRecord* carried = GetSlot(slot);
    if (carried == nullptr || storage == nullptr || !HoldsItem(*carried)) return false;
    if (storage->GetRoomForItem(carried) == 0) return false;
    // The deposit is answered: what goes into the storage, and what may stay behind, is free.
    if (carried->state == ITEM_STORAGE_WAITING) carried->state = ITEM_FREE;
    for (int32_t index = 0; index < std::min(storage->slotCount, Storage::kSlots); ++index) {
        ItemRecord& stored = storage->items[index];
        if (!HoldsItem(stored)) {
            stored = *carried;
            carried->Clear();
            return true;
        }
        if (ItemRecord::MergeStack(*carried, stored)) return true;
    }
    // Reached when no slot ended the walk; units left over stay in the bag slot, and the deposit
    // still counts as applied.
    return true;
}

bool StorageMoveFromBag(int32_t bag, int32_t index, CPlayer* player, int32_t slot, bool second) {
    if (player == nullptr || bag < 0 || bag >= CPlayer::kBagCount) return false;
    Storage& storage = second ? player->secondStorage : player->storage;
    // SwapWithBag finds the bag through the storage's `owner`, not through `player`.
    return storage.SwapWithBag(bag, slot, index);
}

bool ApplyStoragePage(CPlayer& player, const StoragePage& page) {
    Storage& storage = page.second ? player.secondStorage : player.storage;
    if (!page.second) {
        if (page.slotCount < 1 || page.slotCount > Storage::kFirstStorageSlots) {
            sbase::LogMsg("Storage page with %d slots ignored", page.slotCount);
            return false;
        }
        // The slot count has to be set before the entries are read, since GetSlot refuses slots
        // beyond it.
        storage.slotCount = page.slotCount;
        storage.money = page.money;
    } else if (page.slotCount >= 0) {
        storage.slotCount = page.slotCount;
    }
    if (page.page < 0) {
        sbase::LogMsg("Storage page %d has no slots", page.page);
        return true;
    }
    // Only whole entries count: 70 bytes hold 2.
    const size_t available = page.entries != nullptr ? page.entryBytes / StoragePage::kEntrySize : 0;
    size_t next = 0;
    for (int32_t bit = 0; bit < StoragePage::kEntries; ++bit) {
        // Entries are packed without gaps for clear bits. On page 1 a mask with bits 0 and 2 puts
        // the first entry in slot 6 and the second in slot 8; slot 7 keeps what it had.
        if ((page.mask & (1u << bit)) == 0) continue;
        if (next == available) {
            sbase::LogMsg("Storage page %d names more entries than it holds", page.page);
            break;
        }
        // The entry is the description without its last two words, which stay 0.
        ItemData data;
        std::memcpy(static_cast<void*>(&data), page.entries + next * StoragePage::kEntrySize,
                    StoragePage::kEntrySize);
        // Counted before the slot is looked up, so an entry for an unusable slot is still passed
        // over and the next bit gets its own.
        ++next;
        ItemRecord* slot = storage.GetSlot(bit + page.page * StoragePage::kSlotsPerPage);
        if (slot != nullptr) ItemManager::Instance()->CreateItem(&data, slot);
    }
    return true;
}

bool ApplyStorageAnswer(CPlayer& player, const StorageAnswer& answer) {
    Storage& first = player.storage;
    if (answer.deposit) {
        // A non-zero amount makes this a money move, and the item fields are then not looked at.
        if (answer.money != 0) {
            MoveMoney(player.money, first.money, answer.money);
            return true;
        }
        Bag* bag = player.GetBag(answer.bag);
        if (bag == nullptr) return false;
        if (answer.storageIndex == -1) return bag->MoveToStorage(answer.bagSlot, &first);
        return bag->MoveToStorageSlot(answer.bagSlot, &first, answer.storageIndex);
    }
    if (answer.money != 0) {
        MoveMoney(first.money, player.money, answer.money);
        return true;
    }
    Storage& selected = answer.second ? player.secondStorage : first;
    // Tested before the move inside the storage, which also has a bag slot of -1 but names a
    // storage slot in `bag`.
    if (answer.bag == -1 && answer.bagSlot == -1)
        return selected.WithdrawToBags(answer.storageIndex, player.bagCount);
    // A move inside the storage names the other storage slot where a bag would be.
    if (answer.bagSlot == -1) return first.SwapSlots(answer.storageIndex, answer.bag);
    return StorageMoveFromBag(answer.bag, answer.storageIndex, &player, answer.bagSlot, answer.second);
}
