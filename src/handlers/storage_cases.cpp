/*
 * Reads storage pages and answers to storage moves into plain structs, lets the storage code apply
 * them to the main player, and then raises events for the windows. A page is checked for
 * completeness before it is applied, and one that is refused raises no event.
 */
#include "handlers/storage_cases.h"

#include <bit>

#include "platform/net/net_packet.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "sbase/log.h"
#include "state/module_request.h"
#include "state/scene_registry.h"
#include "world/player.h"
#include "world/storage.h"
#include "world/world_events.h"

namespace {

constexpr size_t kStorageEntries = 20;
// The twelve entries a page can hold.
constexpr unsigned kStorageMaskBits = (1u << StoragePage::kEntries) - 1;

void RefreshStorageWindow() { WorldEvents().Raise(StorageChanged{}); }

}  // namespace

void OnStorage(const NetPacket& packet) {
    MessageReader m(packet);
    LogPrint("MSG_STORAGE");
    if (g_nCurModuleID != MODULE_MAIN || MainPlayer == nullptr) return;
    StoragePage page;
    page.money = m.I32(4);
    page.slotCount = m.I8(12);
    page.page = m.I8(13);
    page.mask = m.U16(14);
    page.second = m.U16(16) != 0;
    // A mask naming more entries than the message holds is a page cut short: none of it is
    // taken, not even the money ahead of the entries.
    const size_t named =
        static_cast<size_t>(std::popcount(static_cast<unsigned>(page.mask & kStorageMaskBits)));
    // A mask of 0x0005 names two entries, so two entry sizes must follow offset 20. Bits 12 to 15
    // are left out of the count and ask for no bytes.
    if (!m.Has(kStorageEntries, named * StoragePage::kEntrySize)) {
        sbase::LogMsg("MSG_STORAGE names %zu entries in %zu bytes; dropped", named, m.Size());
        return;
    }
    // Points into the packet's own buffer without a copy, so the page must not be used after the
    // packet is gone.
    page.entries = packet.GetData() + kStorageEntries;
    page.entryBytes = named * StoragePage::kEntrySize;
    if (!ApplyStoragePage(*MainPlayer, page)) return;
    // The slot count comes from the player's record, which is why the event waits until the page
    // has been applied.
    WorldEvents().Raise(StorageResized{
        .second = page.second,
        .slots = page.second ? MainPlayer->secondStorage.slotCount : MainPlayer->storage.slotCount});
    RefreshStorageWindow();
}

void OnStorageItem(const NetPacket& packet) {
    MessageReader m(packet);
    StorageAnswer answer;
    answer.storageIndex = m.I16(4);
    answer.bag = m.I16(6);
    answer.bagSlot = m.I16(8);
    answer.money = m.I32(12);
    answer.deposit = m.U8(16) != 0;
    answer.second = m.U16(18) != 0;
    // Traced ahead of the module test, so an answer that arrives outside the game still shows in
    // the log.
    LogPrint("MSG_STORAGE_ITEM index=%d indexaim=%d numaim=%d money=%d storage=%d", answer.storageIndex,
             answer.bag, answer.bagSlot, answer.money, m.U16(18));
    if (g_nCurModuleID != MODULE_MAIN || MainPlayer == nullptr) return;
    ApplyStorageAnswer(*MainPlayer, answer);
    WorldEvents().Raise(BagsChanged{});
    RefreshStorageWindow();
}
