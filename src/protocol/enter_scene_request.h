#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// The scene entry, sent each time the game screen starts on a map: the low 16 bits of the main
// player's id and the login ticket, zero-padded.
#pragma pack(push, 1)
struct MsgEnterScene {
    MessageHeader header;
    uint16_t playerId;
    char ticket[25];
    uint8_t padding;
};
#pragma pack(pop)
static_assert(sizeof(MsgEnterScene) == 32 && offsetof(MsgEnterScene, playerId) == 4 &&
              offsetof(MsgEnterScene, ticket) == 6 && offsetof(MsgEnterScene, padding) == 31);
