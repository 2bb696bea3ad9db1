#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// The main player asks to come back to life, in the way the revive window chose.
#pragma pack(push, 1)
struct MsgRevive {
    MessageHeader header;
    uint32_t playerId;
    uint32_t choice;
};
#pragma pack(pop)
static_assert(sizeof(MsgRevive) == 12 && offsetof(MsgRevive, playerId) == 4 &&
              offsetof(MsgRevive, choice) == 8);

bool SendRevive(uint32_t playerId, uint32_t choice);
