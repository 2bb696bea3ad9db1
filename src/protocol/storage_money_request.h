#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// Money into or out of the first storage (MSG_STORAGE_ITEM in its money form): no storage
// slot, bag or slot (-1 each), the amount and its direction.
#pragma pack(push, 1)
struct MsgStorageMoney {
    MessageHeader header;
    int16_t storageSlot;
    int16_t bag;
    int16_t slot;
    uint8_t unused1[2];
    int32_t amount;
    uint8_t deposit;  // 1 into the storage, 0 out of it
    uint8_t unused2;
    int16_t storage;
};
#pragma pack(pop)
static_assert(sizeof(MsgStorageMoney) == 20 && offsetof(MsgStorageMoney, storageSlot) == 4 &&
              offsetof(MsgStorageMoney, slot) == 8 && offsetof(MsgStorageMoney, amount) == 12 &&
              offsetof(MsgStorageMoney, deposit) == 16 && offsetof(MsgStorageMoney, storage) == 18);

bool SendStorageMoney(bool deposit, int32_t amount);
