// The player's bags: look-ups, counts and the server's answers that change them.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "data/item_base.h"
#include "data/text_table.h"
#include "sbase/log.h"
#include "state/scene_registry.h"
#include "world/item_notice_text.h"
#include "world/monster.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

bool IsBagIndex(int32_t bag) { return bag >= 0 && bag < CPlayer::kBagCount; }

// One counter serves all players, so two players never carry the same stamp once marked, and a
// stamp that differs from a remembered one means other bags or changed contents.
uint64_t g_lastBagsStamp = 0;

// Adds to a money total without wrapping past what 32 bits hold.
void Credit(int32_t& total, int64_t amount) {
    // The sum is made in 64 bits and then held to the range: 2147483000 plus 1000 becomes
    // 2147483647 instead of turning negative.
    total = static_cast<int32_t>(std::clamp<int64_t>(total + amount, INT32_MIN, INT32_MAX));
}

// The first empty slot of the owned bags, bag then slot order.
ItemRecord* FirstEmptySlot(CPlayer& player) {
    // Marked before the search, since the caller gets a pointer it can write through.
    player.MarkBagsChanged();
    for (Bag& bag : player.bags) {
        if (bag.enabled == 0) continue;
        for (ItemRecord& record : bag.slots)
            if (record.base == nullptr) return &record;
    }
    return nullptr;
}

// The obtain notice: "YouObtainItem" and the item's link with the count taken.
std::wstring ObtainNotice(const ItemRecord& item, int32_t count) {
    return std::wstring(TextTable::Instance()->GetMessage("YouObtainItem")) + ItemLinkText(item, count);
}

}  // namespace

void CPlayer::MarkBagsChanged() { bagsStamp_ = ++g_lastBagsStamp; }

// Handing out a writable bag counts as a change, because later writes through the pointer cannot
// be seen here. Code that keeps the pointer and writes again later has to call MarkBagsChanged
// itself. The const look-ups leave the stamp alone.
Bag* CPlayer::GetBag(int32_t bag) {
    MarkBagsChanged();
    return IsBagIndex(bag) ? &bags[bag] : nullptr;
}

const Bag* CPlayer::GetBag(int32_t bag) const { return IsBagIndex(bag) ? &bags[bag] : nullptr; }

ItemRecord* CPlayer::GetBagItem(int32_t bag, int32_t slot) {
    MarkBagsChanged();
    return IsBagIndex(bag) ? bags[bag].GetSlot(slot) : nullptr;
}

const ItemRecord* CPlayer::GetBagItem(int32_t bag, int32_t slot) const {
    return IsBagIndex(bag) ? bags[bag].GetSlot(slot) : nullptr;
}

void CPlayer::PutBagItem(int32_t bag, int32_t slot, const ItemRecord* item) {
    MarkBagsChanged();
    if (IsBagIndex(bag)) bags[bag].PutItem(slot, item);
}

// The first bag is always owned, so a count of 0 gives 1. The flags are compared as well as the
// count, which mends flags that had drifted from an unchanged count, and the stamp moves only on a
// real difference. Items in a bag that becomes disabled are not removed.
void CPlayer::SetBagCount(int32_t count) {
    const int32_t owned = std::clamp(count, 1, kBagCount);
    bool changed = owned != bagCount;
    bagCount = owned;
    for (int32_t bag = 0; bag < kBagCount; ++bag) {
        const uint8_t enabled = bag < bagCount ? 1 : 0;
        changed = changed || bags[bag].enabled != enabled;
        bags[bag].enabled = enabled;
    }
    if (changed) MarkBagsChanged();
}

int32_t CPlayer::CountFreeBagSlots() const {
    int32_t free = 0;
    for (const Bag& bag : bags) {
        if (bag.enabled == 0) continue;
        for (const ItemRecord& record : bag.slots)
            if (record.base == nullptr) ++free;
    }
    return free;
}

// Finds only items in the free state, in bag then slot order. The bag and slot outputs are written
// only on success, so they keep their old values when null is returned.
ItemRecord* CPlayer::FindItemById(int32_t itemId, int32_t* bag, int32_t* slot) {
    MarkBagsChanged();
    for (int32_t b = 0; b < kBagCount; ++b) {
        if (bags[b].enabled == 0) continue;
        for (int32_t s = 0; s < Bag::kSlots; ++s) {
            ItemRecord& record = bags[b].slots[s];
            if (record.base == nullptr || record.base->id != itemId || record.state != ITEM_FREE) continue;
            if (bag != nullptr) *bag = b;
            if (slot != nullptr) *slot = s;
            return &record;
        }
    }
    return nullptr;
}

// Counts items in every state, so the result can be higher than what FindItemById or
// TakeItemFromBags can reach.
int32_t CPlayer::CountItemById(int32_t itemId) const {
    int64_t count = 0;
    for (const Bag& bag : bags) {
        if (bag.enabled == 0) continue;
        for (const ItemRecord& record : bag.slots)
            if (record.base != nullptr && record.base->id == itemId) count += record.count;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(count, INT32_MIN, INT32_MAX));
}

// Tells how many more units would fit. Empty slots give a full stack and matching stacks of the
// same binding give their remainder. With an overlap of 20, two empty slots and a stack of 15 make
// 20 + 20 + 5 = 45. An overlap of 0 counts as 1.
int32_t CPlayer::GetBagRoomForItem(const ItemRecord* item) const {
    if (item == nullptr || item->base == nullptr) return 0;
    const int64_t limit = std::max(item->base->overlap, 1);
    int64_t room = 0;
    for (const Bag& bag : bags) {
        if (bag.enabled == 0) continue;
        for (const ItemRecord& record : bag.slots) {
            if (record.base == nullptr)
                room += limit;
            else if (record.base->id == item->base->id && record.bind == item->bind)
                room += std::max<int64_t>(std::max(record.base->overlap, 1) - int64_t{record.count}, 0);
        }
    }
    return static_cast<int32_t>(std::min<int64_t>(room, INT32_MAX));
}

bool CPlayer::AddItemToBags(const ItemRecord& item) {
    if (item.base == nullptr) return false;
    MarkBagsChanged();
    // Anything but a consumable goes whole into one empty slot and is never merged with a stack.
    if (item.base->slotType != EquipSlotConsumeItem) {
        ItemRecord* slot = FirstEmptySlot(*this);
        if (slot == nullptr) return false;
        *slot = item;
        return true;
    }
    // Without an empty slot the stacks must take it all; one pass over each bag tells either.
    int64_t room = 0;
    for (const Bag& bag : bags) {
        const int64_t bagRoom = bag.StackRoomUnlessEmptySlot(item);
        // A negative answer stands for an empty slot in that bag; the sum is then no longer
        // needed, and -1 skips the refusal below.
        if (bagRoom < 0) {
            room = -1;
            break;
        }
        room += bagRoom;
    }
    // Refusing here, before a stack is touched, keeps a failed add from leaving part of the item
    // behind: 5 units against room for 3 change nothing.
    if (room >= 0 && room < item.count) return false;
    // AddItem lowers the count of the record it is given as units find a place, so a copy carries
    // the remainder from bag to bag and the caller's item stays whole.
    ItemRecord rest = item;
    for (Bag& bag : bags)
        if (bag.AddItem(rest)) return true;
    return false;
}

bool CPlayer::PlaceInFreeSlots(const ItemRecord* items, int32_t n) {
    // An empty list is a success even with a null pointer; a negative count, or a null list with
    // items promised, is a failure.
    if (items == nullptr || n < 1) return n == 0;
    for (int32_t i = 0; i < n; ++i) {
        // The search starts anew for each item, as the slot just filled no longer counts as empty.
        // When the bags run full, the items already placed stay: with 5 items and 2 slots, the log
        // tells of 3 of 5.
        ItemRecord* slot = FirstEmptySlot(*this);
        if (slot == nullptr) {
            sbase::LogMsg("PlaceInFreeSlots: %d of %d items found no free bag slot and were dropped", n - i,
                          n);
            return false;
        }
        *slot = items[i];
    }
    return true;
}

// Sells only a slot already marked for sale. The whole stack is priced before the division: 3
// units at 7 give 21 / 5 = 4, where dividing per unit would give 3. The slot is cleared last
// because both credits read it.
bool CPlayer::SellMarkedItem(int32_t bag, int32_t slot) {
    ItemRecord* item = GetBagItem(bag, slot);
    if (item == nullptr || item->base == nullptr || item->state != ITEM_FOR_SALE) return false;
    // A fifth of the price, truncated toward zero, as an exact whole-number division.
    Credit(money, static_cast<int64_t>(item->count) * item->base->money / 5);
    Credit(bijou, static_cast<int64_t>(item->count) * item->base->bijou / 5);
    item->Clear();
    return true;
}

bool CPlayer::MoveBagItem(int32_t bag, int32_t slot, int32_t targetBag, int32_t targetSlot) {
    MarkBagsChanged();
    if (!IsBagIndex(bag) || targetBag >= kBagCount) return false;
    // A negative target means the item is thrown away. This must be settled before the last line,
    // which uses the target bag as an index.
    if (targetBag < 0 || targetSlot < 0) return bags[bag].ClearSlot(slot);
    return bags[bag].MoveItem(slot, &bags[targetBag], targetSlot);
}

bool CPlayer::SplitBagItem(int32_t bag, int32_t slot, int32_t targetBag, int32_t targetSlot, int32_t count) {
    MarkBagsChanged();
    if (!IsBagIndex(bag) || targetBag >= kBagCount) return false;
    // Without a target the slot is cleared, and the count plays no part.
    if (targetBag < 0 || targetSlot < 0) return bags[bag].ClearSlot(slot);
    return bags[bag].SplitItem(slot, &bags[targetBag], targetSlot, count);
}

bool CPlayer::PickUpItem(CMonster* monster, int32_t dropIndex) {
    if (monster == nullptr || dropIndex < 0 || dropIndex >= CMonster::kDropSlots) return false;
    ItemRecord& drop = monster->drops[dropIndex];
    if (drop.base == nullptr) return false;
    // Kept for the notice, because AddItem lowers the drop's own count.
    const int32_t count = drop.count;
    // The drop itself is offered, so that after a partial fit it holds only what is left.
    MarkBagsChanged();
    bool taken = false;
    for (Bag& bag : bags)
        if ((taken = bag.AddItem(drop))) break;
    // On a partial fit the bags keep what they took, the drop stays with the remainder, and no
    // notice is given.
    if (!taken) return false;
    // The text is built only when somebody listens. The event carries a pointer into this local
    // string, so a listener that needs the text after the call must copy it.
    if (WorldEvents().Heard<PlayerNotice>()) {
        const std::wstring notice = ObtainNotice(drop, count);
        WorldEvents().Raise(PlayerNotice{
            .board = PlayerNotice::Board::Personal, .channel = PERSONAL_MSG_OTHER, .text = notice.c_str()});
    }
    // The drop goes only after the notice, which still reads its item.
    monster->RemoveDrop(dropIndex);
    return true;
}

bool CPlayer::ClearBagSlot(int32_t bag, int32_t slot) {
    ItemRecord* item = GetBagItem(bag, slot);
    // A slot whose item is in another state is left alone.
    if (item == nullptr || item->state != ITEM_FREE) return false;
    item->Clear();
    return true;
}

bool CPlayer::ConsumeBagItem(int32_t bag, int32_t slot, int32_t count) {
    ItemRecord* item = GetBagItem(bag, slot);
    if (item == nullptr || item->base == nullptr || item->state != ITEM_FREE || count < 1) return false;
    // A stack that is too small is refused whole. At exactly zero the slot is cleared, so that no
    // record of no units stays in the bags.
    if (item->count < count) return false;
    item->count -= count;
    if (item->count == 0) item->Clear();
    return true;
}

// The template's levels are minimums. Stacks are used up in bag order: taking 7 from stacks of 3
// and 5 clears the first, leaves 4 to take, and leaves 1 in the second. A result of true after the
// loop means that something matched, not that the full count was taken.
bool CPlayer::TakeItemFromBags(const ItemRecord& itemTemplate) {
    if (itemTemplate.base == nullptr || itemTemplate.count < 1) return false;
    MarkBagsChanged();
    int32_t remaining = itemTemplate.count;
    bool matched = false;
    for (Bag& bag : bags) {
        if (bag.enabled == 0) continue;
        for (ItemRecord& record : bag.slots) {
            if (record.base == nullptr || record.state != ITEM_FREE ||
                record.base->id != itemTemplate.base->id || record.appendLevel < itemTemplate.appendLevel ||
                record.level < itemTemplate.level)
                continue;
            matched = true;
            if (record.count >= remaining) {
                record.count -= remaining;
                if (record.count == 0) record.Clear();
                return true;
            }
            remaining -= record.count;
            record.Clear();
        }
    }
    return matched;
}

ItemRecord* FindFreeBagSlot() { return MainPlayer != nullptr ? FirstEmptySlot(*MainPlayer) : nullptr; }
