/*
 * Drives a role through a scripted run of scene entries, keyed by connection. An entry raises the
 * overall count and the connection's own; the connection's count alone decides whether to hang up,
 * move the player or let the entry stand.
 */
#include "peer/world_scenario.h"

#include "peer/message_ids.h"
#include "peer/world_requests.h"

namespace peer {

WorldScenario::WorldScenario(const PeerSettings& settings)
    : sceneChanges_(settings.sceneChanges), hangUpAfter_(settings.hangUpAfter) {}

void WorldScenario::Install(PeerServer& server) {
    server_ = &server;
    server.SetHandler(Port::kGame, kAppearanceShow,
                      [this](Link& link, const ByteReader& request) { OnAppearanceShow(link, request); });
}

void WorldScenario::Log(const std::string& line) const {
    if (server_) server_->Log(line);
}

bool WorldScenario::OnSceneEntered(Link& link, PlayerState& player) {
    const int total = ++sceneEntries_;
    const int entry = ++entriesOf_[link.Id()];
    Log("game: scene entry " + std::to_string(entry) + " of this connection on map " +
        std::to_string(player.mapIndex) + " (" + std::to_string(total) + " in all)");
    // Tested before the map list, so hanging up wins when both apply; a limit of 0 or less turns
    // it off.
    if (hangUpAfter_ > 0 && entry >= hangUpAfter_) {
        Log("game: hanging up after scene entry " + std::to_string(entry));
        link.Close();
        return false;
    }
    if (static_cast<size_t>(entry) > sceneChanges_.size()) return true;
    // Entries count from 1 and the list from 0: with maps {5, 7}, entry 1 moves to 5, entry 2 to
    // 7, and entry 3 stays.
    player.mapIndex = sceneChanges_[static_cast<size_t>(entry) - 1];
    Log("game: moving the player to map " + std::to_string(player.mapIndex));
    link.Send(SceneChange(player.serverId, player.mapIndex, player.x, player.y, player.z));
    return false;
}

// Only this connection's count goes; the overall total keeps its entries.
void WorldScenario::Forget(int connection) { entriesOf_.erase(connection); }

void WorldScenario::OnAppearanceShow(Link&, const ByteReader& request) {
    std::string fault;
    const auto flag = ReadAppearanceShow(request, &fault);
    // Tests for a missing value, so a flag of 0 is still counted.
    if (!flag) {
        Log("bad request: MSG_APPEARANCE_SHOW: " + fault);
        return;
    }
    ++appearanceFlags_;
    Log("game: appearance flag " + std::to_string(*flag));
}

}  // namespace peer
