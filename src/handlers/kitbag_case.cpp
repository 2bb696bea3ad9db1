#include "handlers/kitbag_case.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "data/item_data.h"
#include "data/item_manager.h"
#include "platform/net/net_packet.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "state/scene_registry.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

constexpr size_t kBagCountField = 8;
constexpr size_t kNewBagField = 12;
constexpr size_t kBagField = 16;
constexpr size_t kFirstSlotField = 17;
constexpr size_t kMaskField = 20;
constexpr size_t kEntries = 24;
// An entry is the leading part of an ItemData: id, levels, appends, bind flag and count.
constexpr size_t kKitbagEntrySize = 32;
static_assert(kKitbagEntrySize <= sizeof(ItemData));

// Fills the slots the mask names from the entries that follow it, one per set bit. Entries end
// where the message ends, whatever the mask claims; a slot past the bag is skipped.
void FillBagPage(const MessageReader& m, CPlayer& player) {
    const int32_t bag = m.I8(kBagField);
    const int32_t first = m.I8(kFirstSlotField);
    const uint32_t mask = m.U32(kMaskField);
    if (std::as_const(player).GetBag(bag) == nullptr || first < 0 || first >= Bag::kSlots) {
        LogPrint("MSG_KITBAG: bag %d from slot %d is no bag page; contents dropped", bag, first);
        return;
    }
    ItemManager* items = ItemManager::Instance();
    size_t offset = kEntries;
    for (int32_t bit = 0; bit < Bag::kSlots; ++bit) {
        if ((mask & (1u << bit)) == 0) continue;
        ItemData data;
        if (!m.Bytes(offset, kKitbagEntrySize, &data)) {
            LogPrint("MSG_KITBAG: the mask %#x names more entries than %zu bytes hold", mask, m.Size());
            return;
        }
        offset += kKitbagEntrySize;
        // A slot the entry leaves as it was is not written: the bags count as changed only
        // where they did, and the bag window's copy of them is not taken again for nothing.
        const ItemRecord* held = std::as_const(player).GetBagItem(bag, first + bit);
        if (held == nullptr || items == nullptr) continue;
        ItemRecord record = *held;
        items->CreateItem(&data, &record);
        if (!(record == *held)) *player.GetBagItem(bag, first + bit) = record;
    }
}

}  // namespace

void OnKitbag(const NetPacket& packet) {
    MessageReader m(packet);
    LogPrint("MSG_KITBAG");
    CPlayer* player = MainPlayer;
    const uint32_t count = m.U32(kBagCountField);
    if (player == nullptr || !m.Has(kNewBagField, sizeof(uint32_t))) {
        LogPrint("MSG_KITBAG of %zu bytes without a main player or its fields; dropped", m.Size());
        return;
    }
    if (count < 1 || count > static_cast<uint32_t>(CPlayer::kBagCount)) {
        LogPrint("MSG_KITBAG with %u bags; the player carries 1 to %d; dropped", count, CPlayer::kBagCount);
        return;
    }
    player->SetBagCount(static_cast<int32_t>(count));
    if (m.U32(kNewBagField) == 0) {
        FillBagPage(m, *player);
    } else {
        WorldEvents().Raise(BagAdded{});
    }
    WorldEvents().Raise(BagsTold{});
}
