#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// Asks to buy a slot of another player's stall (MSG_STALLBUYITEM): the seller and the buyer by
// server id and name, the sale slot's item key, the page and the slot.
#pragma pack(push, 1)
struct MsgStallBuyItem {
    MessageHeader header;
    int32_t sellerId;
    int32_t buyerId;
    char sellerName[32];
    char buyerName[32];
    int32_t reserved;
    int32_t itemKey[2];
    int32_t page;
    int32_t slot;
};
#pragma pack(pop)
static_assert(sizeof(MsgStallBuyItem) == 96 && offsetof(MsgStallBuyItem, sellerName) == 12 &&
              offsetof(MsgStallBuyItem, buyerName) == 44 && offsetof(MsgStallBuyItem, itemKey) == 80 &&
              offsetof(MsgStallBuyItem, page) == 88 && offsetof(MsgStallBuyItem, slot) == 92);
