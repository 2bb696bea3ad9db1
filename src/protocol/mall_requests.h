#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

#pragma pack(push, 1)
// The whole catalogue asked for.
struct MsgMallItemData {
    MessageHeader header;
    int32_t unused;
};
// A good of the item mall bought: its page, its place on the page, its count and item id.
struct MsgMallSell {
    MessageHeader header;
    int32_t page;
    int32_t index;
    int32_t count;
    int32_t itemId;
};
// A good of the association mall bought: its place in the list, its count and item id.
struct MsgAssociationSell {
    MessageHeader header;
    int32_t unused;
    int32_t index;
    int32_t count;
    int32_t itemId;
};
#pragma pack(pop)
static_assert(sizeof(MsgMallItemData) == 8);
static_assert(sizeof(MsgMallSell) == 20 && offsetof(MsgMallSell, page) == 4 &&
              offsetof(MsgMallSell, itemId) == 16);
static_assert(sizeof(MsgAssociationSell) == 20 && offsetof(MsgAssociationSell, index) == 8 &&
              offsetof(MsgAssociationSell, itemId) == 16);

bool SendMallItemDataRequest();
bool SendMallSell(int32_t page, int32_t index, int32_t count, int32_t itemId);
bool SendAssociationItemDataRequest();
bool SendAssociationSell(int32_t index, int32_t count, int32_t itemId);
