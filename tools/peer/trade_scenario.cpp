/*
 * Plays the partner's side of a player's trade and hands out the drops of corpses. Install binds
 * the handlers, and Begin must have made the connection's Trader record before a request or a kill
 * can find it. A trade request passes its strict reader, then Checked or Trading, which tie it to
 * that record, and only then changes state and sends an answer. OnKill lays the drop lists that
 * OnPickup later reads. The trade handlers share the record's two flags, trading and locked, which
 * decide what the next lock means.
 */
#include "peer/trade_scenario.h"

#include "peer/item_messages.h"
#include "peer/item_scenario.h"
#include "peer/object_messages.h"
#include "peer/peer_server.h"
#include "peer/stall_trade_messages.h"
#include "peer/trade_requests.h"

namespace peer {

void TradeScenario::Install(PeerServer& server, ItemScenario& items) {
    if (!on_) return;
    server_ = &server;
    items_ = &items;
    // The handlers keep `this` and a member pointer, so the scenario has to outlive the server's
    // use of them.
    auto bind = [this](void (TradeScenario::*f)(Link&, const ByteReader&)) {
        return [this, f](Link& link, const ByteReader& request) { (this->*f)(link, request); };
    };
    server.SetHandler(Port::kGame, kMsgTrade, bind(&TradeScenario::OnTrade));
    server.SetHandler(Port::kGame, kMsgTradeAddItem, bind(&TradeScenario::OnAddItem));
    server.SetHandler(Port::kGame, kMsgTradeMoney, bind(&TradeScenario::OnMoney));
    server.SetHandler(Port::kGame, kMsgTradeRemoveItem, bind(&TradeScenario::OnRemoveItem));
    server.SetHandler(Port::kGame, kMsgPickupDrops, bind(&TradeScenario::OnPickup));
}

// Starts the connection's record anew: a second entry drops a trade under way, the picks and the
// laid corpses of the one before. While the scenario is off no record is made, so OnKill finds
// none and returns.
void TradeScenario::Begin(Link& link, const PlayerState& player) {
    if (!on_) return;
    Trader& trader = traders_[link.Id()];
    trader = Trader{};
    trader.player = player.serverId;
    trader.name = player.role.name;
}

void TradeScenario::Forget(int connection) { traders_.erase(connection); }

// Returns a copy taken under the lock, since the list may grow in Fault while another thread reads
// the result.
std::vector<std::string> TradeScenario::Faults() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return faults_;
}

bool TradeScenario::Fault(const char* request, const std::string& fault) {
    Log(std::string("bad request: ") + request + ": " + fault);
    // The lock covers only the list, so the server's log call above runs without it.
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.push_back(std::string(request) + ": " + fault);
    return false;
}

void TradeScenario::Log(const std::string& line) const {
    // Before Install has set the server, or with the scenario off, the line is dropped.
    if (server_) server_->Log(line);
}

TradeScenario::Trader* TradeScenario::Checked(const Link& link, const char* request, int32_t id,
                                              const std::string& name) {
    const auto found = traders_.find(link.Id());
    if (found == traders_.end()) return Fault(request, "no player in the world"), nullptr;
    Trader& trader = found->second;
    // Both the id and the name must match. The id is compared as signed because requests carry it
    // that way.
    if (id != static_cast<int32_t>(trader.player) || name != trader.name)
        return Fault(request, "player " + std::to_string(id) + " '" + name + "' is not the connection's"),
               nullptr;
    return &trader;
}

TradeScenario::Trader* TradeScenario::Trading(const Link& link, const char* request, int32_t id,
                                              const std::string& name) {
    Trader* trader = Checked(link, request, id, name);
    // A null from Checked has recorded its fault already and is passed on, so one request adds no
    // second fault here.
    if (trader && !trader->trading) return Fault(request, "no trade under way"), nullptr;
    return trader;
}

// One message carries the same state for both sides, the player first and the Trader second.
void TradeScenario::SendStates(Link& link, const Trader& trader, int32_t state) {
    link.Send(TradeState({static_cast<int32_t>(trader.player), state, trader.name},
                         {static_cast<int32_t>(kScenarioPlayerId), state, kScenarioPlayerName}));
}

void TradeScenario::OnTrade(Link& link, const ByteReader& request) {
    std::string fault;
    const auto trade = ReadTradeOperation(request, &fault);
    if (!trade) return void(Fault("MSG_TRADE", fault));
    Trader* trader = Checked(link, "MSG_TRADE", trade->ownId, trade->ownName);
    if (!trader) return;
    if (trade->partnerId != static_cast<int32_t>(kScenarioPlayerId) ||
        trade->partnerName != kScenarioPlayerName)
        return void(Fault("MSG_TRADE", "partner " + std::to_string(trade->partnerId) + " '" +
                                           trade->partnerName + "' is not the Trader"));
    if (trade->operation == 1) {
        trader->trading = true;
        ++opened_;
        Log("trade: opened with the Trader");
        return SendStates(link, *trader, kTradeOpened);
    }
    // The ask has returned above, so what arrives here needs a trade that is already open.
    if (!trader->trading) return void(Fault("MSG_TRADE", "a lock or cancel outside a trade"));
    if (trade->operation == 4) {
        trader->trading = trader->locked = false;
        ++cancelled_;
        Log("trade: cancelled");
        return SendStates(link, *trader, kTradeCancelled);
    }
    // The ask and the cancel have returned, so whatever is left counts as a lock. The first finds
    // `locked` false and sets it, the second finds it true and completes: ask, lock, lock answers
    // opened, locked, completed. An item added between the two locks clears the flag, and then a
    // third lock is needed.
    if (!trader->locked) {
        // The Trader locks as well.
        trader->locked = true;
        Log("trade: both offers locked");
        return SendStates(link, *trader, kTradeLocked);
    }
    // Both locked offers change hands.
    trader->trading = trader->locked = false;
    SendStates(link, *trader, kTradeCompleted);
    ++completed_;
    Log("trade: completed");
}

void TradeScenario::OnAddItem(Link& link, const ByteReader& request) {
    std::string fault;
    const auto add = ReadTradeAddItem(request, &fault);
    if (!add) return void(Fault("MSG_TRADE_ADDITEM", fault));
    Trader* trader = Trading(link, "MSG_TRADE_ADDITEM", add->playerId, add->name);
    if (!trader) return;
    // Changing the offer takes back the lock on both sides. Without this the next lock would
    // complete the trade on an offer that was altered after it had been locked.
    trader->locked = false;
    ++offers_;
    // Only the slot number is taken from the request; the bag and bag slot serve the log line
    // alone. An item laid in trade slot 3 is thus answered with 2 of item 4101 in slot 3, whatever
    // the player put there.
    TradeOfferItem mirrored;
    mirrored.player = static_cast<int32_t>(kScenarioPlayerId);
    mirrored.slot = add->tradeSlot;
    mirrored.itemId = kMirroredItem;
    mirrored.count = kMirroredCount;
    mirrored.name = kScenarioPlayerName;
    link.Send(TradeItem(mirrored));
    Log("trade: bag " + std::to_string(add->bag) + " slot " + std::to_string(add->bagSlot) +
        " offered in slot " + std::to_string(add->tradeSlot));
}

void TradeScenario::OnMoney(Link& link, const ByteReader& request) {
    std::string fault;
    const auto amounts = ReadTradeMoney(request, &fault);
    if (!amounts) return void(Fault("MSG_TRADE_MONEY", fault));
    Trader* trader = Trading(link, "MSG_TRADE_MONEY", amounts->playerId, amounts->name);
    if (!trader) return;
    trader->locked = false;
    ++offers_;
    // The amounts go back unchanged under the Trader's id and name. The record keeps no amounts,
    // so each message is answered from its own values.
    link.Send(TradeMoney(static_cast<int32_t>(kScenarioPlayerId), amounts->money, amounts->bijou,
                         kScenarioPlayerName));
    Log("trade: " + std::to_string(amounts->money) + " money and " + std::to_string(amounts->bijou) +
        " bijou offered");
}

void TradeScenario::OnRemoveItem(Link& link, const ByteReader& request) {
    std::string fault;
    const auto removal = ReadTradeRemoveItem(request, &fault);
    if (!removal) return void(Fault("MSG_TRADE_REMOVEITEM", fault));
    Trader* trader = Trading(link, "MSG_TRADE_REMOVEITEM", removal->playerId, removal->name);
    if (!trader) return;
    trader->locked = false;
    // A take-back counts as a change of the offer too, so Offers() sums added items, amounts and
    // take-backs.
    ++offers_;
    link.Send(
        TradeRemoveItem(static_cast<int32_t>(kScenarioPlayerId), removal->tradeSlot, kScenarioPlayerName));
    Log("trade: slot " + std::to_string(removal->tradeSlot) + " taken back");
}

void TradeScenario::OnKill(Link& link, uint32_t corpse, const std::vector<DropItem>& drops) {
    const auto found = traders_.find(link.Id());
    // A kill is no request, so a connection without a player is passed over without a fault.
    if (found == traders_.end()) return;
    Trader& trader = found->second;
    const int32_t monster = static_cast<int32_t>(corpse);
    // A monster that stands again under its id dies anew: the new corpse's drops are all there.
    std::erase_if(trader.picked, [monster](const auto& pick) { return pick.first == monster; });
    // This replaces an earlier list for the same monster. A drop's index in the list is the drop
    // slot that OnPickup is asked for, so the order must stay as it was given.
    trader.laid[monster] = drops;
}

void TradeScenario::OnPickup(Link& link, const ByteReader& request) {
    std::string fault;
    const auto pick = ReadPickupDrops(request, &fault);
    if (!pick) return void(Fault("MSG_PICKUP_DROPS", fault));
    // This request carries neither player id nor name, so Checked has nothing to compare and the
    // connection alone finds the player.
    const auto found = traders_.find(link.Id());
    if (found == traders_.end()) return void(Fault("MSG_PICKUP_DROPS", "no player in the world"));
    Trader& trader = found->second;
    const std::string drop =
        "drop " + std::to_string(pick->dropSlot) + " of monster " + std::to_string(pick->monsterId);
    if (trader.picked.count({pick->monsterId, pick->dropSlot}) != 0)
        return void(Fault("MSG_PICKUP_DROPS", drop + " was taken already"));
    // A monster that OnKill did not lay has no list: its pick skips the bounds and the bags and is
    // granted.
    const auto laid = trader.laid.find(pick->monsterId);
    if (laid != trader.laid.end()) {
        const std::vector<DropItem>& drops = laid->second;
        // Slots count from 0: with 3 drops laid, slots 0 to 2 pass and slot 3 is a fault.
        if (pick->dropSlot >= static_cast<int32_t>(drops.size()))
            return void(Fault("MSG_PICKUP_DROPS", drop + " holds nothing"));
        const DropItem& item = drops[static_cast<size_t>(pick->dropSlot)];
        // Receive is asked only where the connection has bags; without them the pick is granted
        // outright. A refusal returns before the pick is marked as taken, which is what lets the
        // player try the same slot again.
        if (items_->HasBags(link) && !items_->Receive(link, item.itemId, item.count)) {
            ++picksRefused_;
            return Log("loot: " + drop + " stays on the corpse: the bags have no room for it");
        }
    }
    trader.picked.insert({pick->monsterId, pick->dropSlot});
    ++picks_;
    link.Send(PickupDrops(trader.player, static_cast<uint32_t>(pick->monsterId), pick->dropSlot));
    Log("loot: drop " + std::to_string(pick->dropSlot) + " of monster " + std::to_string(pick->monsterId));
}

}  // namespace peer
