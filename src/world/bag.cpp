/*
 * Keeps a bag's items in fixed records, where a null base marks an empty slot. Access to a single
 * slot runs through GetSlot, which refuses a bag not owned or a bad index; the scans over all
 * slots test enabled themselves. Adding, counting room and merging share StackLimit and SameStack,
 * so they agree on what stacks. Moves and splits copy or swap whole records, then correct the
 * counts and release the move locks.
 */
#include "world/bag.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "data/item_base.h"

const char kBagUnsafeUnlockLog[] = "Bag Line 350 非安全解锁";
const char kPlayerItemUnlockLog[] = "PlayerItem Line 437 解锁";
const char kPlayItemSafeUnlockLog[] = "PlayItem Line 780 安全解锁";

namespace {

bool IsSlot(int32_t slot) { return slot >= 0 && slot < Bag::kSlots; }

// The units one record may hold. The item table is outside input: a limit below 1 would let
// every empty slot take a copy of nothing, so it counts as 1.
int32_t StackLimit(const ItemBase& base) { return std::max(base.overlap, 1); }

// Compares item ids, not base pointers. An empty record matches nothing, not even another empty
// one, so a match also proves that both bases are set.
bool SameStack(const ItemRecord& a, const ItemRecord& b) {
    return a.base != nullptr && b.base != nullptr && a.base->id == b.base->id && a.bind == b.bind;
}

// Other locks stay: an item in a trade keeps ITEM_IN_TRADE through a move.
void ReleaseMoveLock(ItemRecord& record) {
    if (record.state == ITEM_MOVE_WAITING) record.state = ITEM_FREE;
}

}  // namespace

Bag::Bag() = default;

ItemRecord* Bag::GetSlot(int32_t slot) { return enabled != 0 && IsSlot(slot) ? &slots[slot] : nullptr; }

const ItemRecord* Bag::GetSlot(int32_t slot) const {
    return enabled != 0 && IsSlot(slot) ? &slots[slot] : nullptr;
}

bool Bag::PutItem(int32_t slot, const ItemRecord* item) {
    ItemRecord* record = GetSlot(slot);
    if (record == nullptr || item == nullptr) return false;
    *record = *item;
    return true;
}

bool Bag::ClearSlot(int32_t slot) {
    ItemRecord* record = GetSlot(slot);
    if (record == nullptr) return false;
    record->Clear();
    return true;
}

// With a limit of 10, a free stack of 7 and 15 units to add, the stack takes 3, the first empty
// slot 10 and the next one 2.
bool Bag::AddItem(ItemRecord& item) {
    if (enabled == 0 || item.base == nullptr || item.count < 1) return false;
    const int32_t limit = StackLimit(*item.base);
    if (limit == 1) {
        for (ItemRecord& record : slots) {
            if (record.base != nullptr) continue;
            record = item;
            return true;
        }
        return false;
    }
    // Counted apart, so item.count is rewritten only when units are left over; on success the
    // caller's record is unchanged.
    int32_t remaining = item.count;
    for (ItemRecord& record : slots) {
        if (!SameStack(record, item) || record.state != ITEM_FREE) continue;
        const int32_t slotLimit = StackLimit(*record.base);
        if (record.count >= slotLimit) continue;
        const int32_t room = slotLimit - record.count;
        if (remaining <= room) {
            record.count += remaining;
            return true;
        }
        record.count = slotLimit;
        remaining -= room;
    }
    for (ItemRecord& record : slots) {
        if (record.base != nullptr) continue;
        record = item;
        if (remaining <= limit) {
            record.count = remaining;
            return true;
        }
        record.count = limit;
        remaining -= limit;
    }
    item.count = remaining;
    return false;
}

int32_t Bag::GetStackRoom(const ItemRecord& item) const {
    if (enabled == 0 || item.base == nullptr) return 0;
    // Summed in 64 bits, as 24 large limits from the item table can exceed 32; the result is
    // capped at INT32_MAX.
    int64_t room = 0;
    for (const ItemRecord& record : slots) {
        if (!SameStack(record, item)) continue;
        const int32_t limit = StackLimit(*record.base);
        if (record.count < limit) room += static_cast<int64_t>(limit) - record.count;
    }
    return static_cast<int32_t>(std::min<int64_t>(room, INT32_MAX));
}

// 0 means no room or a bag not owned, while -1 means an empty slot and must not be added up as
// room.
int64_t Bag::StackRoomUnlessEmptySlot(const ItemRecord& item) const {
    if (enabled == 0 || item.base == nullptr) return 0;
    int64_t room = 0;
    for (const ItemRecord& record : slots) {
        if (record.base == nullptr) return -1;
        if (!SameStack(record, item)) continue;
        const int32_t limit = StackLimit(*record.base);
        if (record.count < limit) room += static_cast<int64_t>(limit) - record.count;
    }
    return std::min<int64_t>(room, INT32_MAX);
}

bool Bag::MoveItem(int32_t slot, Bag* target, int32_t targetSlot) {
    ItemRecord* source = GetSlot(slot);
    ItemRecord* destination = target != nullptr ? target->GetSlot(targetSlot) : nullptr;
    // A slot moved onto itself is refused: the merge below would double its count, then clear the
    // record.
    if (source == nullptr || destination == nullptr || source == destination) return false;
    // SameStack comes first because it proves both bases non-null before StackLimit reads them.
    if (SameStack(*source, *destination) && StackLimit(*source->base) > 1 &&
        StackLimit(*destination->base) > 1) {
        const int64_t sum = static_cast<int64_t>(source->count) + destination->count;
        const int32_t limit = StackLimit(*source->base);
        if (sum <= limit) {
            *destination = *source;
            destination->count = static_cast<int32_t>(sum);
            source->Clear();
            ReleaseMoveLock(*destination);
            return true;
        }
        // With a limit of 20, 15 units moved onto 12 make 27: the target ends with 20 and the
        // source keeps 7.
        source->count = static_cast<int32_t>(std::min<int64_t>(sum - limit, INT32_MAX));
        *destination = *source;
        destination->count = limit;
        ReleaseMoveLock(*source);
        ReleaseMoveLock(*destination);
        return true;
    }
    // A move into an empty slot also ends here, as a swap with an empty record.
    ReleaseMoveLock(*source);
    ReleaseMoveLock(*destination);
    std::swap(*source, *destination);
    return true;
}

bool Bag::SplitItem(int32_t slot, Bag* target, int32_t targetSlot, int32_t count) {
    // The split window offers at most 98 units.
    constexpr int32_t kSplitLimit = 99;
    ItemRecord* source = GetSlot(slot);
    ItemRecord* destination = target != nullptr ? target->GetSlot(targetSlot) : nullptr;
    if (source == nullptr || destination == nullptr || source == destination) return false;
    if (count >= kSplitLimit) return false;
    // An answer that would leave a stack of nothing, or write over another item, would lose
    // units or an item: refused.
    if (source->base == nullptr || count < 1 || count >= source->count || destination->base != nullptr)
        return false;
    // Taking 4 from 10 leaves 6; the target then gets a copy of the whole record, and its count is
    // set to 4.
    source->count -= count;
    *destination = *source;
    destination->count = count;
    ReleaseMoveLock(*source);
    ReleaseMoveLock(*destination);
    return true;
}
