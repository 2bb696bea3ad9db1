/*
 * Keeps the trade records of two players in step with the server and shows or hides the trade
 * windows to match. OnTrade pairs the players and sets their states, while the other handlers
 * change one player's offer, found by id and confirmed by name. Checks come before changes, so a
 * dropped message leaves the offer and its state untouched. TradeChanged follows a successful
 * change so that the window redraws from the records.
 */
#include "handlers/trade_cases.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "data/item_data.h"
#include "handlers/scene_player.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "windows/items/npc_trade_ui.h"
#include "windows/items/trade_ui.h"
#include "windows/npc_quest/npc_talk_ui.h"
#include "windows/services/hand_ui.h"
#include "world/trade.h"
#include "world/world_events.h"

namespace {

constexpr size_t kTradeNameWidth = 64;
constexpr size_t kFirstTradeName = 20;
// The first name fills 20 to 83, so the second starts at 84 and ends before 148.
constexpr size_t kSecondTradeName = 84;
constexpr size_t kMoneyName = 16;
constexpr size_t kItemName = 44;
constexpr size_t kRemoveName = 12;

// Whether the name field (0: up to the message's end) is the player's name.
bool NameMatches(const MessageReader& m, size_t offset, size_t width, const CPlayer& player) {
    // One byte more than the field's width, which leaves room for a terminator after a name of 64
    // bytes.
    char name[kTradeNameWidth + 1];
    m.Text(offset, width, name, sizeof name);
    return std::strncmp(name, player.name, sizeof player.name) == 0;
}

// The player of the message's id at 4 whose name the field at `nameOffset` gives; null otherwise.
CPlayer* FindNamedTrader(const MessageReader& m, size_t nameOffset) {
    // Both id and name must agree, so a name that belongs to another player makes the message
    // count as naming nobody.
    CPlayer* player = FindScenePlayer(m.I32(4));
    return player != nullptr && NameMatches(m, nameOffset, 0, *player) ? player : nullptr;
}

// Both ends are tested because the slot arrives as a signed number; -1 is refused as well as
// kSlots itself.
bool IsTradeSlotIndex(int32_t slot) { return slot >= 0 && slot < Trade::kSlots; }

void RefreshTrade() { WorldEvents().Raise(TradeChanged{}); }

void ClearHand() {
    // Find gives null when there is no such window, and the step is then skipped, here as in the
    // helpers below.
    if (HandUI* hand = HandUI::Find()) hand->Clear();
}

// The windows of a trade that opened.
void OpenTradeWindows() {
    // The hand is emptied both when a trade opens and when it ends, so nothing picked up before
    // carries over.
    ClearHand();
    if (TradeUI* window = TradeUI::Find()) window->Show(true);
    if (NPCTalkUI* talk = NPCTalkUI::Find()) talk->Show(false);
    if (NPCTradeUI* shop = NPCTradeUI::Find()) shop->Show(false);
}

// The windows of a trade that completed or was cancelled; the bars' counts followed the bags'
// change already.
void CloseTradeWindows() {
    if (TradeUI* window = TradeUI::Find()) {
        window->ClearAmounts();
        window->Show(false);
    }
    ClearHand();
}

}  // namespace

void OnTrade(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t firstId = m.I32(4);
    const int32_t secondId = m.I32(8);
    const int32_t firstState = m.I32(12);
    const int32_t secondState = m.I32(16);
    LogPrint("MSG_TRADE ID=%d , OBJID=%d , STATE=%d , OBJSTATE=%d", firstId, secondId, firstState,
             secondState);
    CPlayer* first = FindScenePlayer(firstId);
    CPlayer* second = FindScenePlayer(secondId);
    // Equal pointers mean one player named twice, which would otherwise become its own partner.
    if (first == nullptr || first == second) return;
    // Without the second player no trade can go on, so the first one's record is cleared and the
    // window hidden. This happens before the names are compared.
    if (second == nullptr) {
        first->trade.Clear();
        if (TradeUI* window = TradeUI::Find()) window->Show(false);
        return;
    }
    // Both names are checked before either record is touched, so a mismatch in one cannot leave a
    // half-made pair.
    if (!NameMatches(m, kFirstTradeName, kTradeNameWidth, *first) ||
        !NameMatches(m, kSecondTradeName, kTradeNameWidth, *second))
        return;
    // Partners are linked in both directions before the states are set, so settling a completed
    // trade can reach the other side's offer.
    first->trade.SetPartner(second);
    second->trade.SetPartner(first);
    // The main player's side takes its state last: completing or cancelling it settles both
    // offers, which the other side's state must not undo.
    if (second == MainPlayer) {
        first->trade.SetState(firstState);
        second->trade.SetState(secondState);
    } else {
        second->trade.SetState(secondState);
        first->trade.SetState(firstState);
    }
    RefreshTrade();
    WorldEvents().Raise(BagsChanged{});
    // The first player's state alone decides about the windows; the second's affects only its
    // record. Other states leave the windows as they are.
    if (firstState == Trade::kStateChanged)
        OpenTradeWindows();
    else if (firstState == Trade::kStateComplete || firstState == Trade::kStateCancelled)
        CloseTradeWindows();
}

void OnTradeMoney(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t money = m.I32(8);
    LogPrint("MSG_TRADE_MONEY ID=%d , MONEY=%d", m.I32(4), money);
    const int32_t bijou = m.I32(12);
    CPlayer* player = FindNamedTrader(m, kMoneyName);
    if (player == nullptr) return;
    // Tested before any field is written, so a refused offer also keeps the state the player had.
    if (money < 0 || bijou < 0) {
        LogPrint("MSG_TRADE_MONEY of player %d offers %d money and %d bijou; dropped", m.I32(4), money,
                 bijou);
        return;
    }
    player->trade.money = money;
    player->trade.bijou = bijou;
    // Puts the state back to changed, so a confirmation given for the earlier amounts does not
    // carry over to the new ones.
    player->trade.state = Trade::kStateChanged;
    RefreshTrade();
}

void OnTradeItem(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t id = m.I32(4);
    const int32_t slot = m.I32(8);
    LogPrint("MSG_TRADE_ITEM ID=%d , BASEID=%d", id, m.I32(12));
    CPlayer* player = FindNamedTrader(m, kItemName);
    if (player == nullptr) return;
    if (!IsTradeSlotIndex(slot)) {
        LogPrint("MSG_TRADE_ITEM of player %d names trade slot %d; a trade holds 0 to %d; dropped", id, slot,
                 Trade::kSlots - 1);
        return;
    }
    // A count below one would land in the bags as an item of no units once the trade completes.
    if (m.I8(40) < 1) {
        LogPrint("MSG_TRADE_ITEM of player %d offers %d units; dropped", id, m.I8(40));
        return;
    }
    ItemData data;
    data.itemId = m.I32(12);
    // The ids lie at 16, 20, 24, 28 and 32, which ends right before the append level at 36.
    for (size_t i = 0; i < 5; ++i) data.appendIds[i] = m.I32(16 + 4 * i);
    data.appendLevel = m.I8(36);
    data.level = m.I8(37);
    data.count = m.I8(40);
    data.bind = 0;
    // The redraw is asked for only when the item was taken into the trade.
    if (ShowPartnerTradeItem(*player, slot, data)) RefreshTrade();
}

void OnTradeRemoveItem(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t id = m.I32(4);
    const int32_t slot = m.I32(8);
    LogPrint("MSG_TRADE_REMOVEITEM ID=%d , INDEX=%d", id, slot);
    CPlayer* player = FindNamedTrader(m, kRemoveName);
    if (player == nullptr) return;
    // RemoveItem judges the slot itself, so no range test precedes it; it also fails while no
    // partner is set.
    if (!player->trade.RemoveItem(slot)) {
        LogPrint("MSG_TRADE_REMOVEITEM of player %d: slot %d outside 0 to %d or no partner; dropped", id,
                 slot, Trade::kSlots - 1);
        return;
    }
    RefreshTrade();
}
