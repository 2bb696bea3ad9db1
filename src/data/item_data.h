#pragma once
#include <cstddef>
#include <cstdint>

// The compact description of an item that travels inside network messages (both ways), quest
// rewards and item links. The layout is fixed: 40 bytes, little-endian.
#pragma pack(push, 1)
struct ItemData {
    int32_t itemId = -1;  // -1 for none
    int8_t level = 0;
    uint8_t padding1[3] = {};
    int32_t appendIds[5] = {-1, -1, -1, -1, -1};  // slot order; -1 for an empty slot
    int8_t appendLevel = 0;
    uint8_t bind = 0;  // any value other than 0 means bound
    int8_t count = 0;
    uint8_t padding2 = 0;
    int32_t reserved[2] = {};  // written as 0, read by nobody
};
#pragma pack(pop)

static_assert(sizeof(ItemData) == 40);
static_assert(offsetof(ItemData, level) == 4);
static_assert(offsetof(ItemData, appendIds) == 8);
static_assert(offsetof(ItemData, appendLevel) == 28);
static_assert(offsetof(ItemData, bind) == 29);
static_assert(offsetof(ItemData, count) == 30);
static_assert(offsetof(ItemData, reserved) == 32);
