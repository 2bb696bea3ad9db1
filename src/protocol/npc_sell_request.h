#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// Asks to buy a good of an NPC's shop (MSG_NPC_SELL): the NPC, the good's page and index, its
// stack count and item id.
#pragma pack(push, 1)
struct MsgNpcSell {
    MessageHeader header;
    int32_t npcId;
    int32_t page;
    int32_t index;
    int32_t count;
    int32_t itemId;
};
#pragma pack(pop)
static_assert(sizeof(MsgNpcSell) == 24 && offsetof(MsgNpcSell, npcId) == 4 &&
              offsetof(MsgNpcSell, page) == 8 && offsetof(MsgNpcSell, index) == 12 &&
              offsetof(MsgNpcSell, count) == 16 && offsetof(MsgNpcSell, itemId) == 20);
