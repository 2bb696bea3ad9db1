#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "peer/peer_server.h"
#include "peer/peer_settings.h"

namespace peer {

// The scripted road from the login request into the world: the login server checks the one
// account, lists its one game server and hands the client over with a fresh ticket; the game
// server accepts that ticket, lists, creates and deletes roles, enters a role into the world with
// its own data, shows one monster and one NPC once the scene is entered, and echoes chat and
// pings. Everything runs on the server's thread.
class LoginSequence {
public:
    explicit LoginSequence(PeerSettings settings);
    // Installs the answers; the sequence must outlive the server's running.
    void Install(PeerServer& server);

    // Ids the world uses: players below 5000, NPCs from 5000, monsters from 10000.
    static constexpr uint32_t kFirstPlayerId = 1;
    static constexpr uint32_t kNpcId = 5001;
    static constexpr uint32_t kMonsterId = 10001;

private:
    struct Session {
        std::string account;
        std::optional<PlayerState> player;  // after entering the game
    };

    void OnLogin(Link& link, const ByteReader& request);
    void OnSelectServer(Link& link, const ByteReader& request);
    void OnGameServerLogin(Link& link, const ByteReader& request);
    void OnCreateRole(Link& link, const ByteReader& request);
    void OnDeleteRole(Link& link, const ByteReader& request);
    void OnEnterGame(Link& link, const ByteReader& request);
    void OnEnterScene(Link& link, const ByteReader& request);
    void OnTalk(Link& link, const ByteReader& request);
    void OnPing(Link& link, const ByteReader& request);
    void OnClose(Port port, int connection);

    Session* GameSession(Link& link);
    bool TicketMatches(const Session& session, const std::string& ticket) const;
    std::string NewTicket() const;
    void Log(const std::string& line) const;

    PeerSettings settings_;
    PeerServer* server_ = nullptr;
    std::map<int, std::string> loggedIn_;         // login connection -> account
    std::map<std::string, std::string> tickets_;  // account -> its current ticket
    std::map<int, Session> sessions_;             // game connection -> session
    std::set<std::string> enteredBefore_;         // roles that entered the world in this run
    uint32_t nextPlayerId_ = kFirstPlayerId;
};

}  // namespace peer
