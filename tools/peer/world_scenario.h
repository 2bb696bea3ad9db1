#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

#include "peer/game_messages.h"
#include "peer/peer_server.h"
#include "peer/peer_settings.h"

namespace peer {

// What the game server does with a role in the world beside the plain road: it counts the scene
// entries and appearance flags it receives, moves the player to the scenario's maps one scene
// entry after another, and hangs up after the scenario's entry. Runs on the server's thread;
// the counts may be read from any.
class WorldScenario {
public:
    explicit WorldScenario(const PeerSettings& settings);
    // Installs the appearance flag's handler; the scenario must outlive the server's running.
    void Install(PeerServer& server);

    // A scene entry that matched the connection's role: counted; then the next map change of the
    // list for this connection (the player's map follows it), or the end of the connection after
    // the scenario's number of entries. False when the player was moved away or hung up on, so
    // that nothing more is sent for the map it entered.
    bool OnSceneEntered(Link& link, PlayerState& player);
    // The connection ended: its entries start again from the first for the next one.
    void Forget(int connection);

    // Well-formed requests received, counted from any thread.
    int SceneEntries() const { return sceneEntries_.load(); }
    int AppearanceFlags() const { return appearanceFlags_.load(); }

private:
    void OnAppearanceShow(Link& link, const ByteReader& request);
    void Log(const std::string& line) const;

    std::vector<uint16_t> sceneChanges_;
    int hangUpAfter_ = 0;
    PeerServer* server_ = nullptr;
    std::map<int, int> entriesOf_;  // game connection -> its scene entries so far
    std::atomic<int> sceneEntries_{0};
    std::atomic<int> appearanceFlags_{0};
};

}  // namespace peer
