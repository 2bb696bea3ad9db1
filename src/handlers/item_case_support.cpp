/*
 * Helpers shared by the item handlers: they find the player a message names, read an item
 * description or an expiry from fixed byte offsets, and raise a personal notice about an item.
 * They keep no state of their own; what changes is the record the caller passes in.
 */
#include "handlers/item_case_support.h"

#include <string>

#include "data/item_data.h"
#include "data/item_record.h"
#include "data/text_table.h"
#include "protocol/message_reader.h"
#include "state/main_module_state.h"
#include "state/scene_registry.h"
#include "world/item_notice_text.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

static_assert(sizeof(ItemExpiryTime) == 36, "the time block travels as nine 32-bit words");
// An expiry is named by one of the block's first six words above 0.
constexpr size_t kExpiryWords = 6;

constexpr size_t kWornItemId = 16;
constexpr size_t kWornAppends = 20;
constexpr size_t kWornAppendLevel = 40;
constexpr size_t kWornLevel = 41;

}  // namespace

CPlayer* FindItemCasePlayer(int32_t id) {
    if (MainPlayer != nullptr && MainPlayer->GetID() == id) return MainPlayer;
    return GetMainModuleState().registry.FindPlayerById(id);
}

void CopyTimeBlock(const MessageReader& m, size_t offset, ItemRecord& item) {
    ItemExpiryTime expiry;
    // A failed read leaves the record with the expiry it had, since the record is written only
    // after the local block is filled.
    if (m.Bytes(offset, sizeof expiry, &expiry)) item.expiry = expiry;
}

void CopyTimeBlockIfSet(const MessageReader& m, size_t offset, ItemRecord* item) {
    if (item == nullptr || item->base == nullptr) return;
    // One positive word is enough to take all 36 bytes. Words 6 to 8 are copied but cannot trigger
    // the copy, so a block with only those set leaves the item's expiry alone.
    for (size_t word = 0; word < kExpiryWords; ++word)
        if (m.I32(offset + 4 * word) > 0) {
            CopyTimeBlock(m, offset, *item);
            return;
        }
}

ItemData WornItemData(const MessageReader& m) {
    ItemData data;
    data.itemId = m.I32(kWornItemId);
    for (size_t slot = 0; slot < ItemRecord::kAppendSlots; ++slot)
        data.appendIds[slot] = m.I32(kWornAppends + 4 * slot);
    data.appendLevel = m.I8(kWornAppendLevel);
    data.level = m.I8(kWornLevel);
    data.count = 1;
    return data;
}

void PostItemNotice(const char* key, const ItemRecord& item, int32_t count) {
    if (item.base == nullptr) return;
    const std::wstring text =
        std::wstring(TextTable::Instance()->GetMessage(key)) + ItemLinkText(item, count);
    // The text is held in a local so that the pointer handed to the event stays valid while Raise
    // runs.
    WorldEvents().Raise(PlayerNotice{.channel = PERSONAL_MSG_OTHER, .text = text.c_str()});
}
