#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "peer/walk_checker.h"
#include "peer/walk_messages.h"

namespace peer {

class Link;
class PeerServer;
struct PlayerState;

// The world's movement once a role has entered the scene: the monster walks its patrol, one
// step names the player's own id (the client must leave its own player alone), and every step
// the player reports is checked against the map's walk grid.
class WalkSequence {
public:
    // Without a readable walk map the patrol still runs, but no step is checked. `mapWalkFiles`
    // give maps of their own grids, by map index; one that cannot be read turns the checks off.
    explicit WalkSequence(const std::string& walkMapFile,
                          const std::map<uint16_t, std::string>& mapWalkFiles = {});
    void Install(PeerServer& server);
    // Watches the player from its entry into the scene, and sends the step that names it.
    void Begin(Link& link, const PlayerState& player);
    // Sends the patrol of the monster standing at (x, z).
    void Patrol(Link& link, uint32_t monsterId, float x, float z);
    // The player's connection ended: a walk it reported must have ended standing.
    void End();

    // The patrol's legs: each well under the 100 steps a walk segment plays.
    static std::vector<PatrolLeg> PatrolLegs();
    // Null when the walk map could not be read.
    WalkChecker* Checker() const { return checker_.get(); }
    const std::string& LoadError() const { return loadError_; }

private:
    std::unique_ptr<WalkChecker> checker_;
    std::string loadError_;
    PeerServer* server_ = nullptr;
};

}  // namespace peer
