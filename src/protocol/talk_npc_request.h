#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// The request to talk to an NPC; the bytes after the id are reserved and go out zero.
#pragma pack(push, 1)
struct MsgTalkNpc {
    MessageHeader header;
    int32_t npcId;
    uint8_t reserved[40];
};
#pragma pack(pop)
static_assert(sizeof(MsgTalkNpc) == 48 && offsetof(MsgTalkNpc, reserved) == 8);
