#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "peer/byte_reader.h"
#include "peer/peer_server.h"

namespace peer {

struct PeerSettings;
struct PlayerState;

// The two towns of the camps (--athens-map): a guard stands beside the entry point of either,
// and his talk offers one scripted line, the road to the other town. Choosing it (MSG_NPCFUN)
// moves the player to the other town's entry point (MSG_SCENE_CHANGE); the scene entry that
// follows is the arrival. His data request is taken and left without goods. Requests are read
// strictly; a bad one is logged and moves nobody. Runs on the server's thread; the counts may be
// read from any.
class TravelScenario {
public:
    explicit TravelScenario(const PeerSettings& settings);
    bool On() const { return athensMap_.has_value(); }
    // Takes MSG_NPCFUN when on: the guard's requests are its own, the others go to `others`.
    void Install(PeerServer& server, Handler others);

    // The town a role of `camp` enters.
    uint16_t EntryMap(uint8_t camp) const;
    // The player entered the scene of its map: the guard is announced. The player's state must
    // live as long as the connection (the guard moves it). True when the guard brought the player
    // here: the world's other play goes on from before the trip.
    bool OnSceneEntered(Link& link, PlayerState& player);
    // Whether the guard sent the player on this connection on its way: its next scene entry is
    // the arrival.
    bool Arriving(const Link& link) const;
    // A well-formed talk to an NPC: the guard answers with his line.
    void OnTalk(Link& link, uint32_t npc);
    // Whether `npc` is this connection's guard, whose data request has nothing to answer.
    bool IsGuard(const Link& link, int32_t npc) const;
    void Forget(int connection);

    static constexpr uint32_t kGuardId = 5020;
    static constexpr const char* kGuardName = "npc_warden";
    static constexpr const char* kGreetingKey = "guard_greeting";
    // The guard's NPC function mask: scripted functions only.
    static constexpr int32_t kScripted = 0x200;
    // The scripted functions, one a town: the road to Athens (offered in the other town) and the
    // road to Sparta (offered in Athens). Each is also the key of its line's text.
    static constexpr int32_t kToAthens = 16;
    static constexpr int32_t kToSparta = 32;
    // Where the guard stands from the entry point.
    static constexpr float kGuardDx = -2.0f;
    static constexpr float kGuardDz = -3.0f;

    int Trips() const { return trips_.load(); }

private:
    struct Visit {
        PlayerState* player = nullptr;
        bool travelled = false;  // the next scene entry is an arrival
        bool arrived = false;    // the player came here by the guard
    };

    // The road the guard offers on `map`.
    int32_t RoadFrom(uint16_t map) const;
    void OnNpcFun(Link& link, const ByteReader& request);
    void Log(const std::string& line) const;

    const uint16_t spartaMap_;
    const std::optional<uint16_t> athensMap_;
    const float entryX_, entryY_, entryZ_;
    PeerServer* server_ = nullptr;
    Handler others_;
    std::map<int, Visit> visits_;  // game connection -> its player
    std::atomic<int> trips_{0};
};

}  // namespace peer
