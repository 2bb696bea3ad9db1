#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// The player's choices in a scripted NPC function dialog (MSG_NPCFUN). Every field without a
// value carries -1.
#pragma pack(push, 1)
struct MsgNpcFun {
    MessageHeader header;
    int32_t npcId;
    int32_t functionId;
    int32_t values[8];  // the chosen values, oldest first
    int32_t items[4];   // each placed item as bag x 100 + slot
    int32_t bijou;
    int32_t money;
    int32_t number;
    int32_t unused[5];
};
#pragma pack(pop)
static_assert(sizeof(MsgNpcFun) == 92 && offsetof(MsgNpcFun, npcId) == 4 &&
              offsetof(MsgNpcFun, functionId) == 8 && offsetof(MsgNpcFun, values) == 12 &&
              offsetof(MsgNpcFun, items) == 44 && offsetof(MsgNpcFun, bijou) == 60 &&
              offsetof(MsgNpcFun, money) == 64 && offsetof(MsgNpcFun, number) == 68 &&
              offsetof(MsgNpcFun, unused) == 72);

// A request with every field after the header -1, for the caller to fill.
MsgNpcFun MakeNpcFunRequest();
