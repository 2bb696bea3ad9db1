#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/game_messages.h"
#include "peer/item_messages.h"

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
// while one runs, a claim without one and a close after a spin are faults left unanswered. Runs on
// the server's thread; the counts and faults may be read from any.
class DialScenario {
public:
    explicit DialScenario(DialPlay play) : play_(play) {}
    void Install(PeerServer& server);
    bool On() const { return play_ != DialPlay::kOff; }
    void Begin(Link& link, const PlayerState& player);
    void Forget(int connection);

    // The bag slot the dial's prize goes to (the first bag's twenty-first), the add item and the
    // slot the spin stops on.
    static constexpr uint8_t kDialSlot = 20;
    static constexpr int32_t kAddItem = 4434;
    static constexpr int32_t kWinningSlot = 9;
    static constexpr int32_t kHostileSlot = 16;
    // The ring: prizes 0 to 15 and the return item.
    static std::array<ItemDesc, 17> Prizes();

    int Openings() const { return openings_.load(); }
    int Spins() const { return spins_.load(); }
    int Claims() const { return claims_.load(); }
    int Cancels() const { return cancels_.load(); }
    int Adds() const { return adds_.load(); }
    std::vector<std::string> Faults() const;

private:
    struct Dial {
        bool open = false;
        bool spinning = false;
        bool spun = false;         // a spin was asked for since the ring arrived
        bool claimResent = false;  // the spin's first claim was asked for again
    };

    void OnGoldBox(Link& link, const ByteReader& request);
    void Fault(const std::string& fault);
    void Log(const std::string& line) const;

    const DialPlay play_;
    PeerServer* server_ = nullptr;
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
