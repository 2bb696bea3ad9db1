#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// Asks the server for an NPC's goods, warehouse and quests, once, at the first talk to it.
#pragma pack(push, 1)
struct MsgNpcDataRequest {
    MessageHeader header;
    int32_t npcId;
};
#pragma pack(pop)
static_assert(sizeof(MsgNpcDataRequest) == 8 && offsetof(MsgNpcDataRequest, npcId) == 4);
