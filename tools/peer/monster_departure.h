#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "peer/byte_reader.h"

namespace peer {

class Link;
class PeerServer;

// When the scene's patrolling monster leaves the player's view.
enum class MonsterLeave {
    kNever,
    kOnTalk,  // once the player talks to an NPC (the first MSG_TALK_NPC after the scene entry)
};

// Takes the patrolling monster away with MSG_LEAVE when the scenario says. Every talk request is
// read strictly first: one that breaks its layout is logged as a bad request and changes
// nothing. Runs on the server's thread.
class MonsterDeparture {
public:
    explicit MonsterDeparture(MonsterLeave when) : when_(when) {}
    // Answers MSG_TALK_NPC on the game port; the departure must outlive the server's running.
    void Install(PeerServer& server);
    // The monster walks its patrol on this connection from now on.
    void Arm(const Link& link, uint32_t monsterId);
    // The connection ended: nothing is left to take away on it.
    void Forget(int connection);
    // Told of every well-formed talk, after the departure: the one handler of MSG_TALK_NPC also
    // serves the NPC's own answers.
    void OnTalk(std::function<void(Link&, uint32_t npc)> listener) { talkListener_ = std::move(listener); }

private:
    void OnTalkNpc(Link& link, const ByteReader& request);
    void Log(const std::string& line) const;

    const MonsterLeave when_;
    PeerServer* server_ = nullptr;
    std::map<int, uint32_t> monsterOf_;  // game connection -> its patrolling monster still in view
    std::function<void(Link&, uint32_t)> talkListener_;
};

}  // namespace peer
