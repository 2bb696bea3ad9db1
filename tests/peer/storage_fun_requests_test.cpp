// The peer's strict readers of the warehouse's and the function dialog's requests.
#include "peer/storage_fun_requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peer/byte_writer.h"
#include "peer/item_messages.h"
#include "peer/object_messages.h"

namespace {

// The field at 6 has two readings. In a store (`into` 1) it is a bag, and 4 is refused; in a move
// inside a storage (`into` 0, bag slot -1) it is the target place, so 5 passes and 128 does not.
// Bytes 10, 11 and 17 belong to no parameter.
std::vector<uint8_t> Storage(int16_t slot, int16_t bag, int16_t bagSlot, int32_t money, uint8_t into,
                             uint16_t storage) {
    return peer::ByteWriter(peer::kMsgStorageItem, 20)
        .U16(4, static_cast<uint16_t>(slot))
        .U16(6, static_cast<uint16_t>(bag))
        .U16(8, static_cast<uint16_t>(bagSlot))
        .I32(12, money)
        .U8(16, into)
        .U16(18, storage)
        .Take();
}

// Fields that hold nothing carry -1, so the whole body is filled with it first and the named
// fields are written over it; the other order would wipe them. Values go in from offset 12, so {4,
// 9} lands at 12 and 16. A ninth value would land at 44 and overwrite the item.
std::vector<uint8_t> Function(const std::vector<int32_t>& values, int32_t item = -1, int32_t amount = -1) {
    peer::ByteWriter m(peer::kMsgNpcFun, 92);
    for (size_t at = 4; at < 92; at += 4) m.I32(at, -1);
    m.I32(4, 5001).I32(8, 1).I32(44, item).I32(68, amount);
    for (size_t i = 0; i < values.size(); ++i) m.I32(12 + 4 * i, values[i]);
    return m.Take();
}

TEST(StorageFunRequestsTest, StorageMovesAreItemsOrMoneyNeverBoth) {
    // Byte 17 lies between the direction at 16 and the storage number at 18; the message is
    // otherwise the accepted store of the first case.
    std::vector<uint8_t> reserved = Storage(2, 0, 0, 0, 1, 0);
    reserved[17] = 1;
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool read;
    } cases[] = {
        {"an item stored", Storage(2, 0, 0, 0, 1, 0), true},
        {"money saved", Storage(-1, -1, -1, 100, 1, 0), true},
        {"a take-out of the second", Storage(3, -1, -1, 0, 0, 1), true},
        {"a move inside the first", Storage(0, 5, -1, 0, 0, 0), true},
        {"money with a slot", Storage(2, -1, -1, 100, 1, 0), false},
        {"negative money", Storage(-1, -1, -1, -5, 0, 0), false},
        {"a store without a bag slot", Storage(2, -1, -1, 0, 1, 0), false},
        {"a fifth bag", Storage(2, 4, 0, 0, 1, 0), false},
        {"a move beyond the storage", Storage(0, 128, -1, 0, 0, 0), false},
        {"a third storage", Storage(2, -1, -1, 0, 0, 2), false},
        {"a reserved byte set", reserved, false},
        {"one byte short", peer::CutTo(Storage(2, 0, 0, 0, 1, 0), 19), false},
    };
    // Only acceptance is compared here; the fault text is printed to explain a mismatch, so its
    // wording is free to change.
    for (const auto& c : cases) {
        std::string fault;
        const peer::ByteReader reader(c.bytes);
        EXPECT_EQ(peer::ReadStorageRequest(reader, &fault).has_value(), c.read) << c.what << ": " << fault;
    }
}

TEST(StorageFunRequestsTest, FunctionChoicesReadInOrderWithItemsAndAmounts) {
    std::vector<uint8_t> unused = Function({4});
    // Offset 80 is the low byte of a field filled with -1, so clearing it leaves -256 there.
    unused[80] = 0;
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool read;
    } cases[] = {
        {"a first request", Function({4}), true},
        {"a value after an empty one", Function({4, -1, 9}), false},
        {"an item from no bag slot", Function({4, 9}, 424), false},
        {"a negative amount", Function({4, 9}, -1, -2), false},
        {"an unused field that is not -1", unused, false},
        {"one byte short", peer::CutTo(Function({4}), 91), false},
    };
    for (const auto& c : cases) {
        std::string fault;
        const peer::ByteReader reader(c.bytes);
        EXPECT_EQ(peer::ReadNpcFunRequest(reader, &fault).has_value(), c.read) << c.what << ": " << fault;
    }
    std::string fault;
    // The item written at 44 comes back as the first item and the amount written at 68 as the
    // third, which puts the first amount at 60.
    const std::vector<uint8_t> bytes = Function({4, 9}, 205, 150);
    const auto choice = peer::ReadNpcFunRequest(peer::ByteReader(bytes), &fault);
    ASSERT_TRUE(choice.has_value()) << fault;
    EXPECT_EQ(choice->npc, 5001);
    EXPECT_EQ(choice->values, (std::vector<int32_t>{4, 9}));
    EXPECT_EQ(choice->items[0], 205);
    EXPECT_EQ(choice->amounts[2], 150);
}

}  // namespace
