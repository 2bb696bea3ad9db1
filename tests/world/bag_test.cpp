/*
 * Drives Bag through adding, moving, splitting and refusal, and checks the result in its open
 * slots array. A test writes stacks straight into the slots, calls one operation, and reads the
 * slots back as (id, count) pairs, so the set-up does not lean on the operations under test. Lock
 * states and bind flags are outside those pairs and are checked on the slot itself. The records
 * point at the item kinds held by the fixture, which must outlive their use.
 */
#include "world/bag.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/item_base.h"

namespace {

// Item kinds of the tests' own: a stack of 20, a stack of 99 and one that never stacks.
struct Kinds {
    ItemBase arrows;
    ItemBase potions;
    ItemBase sword;
    ItemBase unlimited;  // a table's Overlap of 0
    Kinds() {
        arrows.id = 10;
        arrows.overlap = 20;
        potions.id = 11;
        potions.overlap = 99;
        sword.id = 12;
        sword.overlap = 1;
        unlimited.id = 13;
        unlimited.overlap = 0;
    }
};

// Keeps the address of `base`, not a copy, so the kind passed must live as long as the record; a
// temporary would leave it dangling.
ItemRecord Stack(const ItemBase& base, int32_t count, uint8_t bind = 0, int32_t state = ITEM_FREE) {
    ItemRecord record;
    record.base = &base;
    record.count = count;
    record.bind = bind;
    record.state = state;
    return record;
}

// What each slot holds as (item id, count); empty slots as (0, 0).
std::vector<std::pair<int32_t, int32_t>> Contents(const Bag& bag, int slots) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int i = 0; i < slots; ++i) {
        // No bound is checked here, so `slots` must not exceed the bag's own number of slots.
        const ItemRecord& r = bag.slots[i];
        // A null base is what marks a slot empty: a count left behind in such a slot still reads
        // as (0, 0).
        out.emplace_back(r.base ? r.base->id : 0, r.base ? r.count : 0);
    }
    return out;
}

class BagTest : public testing::Test {
protected:
    void SetUp() override {
        // A bag refuses everything until it is enabled, so without this every success expected
        // below would fail.
        bag.enabled = 1;
        other.enabled = 1;
    }
    // Every slot but the first `free` ones (from the end) holds a sword.
    void FillWithSwords(Bag& b, int free) {
        // Swords go in from slot 0 upwards, so the last `free` slots stay as they were; with 0 the
        // bag is full.
        for (int i = 0; i < Bag::kSlots - free; ++i) b.slots[i] = Stack(kinds.sword, 1);
    }
    Kinds kinds;
    Bag bag;
    Bag other;
};

using Slots = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(BagTest, AddingStacksOntoFreeStacksOfTheSameBindingThenFillsEmptySlots) {
    // 30 arrows onto a free stack of 15 with empty slots: 20, then 20 and 5 in empty slots.
    bag.slots[1] = Stack(kinds.arrows, 15);
    // The free stack sits in slot 1 to show that topping up comes before filling: 5 arrows bring
    // slot 1 to 20, then 20 go to slot 0 and the last 5 to slot 2.
    ItemRecord arrows = Stack(kinds.arrows, 30);
    EXPECT_TRUE(bag.AddItem(arrows));
    EXPECT_EQ(Contents(bag, 4), (Slots{{10, 20}, {10, 20}, {10, 5}, {0, 0}}));

    // A locked stack and a differently bound one are not topped up, but their room counts.
    Bag locked;
    locked.enabled = 1;
    // The locked stack has room for 5 and the bound one for 8. Only the first counts for an
    // unbound item, yet AddItem passes both by and opens slot 2.
    locked.slots[0] = Stack(kinds.arrows, 15, 0, ITEM_IN_TRADE);
    locked.slots[1] = Stack(kinds.arrows, 12, 1);
    ItemRecord five = Stack(kinds.arrows, 5);
    EXPECT_EQ(locked.GetStackRoom(five), 5 + 0) << "only the same bind flag's room";
    EXPECT_TRUE(locked.AddItem(five));
    EXPECT_EQ(Contents(locked, 3), (Slots{{10, 15}, {10, 12}, {10, 5}}));
    // The new stack of 5 has room for 15 and the locked one still counts its 5, so the room
    // reported can exceed what AddItem can top up.
    EXPECT_EQ(locked.GetStackRoom(five), 5 + 15) << "locked stacks count their room";
}

TEST_F(BagTest, AddingBeyondTheRoomKeepsWhatFitAndLeavesTheRestOnTheItem) {
    FillWithSwords(bag, 0);
    bag.slots[5] = Stack(kinds.arrows, 15);
    ItemRecord arrows = Stack(kinds.arrows, 30);
    // A false result does not mean an untouched bag: 5 of the 30 went into slot 5 before the room
    // ran out.
    EXPECT_FALSE(bag.AddItem(arrows));
    EXPECT_EQ(bag.slots[5].count, 20);
    EXPECT_EQ(arrows.count, 25) << "what the next bag is offered";

    // An item that never stacks takes the first empty slot whole, or nothing.
    ItemRecord sword = Stack(kinds.sword, 1);
    // The bag is still full from above. The refusal leaves the record whole, so the same sword can
    // be offered to the other bag next.
    EXPECT_FALSE(bag.AddItem(sword));
    other.slots[0] = Stack(kinds.sword, 1);
    EXPECT_TRUE(other.AddItem(sword));
    EXPECT_EQ(Contents(other, 3), (Slots{{12, 1}, {12, 1}, {0, 0}}));

    // A table's stack limit of 0 counts as 1: one slot takes the item, not every empty one.
    Bag fresh;
    fresh.enabled = 1;
    // A count of 3 over a limit of 1 is not divided: the whole record lands in one slot.
    ItemRecord odd = Stack(kinds.unlimited, 3);
    EXPECT_TRUE(fresh.AddItem(odd));
    EXPECT_EQ(Contents(fresh, 3), (Slots{{13, 3}, {0, 0}, {0, 0}}));
}

TEST_F(BagTest, ABagNotOwnedRefusesEverything) {
    // Left without `enabled`, unlike the fixture's bags. Its stack is written directly into the
    // slot, so there is something for each call to refuse.
    Bag closed;
    closed.slots[0] = Stack(kinds.arrows, 5);
    ItemRecord arrows = Stack(kinds.arrows, 5);
    EXPECT_EQ(closed.GetSlot(0), nullptr);
    EXPECT_FALSE(closed.PutItem(1, &arrows));
    EXPECT_FALSE(closed.ClearSlot(0));
    EXPECT_FALSE(closed.AddItem(arrows));
    EXPECT_EQ(closed.GetStackRoom(arrows), 0);
    EXPECT_FALSE(closed.MoveItem(0, &bag, 0));
    EXPECT_FALSE(bag.MoveItem(0, &closed, 1)) << "nor is it a target";
    EXPECT_FALSE(closed.SplitItem(0, &bag, 0, 1));
    EXPECT_EQ(closed.slots[0].count, 5);
    // This bag is enabled, so here it is the index that causes the refusal, on either side of the
    // valid range.
    for (int32_t slot : {-1, 24}) {
        EXPECT_EQ(bag.GetSlot(slot), nullptr) << slot;
        EXPECT_FALSE(bag.ClearSlot(slot)) << slot;
        EXPECT_FALSE(bag.PutItem(slot, &arrows)) << slot;
    }
}

TEST_F(BagTest, MovesMergeStacksUpToTheLimitAndExchangeEverythingElse) {
    struct Case {
        const char* what;
        ItemRecord source, target;
        Slots after;  // source slot, target slot
    };
    // In the first case the target has room for 10, so 10 of the 15 move and 5 stay behind. In the
    // second all 5 fit and the source slot empties.
    const Case cases[] = {
        {"15 onto 10 of 20",
         Stack(kinds.arrows, 15, 0, ITEM_MOVE_WAITING),
         Stack(kinds.arrows, 10, 0, ITEM_MOVE_WAITING),
         {{10, 5}, {10, 20}}},
        {"5 onto 10 of 20", Stack(kinds.arrows, 5), Stack(kinds.arrows, 10), {{0, 0}, {10, 15}}},
        {"other bind flags exchange",
         Stack(kinds.arrows, 5, 1),
         Stack(kinds.arrows, 10, 0),
         {{10, 10}, {10, 5}}},
        {"items that never stack exchange",
         Stack(kinds.sword, 1, 1),
         Stack(kinds.sword, 1, 0),
         {{12, 1}, {12, 1}}},
        {"onto an empty slot", Stack(kinds.potions, 7), ItemRecord{}, {{0, 0}, {11, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both slots are overwritten for every case, so no case depends on what the one before it
        // left. Their indices differ, which would show up a mix-up of source and target slot.
        bag.slots[2] = c.source;
        other.slots[3] = c.target;
        ASSERT_TRUE(bag.MoveItem(2, &other, 3));
        EXPECT_EQ((Slots{Contents(bag, 3)[2], Contents(other, 4)[3]}), c.after);
        EXPECT_EQ(bag.slots[2].state, ITEM_FREE) << "the move's lock is released";
        EXPECT_EQ(other.slots[3].state, ITEM_FREE);
    }
    // The exchanged bind flags went with their stacks.
    bag.slots[0] = Stack(kinds.sword, 1, 1);
    // The trade state travels with its sword into slot 0, just as the bind flags change places.
    bag.slots[1] = Stack(kinds.sword, 1, 0, ITEM_IN_TRADE);
    ASSERT_TRUE(bag.MoveItem(0, &bag, 1));
    EXPECT_EQ(bag.slots[0].bind, 0);
    EXPECT_EQ(bag.slots[0].state, ITEM_IN_TRADE) << "only a move's lock is the move's to release";
    EXPECT_EQ(bag.slots[1].bind, 1);
    // Slot 1 holds a sword, so this refusal comes from the target being the source, not from an
    // empty slot.
    EXPECT_FALSE(bag.MoveItem(1, &bag, 1)) << "a slot onto itself";
    EXPECT_FALSE(bag.MoveItem(1, nullptr, 0));
    EXPECT_FALSE(bag.MoveItem(-1, &other, 0));
    EXPECT_FALSE(bag.MoveItem(1, &other, 24));
}

TEST_F(BagTest, SplitsTakeOneToOneLessThanTheStackIntoAnEmptySlot) {
    struct Case {
        const char* what;
        int32_t stack, count;
        bool targetTaken;
        int32_t targetSlot;
        bool result;
    };
    // A count must lie between 1 and one less than the stack: 98 of 99 leaves 1 behind, while 10
    // of 10 would leave none and is refused.
    const Case cases[] = {
        {"98 of 99", 99, 98, false, 5, true},
        {"99 is beyond the split window", 99, 99, false, 5, false},
        {"nothing", 10, 0, false, 5, false},
        {"a negative count", 10, -3, false, 5, false},
        {"the whole stack", 10, 10, false, 5, false},
        {"more than the stack", 10, 11, false, 5, false},
        {"onto another item", 10, 4, true, 5, false},
        {"a negative target slot", 10, 4, false, -1, false},
        {"onto itself", 10, 4, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bag source;
        Bag target;
        source.enabled = 1;
        target.enabled = 1;
        // Bound and locked on purpose, to show that a split copies the bind flag and that only a
        // successful one releases the lock.
        source.slots[0] = Stack(kinds.potions, c.stack, 1, ITEM_MOVE_WAITING);
        // The sword always goes to slot 5, so a case with `targetTaken` has to aim at slot 5 as
        // well.
        if (c.targetTaken) target.slots[5] = Stack(kinds.sword, 1);
        // Target slot 0 stands for the source bag itself, which makes the split aim at its own
        // slot. A case for slot 0 of another bag cannot be written in this table.
        Bag* to = c.targetSlot == 0 ? &source : &target;
        EXPECT_EQ(source.SplitItem(0, to, c.targetSlot, c.count), c.result);
        if (c.result) {
            EXPECT_EQ(Contents(source, 1), (Slots{{11, c.stack - c.count}}));
            // Slot 5 is fixed here, so a case expected to succeed must name it as its target.
            EXPECT_EQ(Contents(target, 6)[5], (std::pair<int32_t, int32_t>{11, c.count}));
            EXPECT_EQ(target.slots[5].bind, 1);
            EXPECT_EQ(source.slots[0].state, ITEM_FREE);
            EXPECT_EQ(target.slots[5].state, ITEM_FREE);
        } else {
            EXPECT_EQ(Contents(source, 1), (Slots{{11, c.stack}})) << "nothing changed";
            EXPECT_EQ(source.slots[0].state, ITEM_MOVE_WAITING);
            EXPECT_EQ(Contents(target, 6)[5],
                      (std::pair<int32_t, int32_t>{c.targetTaken ? 12 : 0, c.targetTaken ? 1 : 0}));
        }
    }
}

}  // namespace
