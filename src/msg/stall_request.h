#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// The request that opens, renames or closes the main player's stall: its owner, the open flag
// (0 closes) and the title, zero-terminated; bytes not given go out zero.
#pragma pack(push, 1)
struct MsgStall {
    MessageHeader header;
    int32_t ownerId;
    uint8_t open;
    uint8_t reserved;
    char title[98];
};
#pragma pack(pop)
static_assert(sizeof(MsgStall) == 108 && offsetof(MsgStall, ownerId) == 4 && offsetof(MsgStall, open) == 8 &&
              offsetof(MsgStall, title) == 10);
