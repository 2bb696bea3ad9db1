#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "peer/byte_reader.h"

// The client's requests at an NPC's shop and talk, read strictly: a request that breaks its
// layout is refused with the reason in `fault`.
namespace peer {

inline constexpr uint16_t kMsgIdentifyDesigRequest = 10162;

// MSG_NPC_SELL, 24 bytes: NPC 4, page 8, index 12, count 16, item id 20.
struct NpcPurchase {
    int32_t npc = 0;
    int32_t page = 0;
    int32_t index = 0;
    int32_t count = 0;
    int32_t itemId = 0;
};
std::optional<NpcPurchase> ReadNpcPurchase(const ByteReader& request, std::string* fault);

// MSG_SELL, 8 bytes: the bag (0 to 3) at 4 and the slot (0 to 23) at 6.
struct BagSale {
    int16_t bag = 0;
    int16_t slot = 0;
};
std::optional<BagSale> ReadBagSale(const ByteReader& request, std::string* fault);

// _MSG_IDENTIFY_DESIG, 8 bytes, the four after the header zero. False with the reason otherwise.
bool ReadIdentifyDesig(const ByteReader& request, std::string* fault);

}  // namespace peer
