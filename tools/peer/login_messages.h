#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "peer/byte_reader.h"

// The login server's side of the road: the login request and the server choice in, the login
// result, notes, queue positions, the server list and the hand-over to the game server out.
namespace peer {

struct LoginRequest {
    std::string account;
    std::string password;
    std::string hardwareAddress;  // empty when the client sent the 64 zero bytes
    uint32_t version = 0;
};
// Null, with `fault` saying why, unless the request is exactly the 136 bytes of its layout, its
// texts are terminated and zero-padded, the account is not empty and the hardware address is
// either "XX-XX-XX-XX-XX-XX" in upper-case hexadecimal or all zero.
std::optional<LoginRequest> ReadLogin(const ByteReader& request, std::string* fault);

struct SelectServerRequest {
    std::string account;
    uint8_t serverId = 0;
    int32_t key = 0;
};
// Null unless the request is exactly the 44 bytes of its layout, its padding zero.
std::optional<SelectServerRequest> ReadSelectServer(const ByteReader& request, std::string* fault);

struct ServerEntry {
    uint8_t id = 1;
    int32_t key = 1;
    std::string name = "Peer";
    uint8_t status = 1;  // 1 normal, 2 busy, 3 full, other offline
};

std::vector<uint8_t> LoginReturnInfo(uint8_t result);
std::vector<uint8_t> GameServerInfo(const ServerEntry& server);
// An empty ticket leaves the ticket field zero.
std::vector<uint8_t> GameServerReady(uint8_t serverId, const std::string& address, uint16_t port, bool busy,
                                     const std::string& ticket);
std::vector<uint8_t> LoginQueue(uint32_t position);
// The note is cut to the 63 bytes its field holds.
std::vector<uint8_t> ServerNote(const std::string& text);

}  // namespace peer
