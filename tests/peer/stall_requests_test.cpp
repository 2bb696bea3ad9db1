/*
 * Checks the readers of the stall requests and the answer to a purchase. Small builders lay out
 * well-formed messages, and the tests spoil one value at a time, expecting a refusal whose reason
 * contains a given fragment. Openings, closings, offers and removals are only read. A purchase
 * takes two steps: it is read for its layout first, then matched against the Trader's goods, so a
 * well-laid request can still go unanswered.
 */
#include "peer/stall_requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peer/byte_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The title is written as two-byte units from offset 10 and the owner starts at 74, which gives
// room for 32 units. With 31 the last unit, at 72, stays zero and ends the title; with 32 nothing
// ends it.
Bytes Opening(const std::u16string& title, const std::string& owner) {
    peer::ByteWriter request(peer::kMsgStall, 108);
    request.I32(4, 100).U8(8, 1).Text(74, 32, owner);
    for (size_t i = 0; i < title.size(); ++i) request.U16(10 + 2 * i, title[i]);
    return request.Take();
}

// A price goes in either money or bijou, the other being 0. The two -1 fields at 32 and 36 are
// part of the layout, and bytes 28 to 31 are left zero.
Bytes AddItem(int32_t slot, int32_t bag, int32_t bagSlot, int32_t money, int32_t bijou) {
    peer::ByteWriter request(peer::kMsgStallAddItem, 40);
    request.I32(4, slot).I32(12, bag).I32(16, bagSlot).I32(20, money).I32(24, bijou).I32(32, -1).I32(36, -1);
    return request.Take();
}

// Only the seller, the key and the slot vary; the other fields hold values the reader takes. Bytes
// 76 to 79, between the second name and the key, stay zero.
Bytes Purchase(int32_t seller, int32_t key, int32_t slot) {
    peer::ByteWriter request(peer::kMsgStallBuyItem, 96);
    request.I32(4, seller)
        .I32(8, 100)
        .Text(12, 32, "Trader")
        .Text(44, 32, "Hero")
        .I32(80, key)
        .I32(84, 1)
        .I32(92, slot);
    return request.Take();
}

// The offset is not checked here, so it must lie inside the message.
Bytes With(Bytes bytes, size_t offset, uint8_t value) {
    bytes[offset] = value;
    return bytes;
}

TEST(StallRequestsTest, AnOpeningCarriesItsTitleAndOwnerAndAClosingNothing) {
    std::string fault;
    const Bytes opening = Opening(u"Bargains", "Hero");
    const auto read = peer::ReadStallState(peer::ByteReader(opening), &fault);
    ASSERT_TRUE(read) << fault;
    EXPECT_EQ(read->open, 1);
    EXPECT_EQ(read->title, "Bargains");
    EXPECT_EQ(read->ownerName, "Hero");

    // With the flag at 8 left zero this is a closing, and its title and owner must be empty too:
    // the third case below is refused for one letter at 80.
    peer::ByteWriter closing(peer::kMsgStall, 108);
    closing.I32(4, 100);
    const Bytes closed = closing.Take();
    ASSERT_TRUE(peer::ReadStallState(peer::ByteReader(closed), &fault)) << fault;

    const struct {
        const char* what;
        Bytes bytes;
        const char* fault;
    } bad[] = {
        {"flag 2", With(opening, 8, 2), "flag 2"},
        {"32 units", Opening(std::u16string(32, u'a'), "Hero"), "title has no terminator"},
        {"a closing with a name", With(closed, 80, 'x'), "bytes 10 to 105"},
        {"reserved", With(opening, 107, 1), "reserved"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        // The string is shared with the reads above, so it is emptied to keep an earlier reason
        // from matching.
        fault.clear();
        EXPECT_FALSE(peer::ReadStallState(peer::ByteReader(c.bytes), &fault));
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
}

TEST(StallRequestsTest, AnOfferNeedsItsPlacesAndOnePrice) {
    std::string fault;
    const auto offer = peer::ReadStallAddItem(peer::ByteReader(AddItem(2, 1, 3, 0, 7)), &fault);
    ASSERT_TRUE(offer) << fault;
    EXPECT_EQ(offer->slot, 2);
    EXPECT_EQ(offer->bag, 1);
    EXPECT_EQ(offer->bagSlot, 3);
    EXPECT_EQ(offer->bijou, 7);
    // Each row breaks one rule and keeps the rest valid. Slot 6, bag 4 and bag slot 24 are refused
    // as places; neither price, both prices or a negative one is not one price. Zeroing byte 32
    // turns the -1 there into -256.
    const struct {
        Bytes bytes;
        const char* fault;
    } bad[] = {
        {AddItem(6, 0, 0, 5, 0), "slot 6"},
        {AddItem(0, 4, 0, 5, 0), "bag 4"},
        {AddItem(0, 0, 24, 5, 0), "bag slot 24"},
        {AddItem(0, 0, 0, 0, 0), "not one price"},
        {AddItem(0, 0, 0, 5, 5), "not one price"},
        {AddItem(0, 0, 0, -5, 0), "not one price"},
        {With(AddItem(0, 0, 0, 5, 0), 32, 0), "-1 -1"},
        {With(AddItem(0, 0, 0, 5, 0), 28, 1), "bytes 28 to 31"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.fault);
        fault.clear();
        EXPECT_FALSE(peer::ReadStallAddItem(peer::ByteReader(c.bytes), &fault));
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
    peer::ByteWriter removal(peer::kMsgStallDelItem, 12);
    removal.I32(4, 5);
    // The reader gives an optional, so a refusal would compare unequal to 5.
    EXPECT_EQ(peer::ReadStallDelItem(peer::ByteReader(removal.Take()), &fault), 5);
}

TEST(StallRequestsTest, OnlyAnOfferTheTraderSellsUnderItsKeyIsBought) {
    // The Trader's goods: the scroll at slot 0 and the sword priced in Bijou at slot 1.
    const auto goods = peer::TraderStallGoods();
    // The cases below take the keys of the first two goods, so the test must stop here if there
    // are fewer.
    ASSERT_GE(goods.size(), 2u);
    const struct {
        const char* what;
        int32_t seller, key, slot;
        bool answered;
    } cases[] = {
        {"the bijou slot", 300, goods[1].serial[0], 1, true},
        {"the money slot", 300, goods[0].serial[0], 0, true},
        {"another key", 300, goods[1].serial[0] + 1, 1, false},
        {"an empty slot", 300, goods[1].serial[0], 4, false},
        {"another seller", 301, goods[1].serial[0], 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string fault;
        const Bytes request = Purchase(c.seller, c.key, c.slot);
        const auto purchase = peer::ReadStallBuyItem(peer::ByteReader(request), &fault);
        ASSERT_TRUE(purchase) << fault;
        const auto answer = peer::AnswerStallPurchase(*purchase, goods, &fault);
        // All five requests are well laid and pass the reader; whether they are answered depends
        // on seller, key and slot together. The key of slot 1 does not buy at slot 4, nor from
        // seller 301.
        ASSERT_EQ(answer.has_value(), c.answered) << fault;
        if (answer) {
            peer::ByteReader m(*answer);
            EXPECT_EQ(m.Size(), 96u);
            // The answer carries the seller, key and slot at the same offsets as the request.
            EXPECT_EQ(m.I32(4), 300);
            EXPECT_EQ(m.I32(8), 100);
            EXPECT_EQ(m.I32(80), c.key);
            EXPECT_EQ(m.I32(92), c.slot);
        }
    }
    std::string fault;
    // Byte 76 lies in the gap before the key, and 43 is the last byte of the first name's field,
    // long after "Trader" has ended.
    EXPECT_FALSE(peer::ReadStallBuyItem(peer::ByteReader(With(Purchase(300, 1, 1), 76, 1)), &fault));
    EXPECT_FALSE(peer::ReadStallBuyItem(peer::ByteReader(With(Purchase(300, 1, 1), 43, 'x')), &fault));
}

}  // namespace
