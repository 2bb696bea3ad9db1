/*
 * Plays the movement around a player in the scene and hands the player's own steps to a checker.
 * The constructor loads the grids, Install ties the checker to the server, and Begin starts the
 * watch before it sends the step naming the player.
 */
#include "peer/walk_sequence.h"

#include "peer/game_messages.h"
#include "peer/peer_server.h"

namespace peer {

namespace {

// The state a step reports for an object running.
constexpr int32_t kRunState = 1;

}  // namespace

WalkSequence::WalkSequence(const std::string& walkMapFile,
                           const std::map<uint16_t, std::string>& mapWalkFiles) {
    if (walkMapFile.empty()) {
        loadError_ = "no walk map given";
        return;
    }
    WalkGrid grid;
    if (!grid.Load(walkMapFile, &loadError_)) return;
    auto checker = std::make_unique<WalkChecker>(std::move(grid));
    for (const auto& [mapIndex, file] : mapWalkFiles) {
        WalkGrid own;
        if (!own.Load(file, &loadError_)) return;
        checker->SetGrid(mapIndex, std::move(own));
    }
    // Handed over only after the last grid has loaded, so an early return above leaves the checker
    // null and the reason in loadError_.
    checker_ = std::move(checker);
}

void WalkSequence::Install(PeerServer& server) {
    server_ = &server;
    if (checker_) checker_->Install(server);
}

std::vector<PatrolLeg> WalkSequence::PatrolLegs() {
    // The legs add up to about (3, 0), (0, -2) and (-2, 2), so the patrol ends about 1 along +x
    // from its start.
    return {{0.1f, 0.0f, 30}, {0.0f, -0.1f, 20}, {-0.1f, 0.1f, 20}};
}

void WalkSequence::Begin(Link& link, const PlayerState& player) {
    if (checker_) {
        checker_->Start(player.serverId, player.mapIndex, player.x, player.z, player.speed);
    } else if (server_) {
        server_->Log("walk check off: " + loadError_);
    }
    link.Send(WalkStepMessage(player.serverId, player.mapIndex, player.x + 1, player.z + 1, 0, kRunState));
}

void WalkSequence::Patrol(Link& link, uint32_t monsterId, float x, float z) {
    for (std::vector<uint8_t>& message : MonsterPatrol(monsterId, x, z, PatrolLegs()).messages)
        link.Send(std::move(message));
}

void WalkSequence::End() {
    // A player that never walked is let go here, since Finish treats a walk without reports as a
    // fault.
    if (checker_ && checker_->Steps() > 0) checker_->Finish();
}

}  // namespace peer
