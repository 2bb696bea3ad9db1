/*
 * Runs the main player's forge on real bag records and checks its answers, its arithmetic and what
 * it does to items, money and marks. Items are built in bag 0, put into forge slots and then
 * judged by the check, rate and cost queries or changed by a result. The forge, its slots and the
 * bag records are shared state: a pointer kept by a test is the same record the forge works on, so
 * tests alter fields through it. Tables reuse one forge, so each row resets it before placing its
 * own items.
 */
#include "world/equip_forge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/item_base.h"
#include "platform/win/message_box.h"
#include "windows/items/equip_forge_ui.h"
#include "windows/possessions_fixture.h"
#include "world/bag.h"
#include "world/player.h"

namespace {

using possessionstest::kFestivalHat;
using possessionstest::kHealPotion;
using possessionstest::kIronOre;
using possessionstest::kSilverOre;
using possessionstest::kStarDust;
using possessionstest::kSword;
constexpr int32_t kSword2 = 1002;  // the sword's next item; PlayLv 15
constexpr int32_t kSword3 = 1003;  // no forge row; PlayLv 30
// Append ids. An item built with append -1 carries none, which matters where a stone raises
// appends.
constexpr int32_t kSharpEdge = 101;
constexpr int32_t kStoneSkin = 102;

// The main player's forge with items placed from bag 0 as the forge window places them.
class EquipForgeTest : public possessionstest::PossessionsTest {
protected:
    void SetUp() override {
        PossessionsTest::SetUp();
        forge = &main->equipForge;
    }
    // Hands back the record that sits in the bag, not the local one, which ends with this call.
    // Level, append level and count are narrowed to int8_t, so arguments must stay at or below
    // 127.
    ItemRecord* Bagged(int32_t bagSlot, int32_t id, int32_t count = 1, int32_t level = 1,
                       int32_t appendLevel = 1, int32_t append = -1) {
        ItemRecord item;
        CreateItemRecord(id, append, -1, -1, -1, -1, static_cast<int8_t>(level),
                         static_cast<int8_t>(appendLevel), static_cast<int8_t>(count), &item);
        main->PutBagItem(0, bagSlot, &item);
        return main->GetBagItem(0, bagSlot);
    }
    // Expects the put to succeed, so refusals have to be tested by calling PutItem directly. The
    // forge slot is also passed as the third argument, which the window later returns as its last
    // element.
    ItemRecord* Place(int32_t forgeSlot, int32_t bagSlot, int32_t id, int32_t count = 1, int32_t level = 1,
                      int32_t appendLevel = 1, int32_t append = -1) {
        ItemRecord* item = Bagged(bagSlot, id, count, level, appendLevel, append);
        // The equipment check wants placed items in this state; one that is for sale instead is
        // answered with kItemLocked.
        item->state = ITEM_IN_FORGE;
        EXPECT_TRUE(forge->PutItem(item, forgeSlot, forgeSlot));
        return item;
    }
    // One AddMaterial call marks one unit, and each must succeed, so the units may exceed neither
    // the stack nor the forge's limit of 25. The count is refreshed once, after the last mark.
    void MarkUnits(ItemRecord* item, int units) {
        for (int i = 0; i < units; ++i) EXPECT_TRUE(forge->AddMaterial(item));
        forge->CountMaterials();
    }

    // Points into the main player and is not owned here; it is valid once SetUp has run.
    EquipForge* forge = nullptr;
};

TEST_F(EquipForgeTest, TheEquipmentCheckAnswersTheFirstFaultFound) {
    struct Case {
        const char* name;
        int32_t item, level, appendLevel, append, stone, money;
        int32_t code;
    };
    // Several rows sit on either side of a limit: 100 money pays for the sword's upgrade and 99
    // does not; level 7 still takes a level stone and level 8 does not. The rows about other
    // faults carry 1000 or 5000, so a shortage of money cannot be the answer they get.
    const Case cases[] = {
        {"an upgrade paid for", kSword, 1, 1, -1, kIronOre, 100, EquipForge::kCheckPassed},
        {"money short of the cost", kSword, 1, 1, -1, kIronOre, 99, EquipForge::kMoneyShort},
        {"no forge row for the item", kSword3, 1, 1, -1, kIronOre, 1000, EquipForge::kNoForgeRecord},
        {"an item that cannot be worn", kHealPotion, 1, 1, -1, kIronOre, 1000, EquipForge::kItemLocked},
        {"a stone without forge row", kSword, 1, 1, -1, kHealPotion, 1000, EquipForge::kItemChanged},
        {"level 8 for a level stone", kSword, 8, 1, -1, kSilverOre, 5000, EquipForge::kCannotGoFurther},
        {"level 7 for a level stone", kSword, 7, 1, -1, kSilverOre, 5000, EquipForge::kCheckPassed},
        {"append level 10", kSword, 1, 10, kSharpEdge, kStarDust, 5000, EquipForge::kCannotGoFurther},
        {"no appends to raise", kSword, 1, 1, -1, kStarDust, 5000, EquipForge::kNoAppends},
        {"appends to raise", kSword, 1, 1, kSharpEdge, kStarDust, 5000, EquipForge::kCheckPassed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The slots are emptied first because Place writes the next row's items into the same bag
        // slots, 0 and 1.
        forge->Reset();
        main->money = c.money;
        Place(0, 0, c.item, 1, c.level, c.appendLevel, c.append);
        Place(1, 1, c.stone);
        EXPECT_EQ(forge->Check(EquipForge::kCheckEquipment), c.code);
    }
    // The last table row is still in place and passed, so the single change made here is what
    // turns the answer into a refusal.
    forge->slots[1]->state = ITEM_FOR_SALE;
    EXPECT_EQ(forge->Check(EquipForge::kCheckEquipment), EquipForge::kItemLocked);
    forge->slots[1]->state = ITEM_IN_FORGE;
    // slotIds keeps the item id seen when the item was placed. The slot still holds kSword, so a
    // remembered kSword2 no longer matches the record.
    forge->slotIds[0] = kSword2;
    EXPECT_EQ(forge->Check(EquipForge::kCheckEquipment), EquipForge::kItemChanged) << "not the item placed";
    forge->Reset();
    Place(1, 1, kIronOre);
    EXPECT_EQ(forge->Check(EquipForge::kCheckEquipment), EquipForge::kItemChanged) << "no item";
    // Slot 0 is still empty, which the equipment check has just refused; a kind without rules of
    // its own passes all the same.
    EXPECT_EQ(forge->Check(7), EquipForge::kCheckPassed) << "an unknown kind";
}

TEST_F(EquipForgeTest, GemsAndAppendRollsAreCheckedByTheirOwnRules) {
    // The counts of the slots are added up, not the filled slots: 3 and 2 with the starting 1
    // reach six. With slot 1 cut to a single gem the sum is 1 + 3 + 1 = 5, one too few.
    Place(0, 0, kIronOre, 3);
    Place(1, 1, kIronOre, 2);
    EXPECT_EQ(forge->Check(EquipForge::kCheckGems), EquipForge::kCheckPassed) << "1 + 5 gems";
    forge->slots[1]->count = 1;
    EXPECT_EQ(forge->Check(EquipForge::kCheckGems), EquipForge::kBadGems) << "1 + 4 gems";
    // Four more gems lift the sum well past six, so the count no longer explains the refusal; the
    // differing gem does.
    Place(2, 2, kSilverOre, 4);
    EXPECT_EQ(forge->Check(EquipForge::kCheckGems), EquipForge::kBadGems) << "another gem";
    forge->Reset();
    EXPECT_EQ(forge->Check(EquipForge::kCheckGems), EquipForge::kBadGems) << "no gems";

    // A roll needs equipment in slot 0 and a material in each of slots 3, 4 and 5. Slot 4 is left
    // out at first to get the empty answer.
    Place(0, 0, kSword3);
    Place(3, 3, kSword3);
    Place(5, 5, kSword3);
    EXPECT_EQ(forge->Check(EquipForge::kCheckAppendRoll), EquipForge::kSlotEmpty);
    // A material may be at most 5 below the item's PlayLv: for kSword3 that is 30 - 5 = 25, and
    // kSword2 has 15.
    Place(4, 4, kSword2);
    EXPECT_EQ(forge->Check(EquipForge::kCheckAppendRoll), EquipForge::kMaterialTooLow) << "15 below 30 - 5";
    Place(4, 4, kSword3);
    EXPECT_EQ(forge->Check(EquipForge::kCheckAppendRoll), EquipForge::kCheckPassed);
}

TEST_F(EquipForgeTest, TheRateAddsTheMaterialsAndStaysWithin0To100) {
    struct Case {
        const char* name;
        int32_t stone, level, appendLevel, units;
        int32_t rate;
    };
    // The stone decides where the base rate comes from: the item's own probability, its level or
    // its append level. The stone's bonus and the marked units are added to that, and a sum of 120
    // is cut to 100.
    const Case cases[] = {
        {"upgrade: the item's probability and the stone", kIronOre, 1, 1, 0, 60 + 5},
        {"level: the rate of level 3 and the stone", kSilverOre, 3, 1, 0, 74 + 10},
        {"append level 2", kStarDust, 1, 2, 0, 73 + 15},
        {"five units of material make 120", kStarDust, 1, 1, 5, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forge->Reset();
        Place(0, 0, kSword, 1, c.level, c.appendLevel, kSharpEdge);
        Place(1, 1, c.stone);
        if (c.units > 0) {
            // The units need not be of the same material as the stone: here iron ore is marked
            // beside star dust. Five of the ten are marked, and only marked units count.
            ItemRecord* ore = Place(EquipForge::kUnitSlot, 5, kIronOre, 10);
            MarkUnits(ore, c.units);
        }
        EXPECT_EQ(forge->GetSuccessRate(), c.rate);
    }
    forge->Reset();
    Place(0, 0, kSword, 1, 1, 1);
    Place(1, 1, kSilverOre);
    // One material without a forge row brings the whole rate to 0 instead of just adding nothing.
    Place(2, 2, kHealPotion);
    EXPECT_EQ(forge->GetSuccessRate(), 0) << "a material without forge row";

    // Loads a row with a negative bonus to reach the lower bound: 90 for level 1 less 200 is -110,
    // which has to come back as 0.
    testsupport::ScopedTempDir rows;
    rows.Write("BijouForge.xml",
               "<?xml version=\"1.0\" ?>\n<BijouForge>\n  <Bijou ID=\"5002\" NextID=\"5003\" "
               "MaterialType=\"2\" MaterialProyAdd=\"-200\" />\n</BijouForge>\n");
    ItemManager::Instance()->LoadBijouForge((rows.path() / "BijouForge.xml").string().c_str());
    forge->Reset();
    Place(0, 0, kSword, 1, 1, 1);
    Place(1, 1, kSilverOre);
    EXPECT_EQ(forge->GetSuccessRate(), 0) << "90 - 200";
}

TEST_F(EquipForgeTest, TheCostFollowsTheStone) {
    struct Case {
        int32_t stone;
        int32_t cost;
    };
    // The equipment is the same in every row, at level 3 and append level 2, so only the stone
    // moves the cost. A stone without a forge row costs nothing.
    for (const Case& c :
         {Case{kIronOre, 200}, Case{kSilverOre, 400}, Case{kStarDust, 450}, Case{kHealPotion, 0}}) {
        forge->Reset();
        Place(0, 0, kSword2, 1, 3, 2, kSharpEdge);
        Place(1, 1, c.stone);
        EXPECT_EQ(forge->GetCost(), c.cost) << c.stone;
    }
    forge->Reset();
    Place(1, 1, kIronOre);
    EXPECT_EQ(forge->GetCost(), 0) << "nothing to forge";
}

TEST_F(EquipForgeTest, MarkingStopsAt25UnitsAndAtTheStack) {
    EXPECT_FALSE(forge->AddMaterial(nullptr));
    // Neither stack is placed in a forge slot: marking works on the bag records alone. The big
    // stack has 30 units, so its refusal after 23 marks comes from the shared total of 2 + 23 =
    // 25.
    ItemRecord* big = Bagged(0, kIronOre, 30);
    ItemRecord* small = Bagged(1, kIronOre, 2);
    MarkUnits(small, 2);
    EXPECT_FALSE(forge->AddMaterial(small)) << "the stack holds two";
    MarkUnits(big, 23);
    EXPECT_EQ(forge->materialCount, 25);
    EXPECT_FALSE(forge->AddMaterial(big));
    EXPECT_EQ(big->forgeMarks, 23);

    ItemRecord* dust = Bagged(2, kStarDust, 5);
    // Accepted although the forge stood at 25, because a change of material drops the old marks
    // before the new one is counted.
    EXPECT_TRUE(forge->AddMaterial(dust));
    EXPECT_EQ(forge->materialId, kStarDust);
    EXPECT_EQ(big->forgeMarks + small->forgeMarks, 0) << "another material clears the earlier marks";
    EXPECT_EQ(forge->CountMaterials(), 1);
}

TEST_F(EquipForgeTest, PlacingReportsMissingItemsAndTellsTheWindow) {
    // Collects the message boxes so their texts can be compared. It lives on the stack, so the
    // service has to be unset before the test ends.
    platform::MessageBoxRecorder boxes;
    platform::SetMessageBoxService(&boxes);
    EquipForgeUI::GetInstance();
    ItemRecord empty;
    empty.Clear();
    EXPECT_FALSE(forge->PutItem(nullptr, 0, 0));
    EXPECT_FALSE(forge->PutItem(&empty, 0, 0));
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "Item Null");
    EXPECT_EQ(boxes.boxes[1].text, "Item Base Null");
    EXPECT_EQ(boxes.boxes[1].caption, "error");

    // A stylish item and a slot outside 0 to 5 are refused without a box, so the count stays at
    // the two from above.
    EXPECT_FALSE(forge->PutItem(Bagged(0, kFestivalHat), 0, 0)) << "stylish";
    ItemRecord* sword = Bagged(1, kSword);
    EXPECT_FALSE(forge->PutItem(sword, 6, 0));
    EXPECT_FALSE(forge->PutItem(sword, -1, 0));
    EXPECT_EQ(boxes.boxes.size(), 2u);

    ItemRecord* first = Place(3, 2, kSword);
    // A result is set beforehand to show that a new put clears it. The put also frees the item it
    // pushes out of slot 3.
    forge->result = first;
    EXPECT_TRUE(forge->PutItem(sword, 3, 10));
    EXPECT_EQ(first->state, ITEM_FREE);
    EXPECT_EQ(forge->slots[3], sword);
    EXPECT_EQ(forge->slotIds[3], kSword);
    EXPECT_EQ(forge->result, nullptr);
    EXPECT_EQ(EquipForgeUI::GetInstance()->GetLastSlot(), 3);
    EXPECT_EQ(EquipForgeUI::GetInstance()->GetLastElement(), 10);
    EquipForgeUI::DestroyInstance();
    platform::SetMessageBoxService(nullptr);
}

TEST_F(EquipForgeTest, AnUpgradeRebuildsTheItemAndUsesUpStoneAndMarkedUnits) {
    main->money = 1000;
    // Level 2, append level 3 and the append differ from Bagged's defaults, so the checks below
    // show they are carried over to the next item.
    ItemRecord* sword = Place(0, 0, kSword, 1, 2, 3, kSharpEdge);
    ItemRecord* stones = Place(1, 1, kIronOre, 3);
    stones->bind = 1;
    ItemRecord* dust = Place(EquipForge::kUnitSlot, 2, kStarDust, 10);
    MarkUnits(dust, 4);
    const int32_t appends[5] = {-1, -1, -1, -1, -1};
    // The appends and the two zero levels belong to an append roll; an equipment result leaves the
    // item's own values alone.
    forge->ApplyResult(EquipForge::kResultEquipment, true, appends, 0, 0);

    ASSERT_NE(sword->base, nullptr);
    EXPECT_EQ(sword->base->id, kSword2);
    EXPECT_EQ(sword->level, 2);
    EXPECT_EQ(sword->appendLevel, 3);
    ASSERT_NE(sword->appends[0], nullptr);
    EXPECT_EQ(sword->bind, 1) << "the stone was bound";
    EXPECT_EQ(sword->state, ITEM_FREE);
    EXPECT_EQ(forge->result, sword);
    // The price is that of the item before the upgrade, 100 for kSword; kSword2 would have cost
    // 200.
    EXPECT_EQ(main->money, 900);
    // One stone goes per forging, and the rest of the stack is freed and taken out of its slot. Of
    // the units, exactly the four marked ones go: 10 - 4 = 6.
    EXPECT_EQ(stones->count, 2);
    EXPECT_EQ(stones->state, ITEM_FREE);
    EXPECT_EQ(forge->slots[1], nullptr);
    EXPECT_EQ(dust->count, 6);
    EXPECT_EQ(dust->forgeMarks, 0);
}

TEST_F(EquipForgeTest, ALevelRaiseStopsAt8AndAFailureStillCosts) {
    main->money = 5000;
    ItemRecord* sword = Place(0, 0, kSword, 1, 8, 1);
    Place(1, 1, kSilverOre, 1);
    const int32_t appends[5] = {-1, -1, -1, -1, -1};
    forge->ApplyResult(EquipForge::kResultEquipment, true, appends, 0, 0);
    EXPECT_EQ(sword->level, 8);
    // Level 8 is still charged its own price of 900 although the level cannot rise any more.
    EXPECT_EQ(main->money, 5000 - 900);
    EXPECT_EQ(LoggedText().find(": 200"), std::string::npos);

    // Only the stone is placed again, as the single one was used up; the sword still stands in
    // slot 0 after a result.
    Place(1, 1, kSilverOre, 1);
    sword->level = 4;
    // With this rate the failure has to log a line ending in 200, which the success above must not
    // have logged.
    forge->successRate = 100;
    forge->ApplyResult(EquipForge::kResultEquipment, false, appends, 0, 0);
    EXPECT_EQ(sword->level, 4);
    EXPECT_EQ(main->money, 4100 - 500);
    EXPECT_NE(LoggedText().find("\xCA\xA7\xB0\xDC: 200"), std::string::npos);

    // Above 8 the result is dropped before anything is paid: the money stays at 3600 and the stone
    // stays in its slot.
    sword->level = 9;
    Place(1, 1, kSilverOre, 1);
    forge->ApplyResult(EquipForge::kResultEquipment, true, appends, 0, 0);
    EXPECT_EQ(main->money, 3600) << "a level past the forge's changes nothing";
    EXPECT_NE(forge->slots[1], nullptr);
}

TEST_F(EquipForgeTest, AGemCombinationAddsTheNextGemWhateverTheFlag) {
    ItemRecord* gems = Bagged(0, kIronOre, 10);
    gems->state = ITEM_IN_FORGE;
    // One stack may fill all six slots. Each slot then takes one gem from it, so 10 - 6 = 4 are
    // left.
    for (int32_t slot = 0; slot < EquipForge::kSlots; ++slot) forge->PutItem(gems, slot, slot);
    const int32_t appends[5] = {-1, -1, -1, -1, -1};
    forge->ApplyResult(EquipForge::kResultGems, false, appends, 0, 0);
    EXPECT_EQ(gems->count, 4);
    EXPECT_EQ(gems->state, ITEM_FREE);
    // The made gem lands in bag slot 1, the first one free after the stack in slot 0.
    const ItemRecord* made = main->GetBagItem(0, 1);
    ASSERT_NE(made->base, nullptr);
    EXPECT_EQ(made->base->id, kSilverOre);
    EXPECT_EQ(made->count, 1);
    ASSERT_NE(forge->result, nullptr);
    EXPECT_EQ(forge->result->base->id, kSilverOre);
    for (const ItemRecord* slot : forge->slots) EXPECT_EQ(slot, nullptr);

    // Three gems in one slot are too few even with the success flag set, so the stack keeps its
    // count.
    Place(0, 2, kIronOre, 3);
    forge->ApplyResult(EquipForge::kResultGems, true, appends, 0, 0);
    EXPECT_EQ(main->GetBagItem(0, 2)->count, 3) << "six gems are needed";
}

TEST_F(EquipForgeTest, AnAppendRollTakesTheGivenAppendsAndLevels) {
    ItemRecord* sword = Place(0, 0, kSword, 1, 1, 1);
    // Only one of the three materials is bound, which is enough to bind the sword.
    Place(3, 3, kSword3, 1, 2, 2)->bind = 1;
    Place(4, 4, kSword3, 1, 2, 2);
    ItemRecord* last = Place(5, 5, kSword3, 1, 9, 2);
    const int32_t appends[5] = {kSharpEdge, kStoneSkin, -1, -1, -1};
    forge->ApplyResult(EquipForge::kResultAppendRoll, true, appends, 4, 5);
    EXPECT_EQ(sword->level, 1) << "level 9 in slot 5 stops the roll";

    // The refused roll left all slots filled, so lowering the level through the kept pointer is
    // enough to try again.
    last->level = 8;
    forge->ApplyResult(EquipForge::kResultAppendRoll, true, appends, 4, 5);
    EXPECT_EQ(sword->level, 4);
    EXPECT_EQ(sword->appendLevel, 5);
    ASSERT_NE(sword->appends[1], nullptr);
    EXPECT_EQ(sword->appends[2], nullptr);
    EXPECT_EQ(sword->bind, 1);
    EXPECT_EQ(sword->state, ITEM_FREE);
    EXPECT_EQ(forge->result, sword);
    // A roll uses up its three materials whole: their bag slots are empty records afterwards.
    for (int32_t bagSlot : {3, 4, 5}) EXPECT_EQ(main->GetBagItem(0, bagSlot)->base, nullptr);
}

}  // namespace
