#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// One bag slot whose contents differ from what the server was last told (MSG_KITBAG_SYNC). An
// emptied slot sends kEmptySlot as its item id and nothing else.
#pragma pack(push, 1)
struct MsgKitbagSync {
    static constexpr int32_t kEmptySlot = -4;
    MessageHeader header;
    int32_t bag;
    int32_t slot;
    int32_t itemId;
    int32_t level;
    int32_t appendLevel;
    int32_t count;
    int32_t bind;
    int32_t appendIds[5];
};
#pragma pack(pop)
static_assert(sizeof(MsgKitbagSync) == 52 && offsetof(MsgKitbagSync, bag) == 4 &&
              offsetof(MsgKitbagSync, slot) == 8 && offsetof(MsgKitbagSync, itemId) == 12 &&
              offsetof(MsgKitbagSync, level) == 16 && offsetof(MsgKitbagSync, appendLevel) == 20 &&
              offsetof(MsgKitbagSync, count) == 24 && offsetof(MsgKitbagSync, bind) == 28 &&
              offsetof(MsgKitbagSync, appendIds) == 32);
