/*
 * Checks a player's two storages as plain data, with no window open. Each test fills slots through
 * PutItem and PutBagItem, runs one of the storage operations or applies an answer or a page, then
 * reads back item ids, counts, states and money. Item state matters between the steps: an item has
 * to be ITEM_STORAGE_WAITING to be deposited or exchanged, and it is ITEM_FREE once it lies in the
 * storage. The slot count, not the size of the array, decides which slots can be used.
 */
#include "world/storage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/item_base.h"
#include "state/main_module_state.h"
#include "windows/possessions_fixture.h"
#include "world/bag.h"
#include "world/player.h"

namespace {

using possessionstest::kHealPotion;
using possessionstest::kSword;
using possessionstest::kTownScroll;

class StorageTest : public possessionstest::PossessionsTest {
protected:
    void SetUp() override {
        PossessionsTest::SetUp();
        // Ten slots leave part of the items array unused, so index 10 is the first one that must
        // be refused.
        main->storage.slotCount = 10;
        main->secondStorage.slotCount = 10;
    }
    // Reads the array directly, not through GetSlot, so slots past the slot count can be inspected
    // too. The index is not checked; 0 stands for an empty slot.
    int32_t IdAt(Storage& storage, int32_t index) {
        const ItemRecord& record = storage.items[index];
        return record.base != nullptr ? record.base->id : 0;
    }
    // A missing record and a record without a base both count as empty and give 0.
    int32_t BagIdAt(int32_t bag, int32_t slot) {
        const ItemRecord* record = main->GetBagItem(bag, slot);
        return record != nullptr && record->base != nullptr ? record->base->id : 0;
    }
};

TEST_F(StorageTest, OnlyTheUsableSlotsAreThere) {
    Storage& storage = main->storage;
    const ItemRecord sword = Item(kSword);
    for (int32_t index : {-1, 10, 127, 128}) {
        EXPECT_EQ(storage.GetSlot(index), nullptr) << index;
        storage.PutItem(index, sword);
    }
    // Walks the whole array, so a write that landed past the slot count would show up as well.
    for (const ItemRecord& record : storage.items) EXPECT_EQ(record.base, nullptr);
    storage.PutItem(9, sword);
    ASSERT_NE(storage.GetSlot(9), nullptr);
    EXPECT_EQ(IdAt(storage, 9), kSword);
    // Either end out of range refuses the swap, and the sword stays in slot 9 for the valid swap
    // that follows.
    EXPECT_FALSE(storage.SwapSlots(9, 10));
    EXPECT_FALSE(storage.SwapSlots(-1, 9));
    EXPECT_TRUE(storage.SwapSlots(9, 0));
    EXPECT_EQ(IdAt(storage, 0), kSword);
    EXPECT_EQ(IdAt(storage, 9), 0);
}

TEST_F(StorageTest, RoomCountsEmptySlotsAndPartialStacksOfTheItem) {
    Storage& storage = main->storage;
    storage.slotCount = 3;
    storage.PutItem(1, Item(kTownScroll, 5));
    ItemRecord bound = Item(kTownScroll, 20);
    bound.bind = 1;
    storage.PutItem(2, bound);
    // Slot 0 is empty and takes a full stack of 20, slot 1 holds 5 and takes 15, slot 2 is full:
    // 35 in all. Slot 1 counts although only the item asked about is bound.
    EXPECT_EQ(storage.GetRoomForItem(&bound), 20 + 15 + 0) << "the bind flag is not compared";
    EXPECT_EQ(storage.GetRoomForItem(nullptr), 0);
    ItemRecord empty;
    EXPECT_EQ(storage.GetRoomForItem(&empty), 0);
}

TEST_F(StorageTest, WithdrawalIntoAChosenBagSlotNeedsTheWaitingItemOrAnEmptySlot) {
    struct Case {
        const char* name;
        int32_t bag, slot, index;
        bool bagItem;
        int32_t bagItemState;
        bool done;
    };
    const Case cases[] = {
        {"into an empty slot", 0, 3, 2, false, 0, true},
        {"exchanged with the waiting item", 0, 3, 2, true, ITEM_STORAGE_WAITING, true},
        {"a free bag item is not the one waiting", 0, 3, 2, true, ITEM_FREE, false},
        {"negative bag", -1, 3, 2, false, 0, false},
        {"bag 4", 4, 3, 2, false, 0, false},
        {"negative slot", 0, -1, 2, false, 0, false},
        {"slot 24", 0, 24, 2, false, 0, false},
        {"negative index", 0, 3, -1, false, 0, false},
        {"index past the slot count", 0, 3, 10, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new player. ReleaseAll ends the old one, so main and MainPlayer
        // must be set again before use, and the slot count with them.
        GetMainModuleState().registry.ReleaseAll();
        main = ListPlayer(7, "Hero");
        MainPlayer = main;
        main->storage.slotCount = 10;
        main->storage.PutItem(2, Item(kHealPotion, 4));
        if (c.bagItem) {
            ItemRecord sword = Item(kSword);
            sword.state = c.bagItemState;
            main->PutBagItem(0, 3, &sword);
        }
        EXPECT_EQ(main->storage.SwapWithBag(c.bag, c.slot, c.index), c.done);
        // A successful call trades the two slots and a refused one leaves both alone: in the
        // exchange case the potion ends in bag slot 3 and the sword in storage slot 2.
        EXPECT_EQ(BagIdAt(0, 3), c.done ? kHealPotion : (c.bagItem ? kSword : 0));
        EXPECT_EQ(IdAt(main->storage, 2), c.done ? (c.bagItem ? kSword : 0) : kHealPotion);
        if (c.done && c.bagItem) {
            EXPECT_EQ(main->storage.items[2].state, ITEM_FREE);
        }
    }
    // The last case was refused, so slot 2 still holds the potion and the bag alone is the reason
    // for this refusal.
    main->SetBagCount(1);
    EXPECT_FALSE(main->storage.SwapWithBag(1, 0, 2)) << "a bag not owned";
}

TEST_F(StorageTest, WithdrawalToTheBagsMergesOnlyStacksThatAreNotFull) {
    FillBags(*main);
    ItemRecord partial = Item(kTownScroll, 15);
    partial.state = ITEM_FOR_SALE;  // merged whatever its lock
    main->PutBagItem(1, 4, &partial);
    main->storage.PutItem(0, Item(kTownScroll, 20));
    main->storage.PutItem(1, Item(kTownScroll, 8));

    // The partial stack has room for 5, but a full stack of 20 is not split to fill it.
    main->storage.WithdrawToBags(0, 4);
    EXPECT_EQ(main->storage.items[0].count, 20) << "a full stack needs an empty slot";
    EXPECT_EQ(main->GetBagItem(1, 4)->count, 15);

    // Five of the 8 units raise the bag's stack from 15 to 20, and 3 stay in the storage.
    EXPECT_TRUE(main->storage.WithdrawToBags(1, 4)) << "true with units left behind";
    EXPECT_EQ(main->GetBagItem(1, 4)->count, 20);
    EXPECT_EQ(main->storage.items[1].count, 3);

    // Opens the last slot of the last bag, so the search has to run through to the end to find it.
    main->ClearBagSlot(3, 23);
    EXPECT_TRUE(main->storage.WithdrawToBags(0, 4));
    EXPECT_EQ(BagIdAt(3, 23), kTownScroll);
    EXPECT_EQ(main->GetBagItem(3, 23)->count, 20);
    EXPECT_EQ(IdAt(main->storage, 0), 0);

    EXPECT_FALSE(main->storage.WithdrawToBags(1, 3)) << "the bag with room is not considered";
    EXPECT_FALSE(main->storage.WithdrawToBags(-1, 4));
    EXPECT_FALSE(main->storage.WithdrawToBags(5, 4)) << "an empty slot";
}

TEST_F(StorageTest, AnswersMoveMoneyAndItemsOfTheStorageTheySelect) {
    main->money = 500;
    main->storage.money = 40;
    StorageAnswer deposit;
    deposit.deposit = true;
    deposit.money = 100;
    EXPECT_TRUE(ApplyStorageAnswer(*main, deposit));
    EXPECT_EQ(main->money, 400);
    EXPECT_EQ(main->storage.money, 140);
    StorageAnswer withdrawal;
    withdrawal.money = 30;
    withdrawal.second = true;  // money is the first storage's whatever the flag
    EXPECT_TRUE(ApplyStorageAnswer(*main, withdrawal));
    EXPECT_EQ(main->money, 430);
    EXPECT_EQ(main->storage.money, 110);

    // Both storages hold something in slot 4, so taking from the wrong one would be noticed.
    main->storage.PutItem(4, Item(kHealPotion, 2));
    main->secondStorage.PutItem(4, Item(kSword));
    // With no bag slot named, the item goes to the first empty one, here slot 0 of bag 0.
    StorageAnswer fromSecond;
    fromSecond.storageIndex = 4;
    fromSecond.second = true;
    EXPECT_TRUE(ApplyStorageAnswer(*main, fromSecond));
    EXPECT_EQ(BagIdAt(0, 0), kSword);
    EXPECT_EQ(IdAt(main->secondStorage, 4), 0);
    EXPECT_EQ(IdAt(main->storage, 4), kHealPotion);

    StorageAnswer intoSlot;
    intoSlot.storageIndex = 4;
    intoSlot.bag = 0;
    intoSlot.bagSlot = 5;
    EXPECT_TRUE(ApplyStorageAnswer(*main, intoSlot));
    EXPECT_EQ(BagIdAt(0, 5), kHealPotion);

    // With bag set but bagSlot left at its default, the answer is a move within the storage, from
    // slot 2 to slot 7.
    StorageAnswer move;
    move.storageIndex = 2;
    move.bag = 7;  // the other storage slot
    main->storage.PutItem(2, Item(kSword));
    EXPECT_TRUE(ApplyStorageAnswer(*main, move));
    EXPECT_EQ(IdAt(main->storage, 7), kSword);
}

TEST_F(StorageTest, DepositsCommitTheWaitingItem) {
    ItemRecord potions = Item(kHealPotion, 90);
    potions.state = ITEM_STORAGE_WAITING;
    main->PutBagItem(0, 0, &potions);
    main->storage.PutItem(0, Item(kHealPotion, 50));
    ItemRecord free = Item(kSword);
    main->PutBagItem(0, 1, &free);

    StorageAnswer toSlot;
    toSlot.deposit = true;
    toSlot.bag = 0;
    toSlot.bagSlot = 1;
    toSlot.storageIndex = 3;
    EXPECT_FALSE(ApplyStorageAnswer(*main, toSlot)) << "the sword waits for no deposit";
    EXPECT_EQ(BagIdAt(0, 1), kSword);

    // No storage slot is named, so the 90 potions first fill the stack of 50 up to 99, and the
    // remaining 41 go to the empty slot 1.
    StorageAnswer anywhere;
    anywhere.deposit = true;
    anywhere.bag = 0;
    anywhere.bagSlot = 0;
    EXPECT_TRUE(ApplyStorageAnswer(*main, anywhere));
    EXPECT_EQ(main->storage.items[0].count, 99);
    EXPECT_EQ(main->storage.items[1].count, 41);
    EXPECT_EQ(main->storage.items[1].state, ITEM_FREE) << "the deposit is answered";
    EXPECT_EQ(BagIdAt(0, 0), 0);

    // The same answer that was refused above succeeds once the sword is waiting.
    main->GetBagItem(0, 1)->state = ITEM_STORAGE_WAITING;
    EXPECT_TRUE(ApplyStorageAnswer(*main, toSlot));
    EXPECT_EQ(IdAt(main->storage, 3), kSword);
    EXPECT_EQ(main->storage.items[3].state, ITEM_FREE);
    // The message is matched literally, so rewording it in the log call breaks this test.
    EXPECT_NE(LoggedText().find("Bag Line 350 非安全解锁"), std::string::npos);
}

// The entries of a storage page: the first 32 bytes of each item's description.
std::vector<uint8_t> Entries(std::initializer_list<int32_t> ids) {
    std::vector<uint8_t> bytes;
    for (int32_t id : ids) {
        ItemData data;
        data.itemId = id;
        data.level = 2;
        data.count = 3;
        // Copies the structure's raw leading bytes, so the fields set above only reach the page if
        // they lie within kEntrySize.
        const auto* raw = reinterpret_cast<const uint8_t*>(&data);
        bytes.insert(bytes.end(), raw, raw + StoragePage::kEntrySize);
    }
    return bytes;
}

TEST_F(StorageTest, PagesFillTheirSlotsWithinTheSlotCount) {
    const std::vector<uint8_t> entries = Entries({kSword, kHealPotion, kTownScroll});
    StoragePage page;
    page.money = 900;
    page.slotCount = 18;
    page.page = 2;
    // A page covers six slots from page * 6, so on page 2 bits 0 and 5 mean slots 12 and 17.
    // Entries are packed: the second set bit takes the second entry, whatever its position.
    page.mask = (1 << 0) | (1 << 5);
    // The page only points at the bytes, so the vector must outlive each use of it.
    page.entries = entries.data();
    page.entryBytes = entries.size();
    EXPECT_TRUE(ApplyStoragePage(*main, page));
    EXPECT_EQ(main->storage.slotCount, 18);
    EXPECT_EQ(main->storage.money, 900);
    EXPECT_EQ(IdAt(main->storage, 12), kSword);
    EXPECT_EQ(IdAt(main->storage, 17), kHealPotion);
    EXPECT_EQ(main->storage.items[17].count, 3);

    page.slotCount = 17;  // slot 17 is beyond it now; its entry is still taken
    page.mask = (1 << 5) | (1 << 6);
    page.page = 1;
    ApplyStoragePage(*main, page);
    EXPECT_EQ(IdAt(main->storage, 11), kSword);
    EXPECT_EQ(IdAt(main->storage, 12), kHealPotion);

    // The entry bytes end the filling before the mask does: slots 0 to 2 are filled and slot 3
    // stays empty.
    page.mask = 0x0FFF;  // twelve entries named, three held
    page.page = 0;
    EXPECT_TRUE(ApplyStoragePage(*main, page));
    EXPECT_EQ(IdAt(main->storage, 2), kTownScroll);
    EXPECT_EQ(IdAt(main->storage, 3), 0);
}

TEST_F(StorageTest, PagesOutsideTheLimitsChangeNothingThatTheyMayNot) {
    const std::vector<uint8_t> entries = Entries({kSword});
    StoragePage page;
    page.money = 5;
    page.mask = 1;
    page.entries = entries.data();
    page.entryBytes = entries.size();
    // The first storage refuses these counts before taking anything, so its money stays 0 as well;
    // 40 is accepted below.
    for (int8_t count : {0, 41, -3}) {
        page.slotCount = count;
        EXPECT_FALSE(ApplyStoragePage(*main, page)) << int{count};
    }
    EXPECT_EQ(main->storage.slotCount, 10);
    EXPECT_EQ(main->storage.money, 0);

    page.slotCount = 40;
    // A negative page still delivers its slot count and money, but its entry is placed nowhere.
    page.page = -1;
    EXPECT_TRUE(ApplyStoragePage(*main, page));
    EXPECT_EQ(main->storage.slotCount, 40);
    for (const ItemRecord& record : main->storage.items) EXPECT_EQ(record.base, nullptr);

    page.second = true;
    page.page = 0;
    page.slotCount = -1;
    ApplyStoragePage(*main, page);
    EXPECT_EQ(main->secondStorage.slotCount, 10) << "a negative count is not taken";
    EXPECT_EQ(IdAt(main->secondStorage, 0), kSword);
    // The limit of 40 does not hold for the second storage.
    page.slotCount = 100;
    ApplyStoragePage(*main, page);
    EXPECT_EQ(main->secondStorage.slotCount, 100);
    EXPECT_EQ(main->storage.money, 5) << "the second storage keeps no money";
}

}  // namespace
