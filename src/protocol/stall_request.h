#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// The request that opens or closes the main player's stall: its owner, the open flag (0 closes),
// and for an opening the title in UTF-16 and the owner's name in the system code page, both
// zero-padded; a closing leaves both zero.
#pragma pack(push, 1)
struct MsgStall {
    MessageHeader header;
    int32_t ownerId;
    uint8_t open;
    uint8_t reserved;
    uint16_t title[32];
    char ownerName[32];
    uint8_t reserved2[2];
};

// Puts a bag item on a sale slot of page 0, priced in Money or in Bijou for the whole stack.
struct MsgStallAddItem {
    MessageHeader header;
    int32_t slot;
    int32_t page;
    int32_t bag;
    int32_t bagSlot;
    int32_t money;
    int32_t bijou;
    int32_t reserved;
    int32_t serial[2];  // -1 -1: the server gives the offer its serial
};

// Takes the offer of a sale slot off the stall.
struct MsgStallDelItem {
    MessageHeader header;
    int32_t slot;
    int32_t page;
};
#pragma pack(pop)
static_assert(sizeof(MsgStall) == 108 && offsetof(MsgStall, ownerId) == 4 && offsetof(MsgStall, open) == 8 &&
              offsetof(MsgStall, title) == 10 && offsetof(MsgStall, ownerName) == 74);
static_assert(sizeof(MsgStallAddItem) == 40 && offsetof(MsgStallAddItem, bag) == 12 &&
              offsetof(MsgStallAddItem, money) == 20 && offsetof(MsgStallAddItem, serial) == 32);
static_assert(sizeof(MsgStallDelItem) == 12 && offsetof(MsgStallDelItem, page) == 8);
