#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// The title the player wears from now on; 0 hides the worn one.
#pragma pack(push, 1)
struct MsgChangeDesig {
    MessageHeader header;
    uint32_t titleId;
};
#pragma pack(pop)
static_assert(sizeof(MsgChangeDesig) == 8 && offsetof(MsgChangeDesig, titleId) == 4);

bool SendChangeDesig(uint32_t titleId);
