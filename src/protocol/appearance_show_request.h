#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// Whether others see the main player's worn appearance item: 1 shown, 0 hidden. The four bytes
// after the header are unused and go out zero.
#pragma pack(push, 1)
struct MsgAppearanceShow {
    MessageHeader header;
    uint32_t unused;
    uint32_t show;
};
#pragma pack(pop)
static_assert(sizeof(MsgAppearanceShow) == 12 && offsetof(MsgAppearanceShow, show) == 8);
