#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// Asks the server to identify the player's titles (_MSG_IDENTIFY_DESIG); the title window
// answers what comes back.
#pragma pack(push, 1)
struct MsgIdentifyDesig {
    MessageHeader header;
    uint32_t unused;
};
#pragma pack(pop)
static_assert(sizeof(MsgIdentifyDesig) == 8 && offsetof(MsgIdentifyDesig, unused) == 4);
