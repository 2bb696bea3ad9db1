#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// Asks the server for a quest's data (MSG_NPC_QUESTVIEW), as using a quest item does when the
// quest is not known yet. The four bytes after the header go out zero.
#pragma pack(push, 1)
struct MsgQuestView {
    MessageHeader header;
    uint32_t unused;
    int32_t questId;
};
#pragma pack(pop)
static_assert(sizeof(MsgQuestView) == 12 && offsetof(MsgQuestView, questId) == 8);
