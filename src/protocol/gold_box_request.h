#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// One step of the prize dial (MSG_GOLD_BOX): the operation, the opened box's item id and its
// bag slot (bag x 24 + slot). The reserved bytes go out zero.
#pragma pack(push, 1)
struct MsgGoldBox {
    MessageHeader header;
    uint8_t operation;
    uint8_t reserved1[3];
    int32_t boxItemId;
    uint8_t boxSlot;
    uint8_t reserved2[3];
};
#pragma pack(pop)
static_assert(sizeof(MsgGoldBox) == 16 && offsetof(MsgGoldBox, boxItemId) == 8 &&
              offsetof(MsgGoldBox, boxSlot) == 12);

// The operations of the dial's request.
enum GoldBoxOperation : uint8_t {
    GOLD_BOX_OPEN = 0,
    GOLD_BOX_SPIN = 1,
    GOLD_BOX_CLOSE = 2,
    GOLD_BOX_ADD = 6,
    GOLD_BOX_CLAIM = 7,
};
