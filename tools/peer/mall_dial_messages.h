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

// The guild mall's goods: one list of five goods (category 0 of 1) with discounts 90 and 100.
std::vector<uint8_t> AssociationGoods();
// The guild discounts: MSG_ASSOCIATIONDISCOUNT, the count at 4 and 12-byte triples from 8 (the
// key, then two values at 4 and 8).
struct AssociationDiscountTriple {
    uint8_t key = 0;
    int32_t first = 0;
    int32_t second = 0;
};
std::vector<AssociationDiscountTriple> AssociationDiscountTriples();
std::vector<uint8_t> AssociationDiscounts(const std::vector<AssociationDiscountTriple>& triples);
// A guild good granted: its index, `count` of it.
std::vector<uint8_t> AssociationSellAnswer(int32_t index, int32_t count);

// One good of a page as the pages above carry it.
struct MallGoodOffered {
    int32_t itemId = 0;
    uint8_t count = 0;
};
// The goods of a page built above (a MSG_MALL_ITEMDATA or MSG_ASSOCIATION_ITEMDATA).
std::vector<MallGoodOffered> GoodsOfPage(const std::vector<uint8_t>& page);

// A good bought, as the client asks for it (20 bytes, size 20).
struct MallSellRequest {
    int32_t page = 0;
    int32_t index = 0;
    int32_t count = 0;
    int32_t itemId = 0;
};
std::optional<MallSellRequest> ReadMallSell(const ByteReader& request, std::string* fault);
// A guild good bought (20 bytes, size 20): 0 at 4, the index at 8 (0 or more), the count at 12
// (1 or more), the item id at 16; `page` is 0.
std::optional<MallSellRequest> ReadAssociationSell(const ByteReader& request, std::string* fault);
// The catalogue asked for: MSG_MALL_ITEMDATA or MSG_ASSOCIATION_ITEMDATA, 8 bytes, 0 at 4.
bool ReadCatalogueRequest(const ByteReader& request, uint16_t type, std::string* fault);

// One step of the dial as the client asks for it: the operation (0, 1, 2, 6 or 7), the box's
// item id and its bag slot (0 to 95); the reserved bytes zero.
struct GoldBoxRequest {
    uint8_t operation = 0;
    int32_t boxItemId = 0;
    uint8_t boxSlot = 0;
};
std::optional<GoldBoxRequest> ReadGoldBox(const ByteReader& request, std::string* fault);

}  // namespace peer
