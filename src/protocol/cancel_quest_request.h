#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// Asks to give up a quest the player holds (MSG_NPCCANCELQUEST). The server's answer carries the
// NPCs and a status in the bytes this request leaves zero.
#pragma pack(push, 1)
struct MsgCancelQuest {
    MessageHeader header;
    uint8_t unused[8];
    int32_t questId;
    uint8_t rest[4];
};
#pragma pack(pop)
static_assert(sizeof(MsgCancelQuest) == 20 && offsetof(MsgCancelQuest, questId) == 12);
