/*
 * Builds the item mall's and guild mall's messages at fixed byte offsets, and reads the client's
 * mall and prize dial requests back from theirs. Both malls' goods go through MallPage, and
 * GoodsOfPage takes such a page apart again, so a purchase can be checked against the bytes that
 * were sent. The readers check the type, the real length and the size field before they look at a
 * value, and on a bad request they fill the fault text and give nothing back.
 */
#include "peer/mall_dial_messages.h"

#include "peer/byte_writer.h"
#include "peer/message_ids.h"

namespace peer {

namespace {

// Good i of a page starts at 8 + 56 * i, so a page of two goods is 120 bytes long.
constexpr size_t kMallGoods = 8;
constexpr size_t kMallGoodSize = 56;
constexpr int32_t kPotion = 4001;
constexpr int32_t kSword = 1001;
constexpr int32_t kStone = 5001;

struct MallGood {
    int32_t itemId;
    uint8_t count;
    int32_t bijou;
    int32_t discount;
    uint8_t isNew;
    uint8_t isHot;
};

// The count field is written as given and not taken from the list, so each caller must keep it
// equal to the number of goods.
std::vector<uint8_t> MallPage(uint8_t category, uint8_t categories, const std::vector<MallGood>& goods,
                              uint8_t countField, uint16_t type = kMsgMallItemData) {
    ByteWriter m(type, kMallGoods + goods.size() * kMallGoodSize);
    m.U8(4, category).U8(5, categories).U8(6, countField);
    for (size_t i = 0; i < goods.size(); ++i) {
        const size_t at = kMallGoods + i * kMallGoodSize;
        const MallGood& good = goods[i];
        m.I32(at, good.itemId);
        // These five values fill offsets 4 to 23 of the good, right up to the bytes that start at
        // 24.
        for (size_t a = 0; a < 5; ++a) m.I32(at + 4 + 4 * a, -1);
        // GoodsOfPage reads the count back from offset 27, so the two must change together.
        m.U8(at + 24, 1).U8(at + 25, 1).U8(at + 27, good.count).U8(at + 28, category);
        m.U8(at + 29, 3).I32(at + 32, good.bijou).U8(at + 44, 1);
        m.I32(at + 48, good.discount).U8(at + 52, good.isNew).U8(at + 53, good.isHot);
    }
    return m.Take();
}

}  // namespace

// Each page stands in the list at the place of its category, because MallScenario::OnSell uses the
// purchase's page number as an index into it.
std::vector<std::vector<uint8_t>> MallCatalogue() {
    return {MallPage(0, 3, {{kPotion, 5, 15, 85, 1, 0}, {kSword, 1, 100, 85, 0, 1}}, 2),
            MallPage(1, 3, {{kStone, 10, 50, 80, 0, 0}}, 1), MallPage(2, 3, {{kSword, 1, 70, 100, 1, 1}}, 1)};
}

// The count fields still match the goods here; what is odd is the number of goods, the categories
// and their order. The first page is 8 + 17 * 56 = 960 bytes long.
std::vector<std::vector<uint8_t>> HostileMallPages() {
    const MallGood potion{kPotion, 1, 10, 100, 0, 0};
    return {MallPage(0, 1, std::vector<MallGood>(17, potion), 17), MallPage(7, 8, {potion}, 1),
            MallPage(1, 2, {potion}, 1), MallPage(0, 2, {potion}, 1)};
}

std::vector<uint8_t> MallSellAnswer(int32_t page, int32_t index, int32_t count) {
    return ByteWriter(kMsgMallSell, 20).I32(4, page).I32(8, index).I32(12, count).Take();
}

std::vector<uint8_t> AssociationGoods() {
    return MallPage(0, 1,
                    {{kPotion, 5, 12, 90, 1, 0},
                     {kSword, 1, 80, 100, 0, 1},
                     {kStone, 10, 40, 90, 0, 0},
                     {kPotion, 1, 3, 100, 0, 0},
                     {kStone, 1, 5, 100, 1, 1}},
                    5, kMsgAssociationItemData);
}

std::vector<AssociationDiscountTriple> AssociationDiscountTriples() { return {{1, 90, 5}, {2, 80, 10}}; }

// The count travels in one byte, so the list must stay at 255 triples or fewer. Two triples make 8
// + 2 * 12 = 32 bytes.
std::vector<uint8_t> AssociationDiscounts(const std::vector<AssociationDiscountTriple>& triples) {
    constexpr size_t kTriples = 8, kTripleSize = 12;
    ByteWriter m(kMsgAssociationDiscount, kTriples + triples.size() * kTripleSize);
    m.U8(4, static_cast<uint8_t>(triples.size()));
    for (size_t i = 0; i < triples.size(); ++i) {
        const size_t at = kTriples + i * kTripleSize;
        m.U8(at, triples[i].key).I32(at + 4, triples[i].first).I32(at + 8, triples[i].second);
    }
    return m.Take();
}

std::vector<uint8_t> AssociationSellAnswer(int32_t index, int32_t count) {
    return ByteWriter(kMsgAssociationSell, 20).I32(8, index).I32(12, count).Take();
}

// Goes by the length of the page and not by its count field: a page too short for one whole good
// gives an empty list, and a partial good at the end is left out.
std::vector<MallGoodOffered> GoodsOfPage(const std::vector<uint8_t>& page) {
    const ByteReader reader(page);
    std::vector<MallGoodOffered> goods;
    for (size_t at = kMallGoods; at + kMallGoodSize <= page.size(); at += kMallGoodSize)
        goods.push_back({reader.I32(at), reader.U8(at + 27)});
    return goods;
}

bool ReadCatalogueRequest(const ByteReader& request, uint16_t type, std::string* fault) {
    if (request.Type() != type || request.Size() != 8 || request.SizeField() != 8 || request.I32(4) != 0) {
        *fault = "a catalogue request must be 8 bytes with size 8 and 0 at 4";
        return false;
    }
    return true;
}

// The index has no upper limit here; MallScenario::OnGuildSell refuses one that lies past the
// guild's goods.
std::optional<MallSellRequest> ReadAssociationSell(const ByteReader& request, std::string* fault) {
    if (request.Type() != kMsgAssociationSell || request.Size() != 20 || request.SizeField() != 20) {
        *fault = "MSG_ASSOCIATION_SELL must be 20 bytes with size 20";
        return std::nullopt;
    }
    MallSellRequest sell{request.I32(4), request.I32(8), request.I32(12), request.I32(16)};
    if (sell.page != 0 || sell.index < 0 || sell.count < 1) {
        *fault = "MSG_ASSOCIATION_SELL names no guild good";
        return std::nullopt;
    }
    return sell;
}

// The limits are wider than the catalogue: page 6 or index 19 passes here, and in the normal play
// is refused later because no good lies there.
std::optional<MallSellRequest> ReadMallSell(const ByteReader& request, std::string* fault) {
    if (request.Type() != kMsgMallSell || request.Size() != 20 || request.SizeField() != 20) {
        *fault = "MSG_MALL_SELL must be 20 bytes with size 20";
        return std::nullopt;
    }
    MallSellRequest sell{request.I32(4), request.I32(8), request.I32(12), request.I32(16)};
    if (sell.page < 0 || sell.page > 6 || sell.index < 0 || sell.index > 19 || sell.count < 1) {
        *fault = "MSG_MALL_SELL names no good of the mall";
        return std::nullopt;
    }
    return sell;
}

std::optional<GoldBoxRequest> ReadGoldBox(const ByteReader& request, std::string* fault) {
    if (request.Type() != kMsgGoldBox || request.Size() != 16 || request.SizeField() != 16) {
        *fault = "MSG_GOLD_BOX must be 16 bytes with size 16";
        return std::nullopt;
    }
    // These are the gaps around the operation at 4, the box's item id at 8 to 11 and the slot at
    // 12. The first one that isn't zero is named in the fault.
    for (size_t offset : {5, 6, 7, 13, 14, 15})
        if (request.U8(offset) != 0) {
            *fault = "MSG_GOLD_BOX has a stray byte at " + std::to_string(offset);
            return std::nullopt;
        }
    GoldBoxRequest box{request.U8(4), request.I32(8), request.U8(12)};
    const uint8_t op = box.operation;
    if (op != 0 && op != 1 && op != 2 && op != 6 && op != 7) {
        *fault = "MSG_GOLD_BOX operation " + std::to_string(op);
        return std::nullopt;
    }
    if (box.boxSlot >= 96) {
        *fault = "MSG_GOLD_BOX box slot " + std::to_string(box.boxSlot);
        return std::nullopt;
    }
    return box;
}

}  // namespace peer
