#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// Asks to use or wear the item in a bag slot (MSG_USEOREQUIP_ITEM). The bytes the server does
// not read go out zero.
#pragma pack(push, 1)
struct MsgUseOrEquipItem {
    MessageHeader header;
    uint32_t unused;
    int16_t bag;
    int16_t slot;
    uint8_t rest[68];
};
#pragma pack(pop)
static_assert(sizeof(MsgUseOrEquipItem) == 80 && offsetof(MsgUseOrEquipItem, bag) == 8 &&
              offsetof(MsgUseOrEquipItem, slot) == 10);
