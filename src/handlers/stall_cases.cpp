/*
 * Applies stall messages to the stall records of players in the scene and then raises events that
 * make the windows redraw. A handler that changes a record first looks up its player, and checks
 * any prices the message carries, so a refused message leaves the record alone. Events follow the
 * change because most of them carry little or no data, which leaves listeners to read the record
 * itself.
 */
#include "handlers/stall_cases.h"

#include <cstddef>
#include <cstdint>

#include "handlers/scene_player.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "world/stall.h"
#include "world/world_events.h"

namespace {

constexpr size_t kStallTitleField = 10;
// Room for any title the stall keeps: a text that fills it is past the stall's limit in any
// code page of at most two bytes a character, so the stall takes it as too long either way.
constexpr size_t kStallTitleBytes = 4 * Stall::kTitleLimit;

void TellBagsChanged() { WorldEvents().Raise(BagsChanged{}); }

// A price below zero would pay the buyer; such an offer is refused.
bool ArePrices(const char* name, int32_t money, int32_t bijou) {
    if (money >= 0 && bijou >= 0) return true;
    LogPrint("%s priced at %d money and %d bijou; dropped", name, money, bijou);
    return false;
}

// The serial is two consecutive 32-bit fields, so offset 32 takes bytes 32 to 39.
void ReadSerial(const MessageReader& m, size_t offset, int32_t serial[2]) {
    serial[0] = m.I32(offset);
    serial[1] = m.I32(offset + 4);
}

}  // namespace

void OnStall(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t id = m.I32(4);
    const uint8_t open = m.U8(8);
    LogPrint("MSG_STALL ID=%d STATE=%d", id, open);
    CPlayer* player = FindScenePlayer(id);
    if (player == nullptr) return;
    player->stall.open = open;
    // Clearing comes before the title is assigned, so a closing message still has its title
    // applied to the emptied stall.
    if (open == 0) player->stall.Clear();
    char title[kStallTitleBytes];
    m.Text(kStallTitleField, 0, title, sizeof title);
    AssignCodePageTitle(title, player->stall);
    TellBagsChanged();
    TellStallState(*player);
}

// Reads the open flag from the record, so it must be called after the flag is stored. A rename
// arrives with the flag still set and raises StallOpened again.
void TellStallState(const CPlayer& owner) {
    if (owner.stall.open != 0)
        WorldEvents().Raise(StallOpened{});
    else
        WorldEvents().Raise(StallClosed{.owner = owner});
}

void OnStallAddItem(const NetPacket& packet) {
    MessageReader m(packet);
    LogPrint("MSG_STALLADDITEM");
    if (MainPlayer == nullptr || !ArePrices("MSG_STALLADDITEM", m.I32(20), m.I32(24))) return;
    int32_t serial[2];
    ReadSerial(m, 32, serial);
    // The event depends on the stall accepting the offer. The field at 8 is passed ahead of the
    // one at 4, the reverse of their order in the message.
    if (MainPlayer->stall.SetOwnItem(m.I32(8), m.I32(4), m.I32(12), m.I32(16), m.I32(20), m.I32(24), serial))
        WorldEvents().Raise(OwnStallItemSet{});
}

void OnStallDelItem(const NetPacket&) {
    LogPrint("MSG_STALLDELITEM");
    WorldEvents().Raise(OwnStallItemRemoved{});
    TellBagsChanged();
}

void OnStallItem(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t id = m.I32(4);
    LogPrint("MSG_STALLITEM ID=%d", id);
    CPlayer* owner = FindScenePlayer(id);
    // The main player's own offers come through OnStallAddItem, so its stall is kept out of the
    // viewed goods here.
    if (owner == nullptr || owner == MainPlayer || !ArePrices("MSG_STALLITEM", m.I32(92), m.I32(96))) return;
    int32_t serial[2];
    ReadSerial(m, 40, serial);
    int32_t appendIds[5];
    // The five ids lie at 60, 64, 68, 72 and 76, right before the level at 80.
    for (size_t i = 0; i < 5; ++i) appendIds[i] = m.I32(60 + 4 * i);
    // The level, append level and bind flag travel in 32-bit fields of which the low byte counts.
    if (!owner->stall.SetViewedItem(m.I32(48), m.I32(52), m.I32(56), appendIds, m.U8(80), m.U8(84), m.U8(88),
                                    m.I32(92), m.I32(96), serial))
        return;
    // Reached only when the stall took the item, so listeners can look it up by this page and
    // slot.
    WorldEvents().Raise(StallItemViewed{.owner = *owner, .page = m.I32(48), .slot = m.I32(52)});
}

void OnStallBuyItem(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t sellerId = m.I32(4);
    const int32_t buyerId = m.I32(8);
    LogPrint("MSG_STALLBUYITEM BuyID=%d   SellID=%d", buyerId, sellerId);
    CPlayer* seller = FindScenePlayer(sellerId);
    CPlayer* buyer = FindScenePlayer(buyerId);
    if (seller == nullptr || buyer == nullptr) return;
    int32_t serial[2];
    ReadSerial(m, 80, serial);
    const int32_t page = m.I32(88);
    const int32_t slot = m.I32(92);
    // The seller's stall settles the sale in both cases. Only the main player's own purchase hands
    // over the serial, and the page goes last in both calls.
    if (buyer == MainPlayer)
        seller->stall.OnBought(serial, slot, buyer, page);
    else
        seller->stall.OnSold(slot, buyer, page);
    WorldEvents().Raise(StallItemSold{.seller = *seller, .buyer = *buyer, .page = page, .slot = slot});
    TellBagsChanged();
}
