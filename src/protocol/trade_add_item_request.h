#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// Offers a bag item in a trade slot (MSG_TRADE_ADDITEM), in the name of the main player.
#pragma pack(push, 1)
struct MsgTradeAddItem {
    MessageHeader header;
    int32_t playerId;
    int32_t tradeSlot;
    int32_t bag;
    int32_t slot;
    char name[64];
};
#pragma pack(pop)
static_assert(sizeof(MsgTradeAddItem) == 84 && offsetof(MsgTradeAddItem, playerId) == 4 &&
              offsetof(MsgTradeAddItem, tradeSlot) == 8 && offsetof(MsgTradeAddItem, bag) == 12 &&
              offsetof(MsgTradeAddItem, slot) == 16 && offsetof(MsgTradeAddItem, name) == 20);
