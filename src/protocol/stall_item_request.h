#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// The request for the goods of another player's stall, naming its owner; the bytes after the
// name are reserved and go out zero.
#pragma pack(push, 1)
struct MsgStallItem {
    MessageHeader header;
    int32_t ownerId;
    char ownerName[32];
    uint8_t reserved[64];
};
#pragma pack(pop)
static_assert(sizeof(MsgStallItem) == 104 && offsetof(MsgStallItem, ownerName) == 8 &&
              offsetof(MsgStallItem, reserved) == 40);
