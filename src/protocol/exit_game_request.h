#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// Leaving the game: 0 asks the server to let the player go, 1 takes the request back.
#pragma pack(push, 1)
struct MsgExitGame {
    MessageHeader header;
    uint32_t cancel;
};
#pragma pack(pop)
static_assert(sizeof(MsgExitGame) == 8 && offsetof(MsgExitGame, cancel) == 4);
