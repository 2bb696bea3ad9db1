#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// Sells a bag item to the open NPC shop (MSG_SELL).
#pragma pack(push, 1)
struct MsgSell {
    MessageHeader header;
    int16_t bag;
    int16_t slot;
};
#pragma pack(pop)
static_assert(sizeof(MsgSell) == 8 && offsetof(MsgSell, bag) == 4 && offsetof(MsgSell, slot) == 6);
