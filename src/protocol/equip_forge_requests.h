#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// The forge's requests. The bytes the server does not read go out zero.
#pragma pack(push, 1)
// One bag item put into a forge slot (MSG_EQUPFORGE_PUTITEM); with forge slot
// kMaterialCountSlot it tells the server that units of the extra material were counted, and
// then only the bag, slot and kind carry meaning.
struct MsgEquipForgePutItem {
    static constexpr int32_t kMaterialCountSlot = 88;
    MessageHeader header;
    int32_t bag;
    int32_t slot;
    int32_t forgeSlot;
    int32_t kind;
    int32_t itemId;
    int32_t level;
    int32_t appendLevel;
    int32_t count;
    int32_t bind;
    int32_t appendIds[5];
};
// Asks the server to forge what lies in the forge (MSG_EQUPFORGE).
struct MsgEquipForge {
    MessageHeader header;
    uint32_t unused;
    int32_t kind;
    uint8_t rest[28];
};
#pragma pack(pop)
static_assert(sizeof(MsgEquipForgePutItem) == 60 && offsetof(MsgEquipForgePutItem, forgeSlot) == 12 &&
              offsetof(MsgEquipForgePutItem, itemId) == 20 && offsetof(MsgEquipForgePutItem, bind) == 36 &&
              offsetof(MsgEquipForgePutItem, appendIds) == 40);
static_assert(sizeof(MsgEquipForge) == 40 && offsetof(MsgEquipForge, kind) == 8);
