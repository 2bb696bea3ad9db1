#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/net/message_header.h"

class NetPacket;

// The login server's hand-over: the game server chosen for the player and the ticket to log in
// there with.
#pragma pack(push, 1)
struct MsgGameServerReady {
    MessageHeader header;
    uint8_t serverId;
    char address[35];
    uint16_t port;
    uint8_t padding[2];
    uint8_t busy;
    char ticket[25];
};
#pragma pack(pop)
static_assert(sizeof(MsgGameServerReady) == 70 && offsetof(MsgGameServerReady, address) == 5 &&
              offsetof(MsgGameServerReady, port) == 40 && offsetof(MsgGameServerReady, busy) == 44 &&
              offsetof(MsgGameServerReady, ticket) == 45);

struct GameServerReady {
    uint8_t serverId = 0;
    char address[36] = {};  // terminated even when the field was full
    uint16_t port = 0;
    bool busy = false;
    char ticket[25] = {};  // kept byte for byte
};

// Null when the message is too short for its layout.
std::optional<GameServerReady> DecodeGameServerReady(const NetPacket& packet);

// Busy: the "ServerBusy" box. Otherwise the login connection is closed and the same client is
// connected to the game server, when the server list holds the message's server id: page 3,
// the camera glide, the ticket kept and the adapter module requested with the "Queueing" box,
// and the role page waits 15 seconds for the role list.
// An unlisted id or a game server that does not answer shows "ServerNotOpen" and returns to the
// login page.
void OnGameServerReady(const NetPacket& packet);
