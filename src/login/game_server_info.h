#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/net/message_header.h"

class NetPacket;

// One game server of the login server's list, kept whole as the client's server list entry.
#pragma pack(push, 1)
struct GameServerEntry {
    MessageHeader header;
    uint8_t kept[36];
    uint8_t serverId;
    uint8_t padding[3];
    int32_t key;
    char name[32];
    uint8_t status;
    uint8_t keptAfter[3];
};
#pragma pack(pop)
static_assert(sizeof(GameServerEntry) == 84 && offsetof(GameServerEntry, serverId) == 40 &&
              offsetof(GameServerEntry, key) == 44 && offsetof(GameServerEntry, name) == 48 &&
              offsetof(GameServerEntry, status) == 80);

// The entry's status values; anything else counts as offline.
enum GameServerStatus : uint8_t {
    GAME_SERVER_OFFLINE = 0,
    GAME_SERVER_NORMAL = 1,
    GAME_SERVER_BUSY = 2,
    GAME_SERVER_FULL = 3,
};

// Null when the message is too short for its layout.
std::optional<GameServerEntry> DecodeGameServerInfo(const NetPacket& packet);
// The server's name: the field up to its first zero, at most its 32 bytes.
std::string GameServerName(const GameServerEntry& entry);

// A server not listed yet (by id and key) becomes a row of the server page, a selection record
// and the page's state of its id; the client's server list takes it, or its new status.
void OnGameServerInfo(const NetPacket& packet);
