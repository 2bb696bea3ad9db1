#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// Asks to exchange what two places hold (MSG_MOVE_ITEM). A place is a bag and slot, an equipment
// position and -1, or -1 and -1 for no place at all: an item sent to no place is destroyed. The
// bytes the server does not read go out zero.
#pragma pack(push, 1)
struct MsgMoveItem {
    MessageHeader header;
    uint32_t unused;
    int16_t sourceBag;
    int16_t sourceSlot;
    int16_t targetBag;
    int16_t targetSlot;
    uint8_t rest[64];
};
#pragma pack(pop)
static_assert(sizeof(MsgMoveItem) == 80 && offsetof(MsgMoveItem, sourceBag) == 8 &&
              offsetof(MsgMoveItem, sourceSlot) == 10 && offsetof(MsgMoveItem, targetBag) == 12 &&
              offsetof(MsgMoveItem, targetSlot) == 14);

// Sends the exchange of the two places.
bool SendMoveItem(int32_t sourceBag, int32_t sourceSlot, int32_t targetBag, int32_t targetSlot);
