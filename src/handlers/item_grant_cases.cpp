/*
 * Carries out the server's gifts and removals of the main player's items. Each handler reads the
 * item, changes the bags through the player, and only when that succeeds raises BagsChanged and
 * posts the notice, so the player is not told of a change that failed. Additions and removals
 * across the bags build a record from the message; the two that name a slot copy the record found
 * there.
 */
#include "handlers/item_grant_cases.h"

#include "data/item_data.h"
#include "data/item_manager.h"
#include "handlers/item_case_support.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "sbase/log.h"
#include "state/module_request.h"
#include "state/scene_registry.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

constexpr size_t kAddedItem = 8;
constexpr size_t kTakenItem = 16;
constexpr size_t kTakenCount = 46;

// The record the description at `offset` makes; false (logged) when the message does not hold
// it, the tables do not know it or it names no unit.
bool ReadGrantedItem(const MessageReader& m, size_t offset, const char* name, ItemRecord& record) {
    // The description is read as one ItemData block, so the message must hold all of it from the
    // offset on.
    ItemData data;
    if (!m.Bytes(offset, sizeof data, &data)) {
        sbase::LogMsg("%s of %zu bytes holds no item; dropped", name, m.Size());
        return false;
    }
    if (const ItemManager* items = ItemManager::Instance()) items->CreateItem(&data, &record);
    // This check covers both an item that got no base and a count of 0 or less, so callers can
    // rely on a known item with at least one unit.
    if (record.base == nullptr || record.count < 1) {
        sbase::LogMsg("%s names item %d with %d units; dropped", name, data.itemId, data.count);
        return false;
    }
    return true;
}

void RefreshGrantedBags() { WorldEvents().Raise(BagsChanged{}); }

}  // namespace

void OnSysAddItem(const NetPacket& packet) {
    MessageReader m(packet);
    LogPrint("MSG_SYS_ADD_ITEM");
    if (MainPlayer == nullptr) return;
    ItemRecord record;
    if (!ReadGrantedItem(m, kAddedItem, "MSG_SYS_ADD_ITEM", record)) return;
    // With no room, neither the refresh nor the notice follows; the full bag is only traced.
    if (!MainPlayer->AddItemToBags(record)) {
        LogPrint("MSG_SYS_ADD_ITEM  BAGFULL");
        return;
    }
    RefreshGrantedBags();
    PostItemNotice("YouObtainItem", record, record.count);
}

void OnSysDelItem(const NetPacket& packet) {
    MessageReader m(packet);
    LogPrint("MSG_SYS_DEL_ITEM");
    if (g_nCurModuleID != MODULE_MAIN || MainPlayer == nullptr) return;
    const ItemRecord* slot = MainPlayer->GetBagItem(m.I32(4), m.I32(8));
    // An empty slot has nothing to take and nothing to tell.
    if (slot == nullptr || slot->base == nullptr) return;
    // The copy is taken before the slot is cleared, because the notice needs the item's base and
    // count and the pointer would then show an emptied record.
    const ItemRecord taken = *slot;
    if (!MainPlayer->ClearBagSlot(m.I32(4), m.I32(8))) return;
    RefreshGrantedBags();
    PostItemNotice("YouConsume", taken, taken.count);
}

void OnSysUpdateItem(const NetPacket& packet) {
    MessageReader m(packet);
    // The server's tools trace this answer under the add's name.
    LogPrint("MSG_SYS_ADD_ITEM");
    if (g_nCurModuleID != MODULE_MAIN || MainPlayer == nullptr) return;
    ItemRecord record;
    if (!ReadGrantedItem(m, kTakenItem, "MSG_SYS_UPDATE_ITEM", record)) return;
    // The record is the request here: its item and its count say what to take, and the notice
    // repeats that count.
    if (!MainPlayer->TakeItemFromBags(record)) return;
    RefreshGrantedBags();
    PostItemNotice("YouConsume", record, record.count);
}

void OnDelItemOverlap(const NetPacket& packet) {
    MessageReader m(packet);
    LogPrint("_MSG_DEL_ITEM_OVERLAP");
    if (g_nCurModuleID != MODULE_MAIN || MainPlayer == nullptr) return;
    const ItemRecord* slot = MainPlayer->GetBagItem(m.I32(4), m.I32(8));
    if (slot == nullptr || slot->base == nullptr) return;
    // Copied first for the same reason as above: taking the last units may empty the slot before
    // the notice is built.
    const ItemRecord taken = *slot;
    const int32_t count = m.I8(kTakenCount);
    if (!MainPlayer->ConsumeBagItem(m.I32(4), m.I32(8), count)) return;
    RefreshGrantedBags();
    // The notice gives the units taken rather than the size of the stack: 2 taken from a stack of
    // 10 are told as 2.
    PostItemNotice("YouConsume", taken, count);
}
