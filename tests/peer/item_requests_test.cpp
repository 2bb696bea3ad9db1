// The peer's strict readers of the bags' and the forge's requests: each laid out as the server
// reads it is taken with its values; a value out of range or a stray byte is refused, saying why.
#include "peer/item_requests.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/byte_writer.h"
#include "peer/item_messages.h"

namespace {

using Bytes = std::vector<uint8_t>;
using peer::ByteWriter;

using Reader = std::function<bool(const peer::ByteReader&, std::string*)>;

// The readers differ in what they return, so the wrapper gives them one signature to sit in a
// single table. The explicit cast is needed because a result such as a filled optional doesn't
// convert to bool by itself on return; the value read is dropped and just taken or refused
// remains.
template <class Read>
Reader Taking(Read read) {
    return [read](const peer::ByteReader& request, std::string* fault) {
        return static_cast<bool>(read(request, fault));
    };
}

// Works on its own copy, so a well laid message can be built in place and spoiled at one byte:
// With(Use(0, 0), 40, 1) is a good use but for byte 40. at() throws when the offset lies past the
// end rather than writing outside the message.
Bytes With(Bytes bytes, size_t offset, uint8_t value) {
    bytes.at(offset) = value;
    return bytes;
}

// Bytes 4 to 7 and 12 to 79 are left unset, and the refusal cases rely on the reader wanting them
// zero. The casts keep the bit pattern, so a slot of -1 travels as 0xFFFF and is read back as -1.
Bytes Use(int16_t bag, int16_t slot) {
    return ByteWriter(peer::kMsgUseOrEquipItem, 80)
        .U16(8, static_cast<uint16_t>(bag))
        .U16(10, static_cast<uint16_t>(slot))
        .Take();
}
// Two pairs of bag and slot, a at 8 and b at 12. A position with slot -1 is one of the equipment,
// as in Move(5, -1, 0, 2), which takes position 5 into slot 2 of bag 0.
Bytes Move(int16_t a, int16_t aSlot, int16_t b, int16_t bSlot) {
    return ByteWriter(peer::kMsgMoveItem, 80)
        .U16(8, static_cast<uint16_t>(a))
        .U16(10, static_cast<uint16_t>(aSlot))
        .U16(12, static_cast<uint16_t>(b))
        .U16(14, static_cast<uint16_t>(bSlot))
        .Take();
}
// The source is fixed at bag 0, slot 3, which the reading test expects back as source.slot. The
// fields fill the message to its last byte, 14 + 2 = 16, so there is no padding to spoil.
Bytes Break(int16_t operation, int16_t target, int16_t targetSlot, int16_t count) {
    return ByteWriter(peer::kMsgBreakItem, 16)
        .U16(4, static_cast<uint16_t>(operation))
        .U16(6, 0)
        .U16(8, 3)
        .U16(10, static_cast<uint16_t>(target))
        .U16(12, static_cast<uint16_t>(targetSlot))
        .U16(14, static_cast<uint16_t>(count))
        .Take();
}
// Bag 1, slot 23 and a count of 4 at offset 24 are fixed. The five appends run from -1 to 3, so a
// reader off by one entry would show at appends[4], which must be 3.
Bytes Sync(int32_t itemId, int32_t bind = 0) {
    ByteWriter m(peer::kMsgKitbagSync, 52);
    m.I32(4, 1).I32(8, 23).I32(12, itemId).I32(16, 2).I32(20, 3).I32(24, 4).I32(28, bind);
    for (size_t k = 0; k < 5; ++k) m.I32(32 + 4 * k, static_cast<int32_t>(k) - 1);
    return m.Take();
}
// Forge slot 88 is the form without an item: bytes 20 to 59 stay zero, and a stray byte there is
// refused. For other slots an item follows, with its units at offset 32 and -1 in the five last
// fields.
Bytes Put(int32_t forgeSlot, int32_t kind = 0) {
    ByteWriter m(peer::kMsgEquipForgePutItem, 60);
    m.I32(4, 0).I32(8, 2).I32(12, forgeSlot).I32(16, kind);
    if (forgeSlot != 88) {
        m.I32(20, 1001).I32(24, 1).I32(28, 1).I32(32, 1).I32(36, 1);
        for (size_t k = 0; k < 5; ++k) m.I32(40 + 4 * k, -1);
    }
    return m.Take();
}
Bytes Forge(int32_t kind) { return ByteWriter(peer::kMsgEquipForge, 40).I32(8, kind).Take(); }

TEST(ItemRequestsTest, WellLaidRequestsAreReadWithTheirValues) {
    std::string fault;
    const auto use = peer::ReadUseOrEquipItem(peer::ByteReader(Use(3, 23)), &fault);
    ASSERT_TRUE(use) << fault;
    EXPECT_EQ(use->bag, 3);
    EXPECT_EQ(use->slot, 23);

    // Three shapes of move are taken: equipment into a bag, bag to bag, and a bag slot to -1/-1,
    // which names no place.
    for (const Bytes& bytes : {Move(5, -1, 0, 2), Move(0, 2, 1, 4), Move(0, 2, -1, -1)})
        EXPECT_TRUE(peer::ReadMoveItem(peer::ByteReader(bytes), &fault)) << fault;
    const auto unequip = peer::ReadMoveItem(peer::ByteReader(Move(5, -1, 0, 2)), &fault);
    EXPECT_EQ(unequip->a.bag, 5);
    EXPECT_EQ(unequip->b.slot, 2);

    const auto split = peer::ReadBreakItem(peer::ByteReader(Break(2, 0, 4, 2)), &fault);
    ASSERT_TRUE(split) << fault;
    EXPECT_EQ(split->source.slot, 3);
    EXPECT_EQ(split->target.slot, 4);
    EXPECT_EQ(split->count, 2);
    // Operation 0 carries no target and no count yet, so -1 in all three fields is the well laid
    // form; a target slot of 4 in it is refused in the other test.
    EXPECT_TRUE(peer::ReadBreakItem(peer::ByteReader(Break(0, -1, -1, -1)), &fault)) << fault;

    const auto sync = peer::ReadKitbagSync(peer::ByteReader(Sync(1001, 1)), &fault);
    ASSERT_TRUE(sync) << fault;
    EXPECT_EQ(sync->slot, 23);
    EXPECT_EQ(sync->count, 4);
    EXPECT_EQ(sync->appends[4], 3);
    // A negative id is not refused as such: -4 is taken here while -3 is refused below, so the
    // reader can't be reduced to a check of the sign.
    EXPECT_EQ(peer::ReadKitbagSync(peer::ByteReader(Sync(-4)), &fault)->itemId, -4);

    const auto put = peer::ReadEquipForgePutItem(peer::ByteReader(Put(5, 1)), &fault);
    ASSERT_TRUE(put) << fault;
    EXPECT_EQ(put->forgeSlot, 5);
    EXPECT_EQ(put->kind, 1);
    EXPECT_EQ(put->itemId, 1001);
    EXPECT_EQ(peer::ReadEquipForgePutItem(peer::ByteReader(Put(88)), &fault)->forgeSlot, 88);
    EXPECT_EQ(peer::ReadEquipForge(peer::ByteReader(Forge(2)), &fault), 2);
    EXPECT_TRUE(peer::ReadEquipForgeCancel(peer::ByteReader(ByteWriter(peer::kMsgEquipForgeCancel, 4).Take()),
                                           &fault));
}

TEST(ItemRequestsTest, ABreachOfTheLayoutIsRefusedWithItsReason) {
    // The fault is a part of the expected reason, not the whole text, so the wording around it may
    // change without breaking the case.
    struct Case {
        const char* name;
        Reader read;
        Bytes bytes;
        const char* fault;
    };
    // Each message but the last is a good one with a single departure, so that no earlier check
    // can refuse it for another reason. With(Sync(1001), 4, 4), for example, turns the low byte of
    // bag 1 into 4 and leaves slot 23, hence "4/23".
    const Case cases[] = {
        {"a use outside the bags", Taking(peer::ReadUseOrEquipItem), Use(4, 0), "outside the bags"},
        {"a use of a negative slot", Taking(peer::ReadUseOrEquipItem), Use(0, -1), "outside the bags"},
        {"a byte after the use", Taking(peer::ReadUseOrEquipItem), With(Use(0, 0), 40, 1), "bytes 12 to 79"},
        {"a byte before the use", Taking(peer::ReadUseOrEquipItem), With(Use(0, 0), 5, 1), "bytes 4 to 7"},
        {"a move of equipment to equipment", Taking(peer::ReadMoveItem), Move(5, -1, 6, -1), "make no move"},
        {"a move to position 15", Taking(peer::ReadMoveItem), Move(15, -1, 0, 0), "make no move"},
        {"a byte after the move", Taking(peer::ReadMoveItem), With(Move(0, 0, 0, 1), 79, 1),
         "bytes 16 to 79"},
        {"operation 3", Taking(peer::ReadBreakItem), Break(3, 0, 4, 2), "operation 3"},
        {"an opened split with a target", Taking(peer::ReadBreakItem), Break(0, 0, 4, -1), "names a target"},
        {"a split of nothing", Taking(peer::ReadBreakItem), Break(2, 0, 4, 0), "a split to"},
        {"a sync of bag 4", Taking(peer::ReadKitbagSync), With(Sync(1001), 4, 4), "bag slot 4/23"},
        {"a sync of id -3", Taking(peer::ReadKitbagSync), Sync(-3), "item id -3"},
        {"a sync bound twice", Taking(peer::ReadKitbagSync), Sync(1001, 2), "bind flag 2"},
        {"a put into slot 6", Taking(peer::ReadEquipForgePutItem), Put(6), "forge slot 6"},
        {"a put of kind 3", Taking(peer::ReadEquipForgePutItem), Put(0, 3), "forge kind 3"},
        {"a count form with an item", Taking(peer::ReadEquipForgePutItem), With(Put(88), 20, 1),
         "bytes 20 to 59"},
        {"a put of no units", Taking(peer::ReadEquipForgePutItem), With(Put(0), 32, 0), "x0"},
        {"a forge of kind 3", Taking(peer::ReadEquipForge), Forge(3), "forge kind 3"},
        {"a byte after the kind", Taking(peer::ReadEquipForge), With(Forge(0), 39, 1), "bytes 12 to 39"},
        {"a cancel with a payload", Taking(peer::ReadEquipForgeCancel),
         ByteWriter(peer::kMsgEquipForgeCancel, 8).Take(), "8 bytes"},
        {"another type", Taking(peer::ReadEquipForge), Put(0), "type"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a reason left by the case before can't satisfy the
        // search.
        std::string fault;
        EXPECT_FALSE(c.read(peer::ByteReader(c.bytes), &fault)) << c.name;
        // The refusal alone proves little: a reader that turned everything away would pass. The
        // reason shows that the intended check fired.
        EXPECT_NE(fault.find(c.fault), std::string::npos) << c.name << ": " << fault;
    }
}

}  // namespace
