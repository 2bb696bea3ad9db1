#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// The channels the player receives, sent whenever a receive switch changes.
#pragma pack(push, 1)
struct MsgTalkChannel {
    MessageHeader header;
    uint8_t mask;
    uint8_t unused;
};
#pragma pack(pop)
static_assert(sizeof(MsgTalkChannel) == 6 && offsetof(MsgTalkChannel, mask) == 4);
