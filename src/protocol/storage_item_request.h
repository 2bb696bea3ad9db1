#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// A bag item into or out of a storage (MSG_STORAGE_ITEM). Storage slot -1 lets the server
// choose; the money form moves no item. The bytes the server does not read go out zero.
#pragma pack(push, 1)
struct MsgStorageItem {
    MessageHeader header;
    int16_t storageSlot;
    int16_t bag;
    int16_t slot;
    uint16_t unused1;
    int32_t money;
    uint8_t intoStorage;  // 1 into the storage, 0 out of it
    uint8_t unused2;
    int16_t storage;  // 0 the first, 1 the second
};
#pragma pack(pop)
static_assert(sizeof(MsgStorageItem) == 20 && offsetof(MsgStorageItem, storageSlot) == 4 &&
              offsetof(MsgStorageItem, bag) == 6 && offsetof(MsgStorageItem, slot) == 8 &&
              offsetof(MsgStorageItem, money) == 12 && offsetof(MsgStorageItem, intoStorage) == 16 &&
              offsetof(MsgStorageItem, storage) == 18);
