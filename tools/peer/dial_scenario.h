#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/game_messages.h"
#include "peer/item_messages.h"
#include "peer/item_scenario.h"
#include "peer/mall_dial_messages.h"

namespace peer {

class Link;
class PeerServer;

// How the prize dial answers.
enum class DialPlay {
    kOff,
    kOn,       // the spin stops on kWinningSlot
    kHostile,  // the spin names slot 16, past the ring's 16 prizes
};

// The prize dial. Opening a box (operation 0) is answered with the ring (MSG_GOLD_BOX_INDIAL:
// the dial's bag slot, the add item and the 16 prizes with the return item); a spin (1) with
// info 3 and the winning slot; the first claim of a spin (7) with info 9, which asks for the
// claim again, and the claim sent again with info 7, the prize; a close before a spin (2) with
// info 5, the cancel; an add item used (6) with a new ring. Every request is read strictly and
// checked against the dial's state: a spin, close, claim or add without an open dial, a spin
// while one runs, a claim without one, a close after a spin and an opening or an add while a ring
// stands unspun or spins are faults left unanswered. Runs on the server's thread; the counts and
// faults may be read from any.
//
// Where the item play keeps the role's bags, the dial takes from them and gives into them as the
// game server does, each step told by the item messages the client applies: the opening takes
// the box out of its slot (_MSG_DEL_ITEM_DELITEM) into the ring, whose return item it is, and the
// ring stands in the bags' first free slot; the spin uses up a key (_MSG_DEL_ITEM_DELITEM); the
// prize lands in the ring's slot, and so does the box when the dial is closed unspun, the key
// unused. An add's ring holds no box, the box having gone for the prize: it stands in the first
// free slot too, its spin uses up an add item, and a close before that spin empties its slot. An
// opening of a slot without a prize box, or an opening or add without a key, an add item or a free
// slot in the bags, is a fault answered by the cancel, so that the client lets go of what it
// locked. Without those bags the dial takes nothing, its ring stands in kDialSlot and returns
// nothing.
class DialScenario {
public:
    explicit DialScenario(DialPlay play) : play_(play) {}
    void Install(PeerServer& server, ItemScenario& items);
    bool On() const { return play_ != DialPlay::kOff; }
    void Begin(Link& link, const PlayerState& player);
    void Forget(int connection);

    // The bag slot the ring stands in without bags kept here (the first bag's twenty-first), the
    // add item and the slot the spin stops on.
    static constexpr uint8_t kDialSlot = 20;
    static constexpr int32_t kAddItem = ItemScenario::kDialCharm;
    static constexpr int32_t kWinningSlot = 9;
    static constexpr int32_t kHostileSlot = 16;
    // The ring: prizes 0 to 15 and the return item, one of `returned` (none for -1).
    static std::array<ItemDesc, 17> Prizes(int32_t returned);
    // The item that stands in the ring's bag slot while the dial turns.
    static constexpr int32_t kDialItem = 4430;

    int Openings() const { return openings_.load(); }
    int Spins() const { return spins_.load(); }
    int Claims() const { return claims_.load(); }
    int Cancels() const { return cancels_.load(); }
    int Adds() const { return adds_.load(); }
    std::vector<std::string> Faults() const;

private:
    // An item of the bags that the next spin uses up: the box's key, or the add item.
    struct Fee {
        ItemScenario::BagPlace place;
        int32_t itemId = 0;
    };
    struct Dial {
        bool open = false;
        bool spinning = false;
        bool spun = false;         // a spin was asked for since the ring arrived
        bool claimResent = false;  // the spin's first claim was asked for again
        uint8_t slot = kDialSlot;  // the bag slot the ring names
        // Where the ring stands in the kept bags, until the prize or the cancel takes its place.
        std::optional<ItemScenario::BagPlace> ring;
        int32_t box = -1;  // the box the ring holds, given back by a cancel; -1 none
        std::optional<Fee> fee;
    };

    void OnGoldBox(Link& link, const ByteReader& request);
    // An opening from the bags: the box taken into the ring, the key and the ring's slot found.
    void Open(Link& link, Dial& dial, const GoldBoxRequest& box);
    // An add after a prize: a new ring, holding no box, in a free slot; its spin's add item found.
    void Add(Link& link, Dial& dial);
    // The ring stands in the first free place of the kept bags.
    void PlaceRing(Link& link, Dial& dial, ItemScenario::BagPlace place);
    // The dial ends unspun: the box the ring holds goes back into the ring's slot, an empty ring
    // leaves it empty.
    void Cancel(Link& link, Dial& dial);
    // A step the bags do not allow: a fault, answered by the cancel.
    void Refuse(Link& link, Dial& dial, const std::string& fault);
    void Fault(const std::string& fault);
    void Log(const std::string& line) const;

    const DialPlay play_;
    PeerServer* server_ = nullptr;
    ItemScenario* items_ = nullptr;
    std::map<int, Dial> dials_;  // game connection -> its player's dial
    std::atomic<int> openings_{0};
    std::atomic<int> spins_{0};
    std::atomic<int> claims_{0};
    std::atomic<int> cancels_{0};
    std::atomic<int> adds_{0};
    mutable std::mutex mutex_;  // guards the faults
    std::vector<std::string> faults_;
};

}  // namespace peer
