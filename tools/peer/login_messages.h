#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "peer/byte_reader.h"

// The login server's side of the road: the login request and the server choice in, the login
// result, the server list and the hand-over to the game server out.
namespace peer {

struct LoginRequest {
    std::string account;
    std::string password;
    std::string hardwareAddress;
    uint32_t version = 0;
};
// Null unless the request is exactly the 136 bytes of its layout.
std::optional<LoginRequest> ReadLogin(const ByteReader& request);

struct SelectServerRequest {
    std::string account;
    uint8_t serverId = 0;
    int32_t key = 0;
};
// Null unless the request is exactly the 44 bytes of its layout.
std::optional<SelectServerRequest> ReadSelectServer(const ByteReader& request);

struct ServerEntry {
    uint8_t id = 1;
    int32_t key = 1;
    std::string name = "Peer";
    uint8_t status = 1;  // 1 normal, 2 busy, 3 full, other offline
};

std::vector<uint8_t> LoginReturnInfo(uint8_t result);
std::vector<uint8_t> GameServerInfo(const ServerEntry& server);
std::vector<uint8_t> GameServerReady(uint8_t serverId, const std::string& address, uint16_t port, bool busy,
                                     const std::string& ticket);

}  // namespace peer
