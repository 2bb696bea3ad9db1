#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// MSG_PICKUP_DROPS as the loot window asks it: one drop of a corpse.
#pragma pack(push, 1)
struct MsgPickupDrops {
    MessageHeader header;
    int32_t monsterId;
    int32_t reserved;
    int32_t dropSlot;  // 0 to 7
};
#pragma pack(pop)
static_assert(sizeof(MsgPickupDrops) == 16 && offsetof(MsgPickupDrops, monsterId) == 4 &&
              offsetof(MsgPickupDrops, dropSlot) == 12);
