#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "peer/game_messages.h"
#include "peer/login_messages.h"

namespace peer {

// What the peer plays: its ports, the one account it accepts, the game server it lists and the
// world it puts a role into.
struct PeerSettings {
    uint16_t loginPort = 0;  // 0: any free port
    uint16_t gamePort = 0;
    // Never built in: given on the command line, in a settings file or by the test.
    std::string account;
    std::string password;
    // The address announced in the hand-over; the peer itself listens on loopback only.
    std::string announceAddress = "127.0.0.1";
    ServerEntry server;
    uint16_t mapIndex = 1;
    float x = 0, y = 0, z = 0;
    std::string monsterName = "Monster01";
    std::string npcName = "NPC01";
    std::vector<RoleRecord> roles;  // the account's roles at start
};

// Reads a settings file: [ACCOUNT] NAME, PASSWORD; [SERVER] ID, KEY, NAME; [WORLD] MAP, X, Y, Z,
// MONSTER, NPC. Keys that are missing keep their values.
bool LoadPeerSettings(const std::string& file, PeerSettings* settings, std::string* error);

// --login-port N --game-port M [--settings FILE] [--account NAME --password WORD]; the options
// apply in order, so a later one overrides the settings file.
bool ParsePeerArguments(const std::vector<std::string>& args, PeerSettings* settings, std::string* error);

}  // namespace peer
