#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/combat_messages.h"
#include "peer/game_messages.h"

namespace peer {

class ItemScenario;
class Link;
class PeerServer;

// The objects scenario's player (id 300, "Trader") as a trade partner, and the corpses' loot.
// The player's ask opens the trade on both sides; the Trader mirrors every change of the
// player's offer in his own (a town scroll in each slot the player fills, the same amounts, the
// same take-backs) and the player's lock with his own, so that both sides stand locked; a change
// of the offer opens both again, and the player's second lock, on both locked offers, completes
// the trade; a cancel ends it. Each pick of a drop is answered once as the player's. A drop of a
// corpse the fight laid goes into the bags the item play keeps, as a server gives it: only where
// all of it fits, stacked onto the item's stacks first; a pick the bags cannot hold is refused by
// going unanswered (the game has no message for it), and the drop stays on the corpse for a
// later take. Every request is read strictly and checked against the player of its connection and
// the Trader: one that breaks its layout or names anyone else, or a drop taken already or that
// the corpse does not hold, is logged as a fault and left unanswered. Runs on the server's
// thread; the counts and faults may be read from any.
class TradeScenario {
public:
    explicit TradeScenario(bool on) : on_(on) {}
    // Installs the handlers when on (after the status play, whose trade ask it answers instead);
    // the loot goes into the bags the item play keeps.
    void Install(PeerServer& server, ItemScenario& items);
    bool On() const { return on_; }
    void Begin(Link& link, const PlayerState& player);
    void Forget(int connection);
    // A monster died on this connection: its corpse holds these drops, none taken yet.
    void OnKill(Link& link, uint32_t corpse, const std::vector<DropItem>& drops);

    // The item the Trader puts in each slot the player fills.
    static constexpr int32_t kMirroredItem = 4101;
    static constexpr uint8_t kMirroredCount = 2;

    int Opened() const { return opened_.load(); }
    int Completed() const { return completed_.load(); }
    int Cancelled() const { return cancelled_.load(); }
    int Offers() const { return offers_.load(); }
    int Picks() const { return picks_.load(); }
    // Picks refused for want of room in the bags.
    int PicksRefused() const { return picksRefused_.load(); }
    std::vector<std::string> Faults() const;

private:
    struct Trader {
        uint32_t player = 0;
        std::string name;
        bool trading = false;
        bool locked = false;                            // both offers, after the player's lock
        std::set<std::pair<int32_t, int32_t>> picked;   // (monster, drop slot)
        std::map<int32_t, std::vector<DropItem>> laid;  // monster -> the drops the fight laid
    };

    void OnTrade(Link& link, const ByteReader& request);
    void OnAddItem(Link& link, const ByteReader& request);
    void OnMoney(Link& link, const ByteReader& request);
    void OnRemoveItem(Link& link, const ByteReader& request);
    void OnPickup(Link& link, const ByteReader& request);
    // The connection's player when `id` and `name` are his; else a fault and null.
    Trader* Checked(const Link& link, const char* request, int32_t id, const std::string& name);
    // The same, for a player in a trade.
    Trader* Trading(const Link& link, const char* request, int32_t id, const std::string& name);
    void SendStates(Link& link, const Trader& trader, int32_t state);
    bool Fault(const char* request, const std::string& fault);
    void Log(const std::string& line) const;

    bool on_;
    PeerServer* server_ = nullptr;
    ItemScenario* items_ = nullptr;
    std::map<int, Trader> traders_;  // game connection -> its player
    std::atomic<int> opened_{0};
    std::atomic<int> completed_{0};
    std::atomic<int> cancelled_{0};
    std::atomic<int> offers_{0};
    std::atomic<int> picks_{0};
    std::atomic<int> picksRefused_{0};
    mutable std::mutex mutex_;  // guards the faults
    std::vector<std::string> faults_;
};

}  // namespace peer
