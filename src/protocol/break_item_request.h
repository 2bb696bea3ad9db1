#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// A stack split between bag slots (MSG_BREAK_ITEM): the split window opened (0), abandoned (1)
// or done (2). Only a split names its target and count; the others carry -1 there.
#pragma pack(push, 1)
struct MsgBreakItem {
    MessageHeader header;
    int16_t operation;
    int16_t sourceBag;
    int16_t sourceSlot;
    int16_t targetBag;
    int16_t targetSlot;
    int16_t count;
};
#pragma pack(pop)
static_assert(sizeof(MsgBreakItem) == 16 && offsetof(MsgBreakItem, operation) == 4 &&
              offsetof(MsgBreakItem, sourceBag) == 6 && offsetof(MsgBreakItem, targetBag) == 10 &&
              offsetof(MsgBreakItem, count) == 14);

enum BreakItemOperation : int16_t { BREAK_ITEM_OPENED = 0, BREAK_ITEM_ABANDONED = 1, BREAK_ITEM_SPLIT = 2 };

// Sends the split request; the opened and abandoned forms take no target and count.
bool SendBreakItem(BreakItemOperation operation, int32_t sourceBag, int32_t sourceSlot,
                   int32_t targetBag = -1, int32_t targetSlot = -1, int32_t count = -1);
