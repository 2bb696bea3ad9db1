#pragma once
#include <cstdint>

#include "platform/net/message_header.h"

// The first request to the game server: the account and the login ticket that the login
// server handed over with the game server's address.
#pragma pack(push, 1)
struct MsgGameServerLogin {
    MessageHeader header;
    char account[32];
    char ticket[25];
    uint8_t padding;
};
#pragma pack(pop)
static_assert(sizeof(MsgGameServerLogin) == 62);

// Sends MSG_GAMESERVER_LOGIN with the 32-byte account field and the 25-byte ticket as kept;
// false when there is no client or it refused.
bool SendGameServerLogin(const char (&account)[32], const char (&ticket)[25]);
