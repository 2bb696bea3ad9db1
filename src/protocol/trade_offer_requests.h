#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// The trade window's changes of the main player's offer, in the main player's name (the system
// code page, terminated inside its field).
#pragma pack(push, 1)
// MSG_TRADE_MONEY: the offered money and bijou.
struct MsgTradeMoney {
    MessageHeader header;
    int32_t playerId;
    int32_t money;
    int32_t bijou;
    char name[64];
};
// MSG_TRADE_REMOVEITEM: the item of a trade slot taken back.
struct MsgTradeRemoveItem {
    MessageHeader header;
    int32_t playerId;
    int32_t tradeSlot;
    char name[64];
};
#pragma pack(pop)
static_assert(sizeof(MsgTradeMoney) == 80 && offsetof(MsgTradeMoney, money) == 8 &&
              offsetof(MsgTradeMoney, bijou) == 12 && offsetof(MsgTradeMoney, name) == 16);
static_assert(sizeof(MsgTradeRemoveItem) == 76 && offsetof(MsgTradeRemoveItem, tradeSlot) == 8 &&
              offsetof(MsgTradeRemoveItem, name) == 12);
