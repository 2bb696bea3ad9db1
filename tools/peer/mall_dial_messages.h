#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "peer/byte_reader.h"

namespace peer {

// What the server sends and reads for the item mall, and how it reads the prize dial's requests
// (its answers are among the item messages).

// The mall's catalogue: three categories, one message each, with discounts 85, 80 and 100 and
// the NEW and HOT tags.
std::vector<std::vector<uint8_t>> MallCatalogue();
// Pages a broken server might send: 17 goods, category 7, and category 1 before category 0.
std::vector<std::vector<uint8_t>> HostileMallPages();
// A purchase granted: the good of the page's index, `count` of it.
std::vector<uint8_t> MallSellAnswer(int32_t page, int32_t index, int32_t count);

// A good bought, as the client asks for it (20 bytes, size 20).
struct MallSellRequest {
    int32_t page = 0;
    int32_t index = 0;
    int32_t count = 0;
    int32_t itemId = 0;
};
std::optional<MallSellRequest> ReadMallSell(const ByteReader& request, std::string* fault);

// One step of the dial as the client asks for it: the operation (0, 1, 2, 6 or 7), the box's
// item id and its bag slot (0 to 95); the reserved bytes zero.
struct GoldBoxRequest {
    uint8_t operation = 0;
    int32_t boxItemId = 0;
    uint8_t boxSlot = 0;
};
std::optional<GoldBoxRequest> ReadGoldBox(const ByteReader& request, std::string* fault);

}  // namespace peer
