#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "peer/byte_reader.h"

namespace peer {

inline constexpr uint16_t kMsgNpcFun = 10059;

// MSG_STORAGE_ITEM as the client sends it, 20 bytes: storage slot 4, bag 6, bag slot 8, money 12,
// the into-the-storage flag 16, the storage 18; bytes 10, 11 and 17 zero. Either money moves
// (slot, bag and bag slot -1, the amount above 0) or an item does (no money).
struct StorageRequest {
    int16_t storageSlot = -1;
    int16_t bag = -1;
    int16_t bagSlot = -1;
    int32_t money = 0;
    uint8_t into = 0;
    uint16_t storage = 0;
};
std::optional<StorageRequest> ReadStorageRequest(const ByteReader& request, std::string* fault);

// MSG_NPCFUN, 92 bytes: NPC 4, function 8, eight chosen values from 12 (-1 after the last), four
// items from 44 as bag x 100 + slot or -1, the three amounts 60, 64 and 68 (-1 or not negative),
// and -1 from 72 to the end.
struct NpcFunRequest {
    int32_t npc = -1;
    int32_t function = -1;
    std::vector<int32_t> values;
    std::array<int32_t, 4> items{};
    std::array<int32_t, 3> amounts{};
};
std::optional<NpcFunRequest> ReadNpcFunRequest(const ByteReader& request, std::string* fault);

}  // namespace peer
