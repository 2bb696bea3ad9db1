/*
 * Applies the server's changes to items the main player already holds: a storage slot emptied, a
 * new expiry, one changed property, a split stack, a sale. Each handler reads container, bag and
 * slot from the message, finds the record through MainPlayer, and does nothing without a main
 * player. Deletes, splits and sales then raise an event for the windows, while expiry and property
 * changes are written straight into the record and raise none here.
 */
#include "handlers/item_change_cases.h"

#include "data/item_manager.h"
#include "handlers/item_case_support.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "sbase/log.h"
#include "state/scene_registry.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

constexpr int32_t kStorageContainer = 2;

enum TimedContainer : int32_t { TIMED_EQUIPMENT = 0, TIMED_BAG = 1, TIMED_STORAGE = 2 };
constexpr size_t kTimeBlock = 16;

enum ItemChange : int32_t {
    CHANGE_COUNT = 1,
    CHANGE_BIND = 2,
    CHANGE_LEVEL = 3,
    CHANGE_APPEND_LEVEL = 4,
    CHANGE_APPEND = 10,
};

// The record a time answer addresses; null when there is none.
ItemRecord* TimedRecord(CPlayer& player, int32_t container, int32_t bag, int32_t slot) {
    // The three containers use different parts of the address: worn items and storage go by the
    // slot alone, bag items by bag and slot.
    switch (container) {
        case TIMED_EQUIPMENT: {
            ItemRecord* worn = player.GetEquipment(slot);
            // A position with nothing worn still has a record, so one without a base counts as no
            // item. The bag and storage cases return the slot's record without that test.
            return worn != nullptr && worn->base != nullptr ? worn : nullptr;
        }
        case TIMED_BAG: {
            Bag* owned = player.GetBag(bag);
            return owned != nullptr ? owned->GetSlot(slot) : nullptr;
        }
        case TIMED_STORAGE:
            return player.storage.GetSlot(slot);
        default:
            return nullptr;
    }
}

}  // namespace

void OnDeleteItem(const NetPacket& packet) {
    MessageReader m(packet);
    LogPrint("MSG_DELETE_ITEM ");
    CPlayer* player = MainPlayer;
    if (player == nullptr) return;
    // Only container 2 is emptied here. For another container no record is touched, yet both
    // events below are still raised.
    if (m.I32(4) == kStorageContainer)
        if (ItemRecord* stored = player->storage.GetSlot(m.I32(12))) stored->Clear();
    WorldEvents().Raise(BagsTold{});
    WorldEvents().Raise(StorageChanged{});
}

void OnTimeItem(const NetPacket& packet) {
    MessageReader m(packet);
    LogPrint("MSG_TIME_ITEM ");
    if (MainPlayer == nullptr) return;
    ItemRecord* item = TimedRecord(*MainPlayer, m.I32(4), m.I32(8), m.I32(12));
    if (item == nullptr) {
        sbase::LogMsg("MSG_TIME_ITEM addresses no item (container %d, bag %d, slot %d)", m.I32(4), m.I32(8),
                      m.I32(12));
        return;
    }
    // The block is copied unconditionally, so one without an expiry overwrites the old one. The
    // use and move answers differ: they keep the old expiry in that case.
    CopyTimeBlock(m, kTimeBlock, *item);
}

void OnChangeItem(const NetPacket& packet) {
    MessageReader m(packet);
    LogPrint("MSG_CHANGEITEM ");
    if (MainPlayer == nullptr) return;
    ItemRecord* item = MainPlayer->GetBagItem(m.I32(8), m.I32(12));
    if (item == nullptr || item->base == nullptr) return;
    // One word carries the new value for every kind of change; the kind at byte 4 decides which
    // field it goes to.
    const int32_t value = m.I32(20);
    switch (m.I32(4)) {
        case CHANGE_COUNT:
            // A stack of no units would be an item nobody can see or use.
            if (value < 1) {
                sbase::LogMsg("MSG_CHANGEITEM sets a count of %d; dropped", value);
                return;
            }
            item->count = value;
            return;
        case CHANGE_BIND:
            // The flag is stored as exactly 0 or 1, so a value of 5 becomes 1.
            item->bind = value != 0 ? 1 : 0;
            return;
        case CHANGE_LEVEL:
            item->level = value;
            return;
        case CHANGE_APPEND_LEVEL:
            item->appendLevel = value;
            return;
        case CHANGE_APPEND: {
            const int32_t appendSlot = m.I32(16);
            // The slot comes from the message and is checked before it reaches SetItemAppend; both
            // a negative slot and one equal to kAppendSlots are refused.
            if (appendSlot < 0 || appendSlot >= ItemRecord::kAppendSlots) {
                sbase::LogMsg("MSG_CHANGEITEM names append slot %d; an item has 0 to %d; dropped", appendSlot,
                              ItemRecord::kAppendSlots - 1);
                return;
            }
            // An append goes through the item manager rather than straight into the record;
            // without a manager the item stays as it is.
            if (const ItemManager* items = ItemManager::Instance())
                items->SetItemAppend(item, appendSlot, value);
            return;
        }
        default:
            return;
    }
}

void OnBreakItem(const NetPacket& packet) {
    MessageReader m(packet);
    const int16_t bag = m.I16(6);
    const int16_t slot = m.I16(8);
    const int16_t targetBag = m.I16(10);
    const int16_t targetSlot = m.I16(12);
    LogPrint("MSG_BREAK_ITEM INDEX=%d NUM=%d INDEX=%d NUM=%d", bag, slot, targetBag, targetSlot);
    if (MainPlayer == nullptr) return;
    constexpr uint16_t kSplitDone = 2;
    // Units move only when the word at byte 4 is 2; the last field is the number of units passed
    // to the split. With another value the stacks stay put, but BagsChanged is still raised.
    if (m.U16(4) == kSplitDone) MainPlayer->SplitBagItem(bag, slot, targetBag, targetSlot, m.I16(14));
    WorldEvents().Raise(BagsChanged{});
}

void OnSell(const NetPacket& packet) {
    MessageReader m(packet);
    const int16_t bag = m.I16(4);
    const int16_t slot = m.I16(6);
    LogPrint("MSG_SELL INDEX=%d NUM=%d", bag, slot);
    if (MainPlayer == nullptr) return;
    MainPlayer->SellMarkedItem(bag, slot);
    WorldEvents().Raise(ItemSold{});
}
