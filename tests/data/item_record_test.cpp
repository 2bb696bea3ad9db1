/*
 * Checks how 40-byte item descriptions become records and back, how stacks merge, which colour a
 * name gets, and how an item's values are added to attribute totals and taken off again. Records
 * point into the manager's tables, so the fixture loads a small item table and an append table
 * first and releases the manager only after the test. Expected sums can be worked out from those
 * two tables: the level picks the entry in an item's lists, and the append level picks the entry
 * in an append's values. Whole structures are compared bytewise where no field may differ.
 */
#include "data/item_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/constant_tables.h"
#include "data/item_manager.h"
#include "support/temp_dir.h"

namespace {

// Items and appends whose values make every sum easy to follow.
const char kItems[] = R"(<ItemBaseAttribute>
  <Weapons><Swords>
    <Blade ID="1" Type="weapon" Overlap="1" Attack="10,20,30" Defence="1,2,3" MaxHP="100,200" MaxMP="50"
           MagicAk="4" MagicRec="5" Hit="6" Miss="7" FuryAddAk="8" FuryAddRec="9" InjureImbibe="11" State="12"
           StateImmunity="13" PhysicalDamage="0.25" MagicDamage="0.5" AcceptCure="1.5" Cure="2.5" SkillFlag="4" />
  </Swords></Weapons>
  <Consumables>
    <Potion ID="2" Type="consume item" Overlap="99" />
    <Scroll ID="3" Type="consume item" Overlap="20" />
  </Consumables>
</ItemBaseAttribute>)";

// The fractions show where a value is cut to a whole number and where it is kept. Nothing has no
// Type, so its 50 must not reach any total.
const char kAppends[] = R"(<ItemAppendAttribute>
  <Sharp ID="101" Type="0" L1="1.9" L2="2.9" L3="-3.9" />
  <Calm ID="107" Type="7" L1="3.9" />
  <Brutal ID="108" Type="8" L1="0.125" />
  <Hex ID="111" Type="11" L1="1.5" />
  <Blessed ID="117" Type="17" L1="2.75" />
  <Vigour ID="113" Type="13" L1="40" />
  <Nothing ID="119" L1="50" />
</ItemAppendAttribute>)";

class ItemRecordTest : public ::testing::Test {
protected:
    testsupport::ScopedTempDir dir;
    ItemManager* items = ItemManager::Instance();

    // A failed ASSERT in SetUp skips the test body, so the tests can rely on both tables being
    // loaded.
    void SetUp() override {
        dir.Write("items.xml", kItems);
        dir.Write("appends.xml", kAppends);
        ASSERT_TRUE(items->LoadItemBases("items.xml"));
        ASSERT_TRUE(items->LoadItemAppends("appends.xml"));
    }
    // Records made by a test hold pointers into the manager's tables and must not be used after
    // this.
    void TearDown() override { ItemManager::Release(); }

    // Sets at most the first two append slots; the other three get -1 and stay empty. Level,
    // append level and count are narrowed to int8_t, so they have to lie between -128 and 127.
    static ItemRecord Make(int32_t id, int level, int appendLevel, int count, int32_t a0 = -1,
                           int32_t a1 = -1) {
        ItemRecord record;
        CreateItemRecord(id, a0, a1, -1, -1, -1, static_cast<int8_t>(level), static_cast<int8_t>(appendLevel),
                         static_cast<int8_t>(count), &record);
        return record;
    }
};

// The expected bytes spell out the layout: the item id at offset 0 and the five append ids at
// offsets 8 to 27 are -1, and everything else, the level at offset 4 included, is 0.
TEST(ItemDataTest, DefaultDescriptionIsNoItem) {
    ItemData data;
    unsigned char expected[40] = {};
    std::memset(expected, 0xFF, 4);
    std::memset(expected + 8, 0xFF, 20);
    EXPECT_EQ(std::memcmp(&data, expected, sizeof expected), 0);
}

// Ids become pointers into the tables and then ids again, so the trip only works for known ones.
// Each append id used here is either in kAppends or -1, and comparing all 40 bytes also catches a
// field that is lost on the way.
TEST_F(ItemRecordTest, DescriptionsTurnIntoRecordsAndBackByteForByte) {
    // Item 1, level 3, five appends (one unknown), append level 2, bound, count 1, and one
    // with bytes above 127 that read back sign-extended.
    const unsigned char descriptions[][40] = {
        {1,   0, 0, 0, 3,   0, 0, 0, 101, 0, 0, 0, 107, 0, 0, 0, 108, 0, 0, 0,
         111, 0, 0, 0, 113, 0, 0, 0, 2,   1, 1, 0, 0,   0, 0, 0, 0,   0, 0, 0},
        {2,    0, 0,    0,    0x85, 0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF, 101,  0,
         0,    0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
         0x90, 0, 0xC8, 0,    0,    0,    0,    0,    0,    0,    0,    0},
    };
    for (const auto& bytes : descriptions) {
        ItemData data;
        std::memcpy(&data, bytes, sizeof data);
        ItemRecord record;
        items->CreateItem(&data, &record);
        ASSERT_NE(record.base, nullptr);
        ItemData back = record.ToItemData();
        EXPECT_EQ(std::memcmp(&back, bytes, sizeof back), 0);
    }
    ItemRecord record;
    ItemData data;
    std::memcpy(&data, descriptions[1], sizeof data);
    items->CreateItem(&data, &record);
    // 0x85 is 133, which as a signed byte is 133 - 256 = -123; in the same way 0xC8 gives 200 -
    // 256 = -56.
    EXPECT_EQ(record.level, -123);
    EXPECT_EQ(record.count, -56);
    EXPECT_EQ(record.appends[0], nullptr);
    EXPECT_EQ(record.appends[1], items->FindItemAppend(101));
}

TEST_F(ItemRecordTest, UnknownItemsGiveEmptySlotsAndUnknownAppendsEmptyAppendSlots) {
    for (int32_t id : {0, -1, 999}) {
        ItemRecord record;
        // Set beforehand to show that a failed lookup clears the record. The count of 3 in the
        // description is not taken over either.
        record.state = 5;
        ItemData data;
        data.itemId = id;
        data.count = 3;
        items->CreateItem(&data, &record);
        EXPECT_EQ(record.base, nullptr) << id;
        EXPECT_EQ(record.count, 0);
        EXPECT_EQ(record.state, 0);
        // The unknown id itself is not kept: 0 and 999 also come back as -1.
        EXPECT_EQ(record.ToItemData().itemId, -1);
    }
    // The id 555 is lost and its slot stays empty; 101 keeps slot 1 and does not move up.
    ItemRecord withUnknown = Make(1, 1, 1, 1, 555, 101);
    EXPECT_EQ(withUnknown.appends[0], nullptr);
    EXPECT_EQ(withUnknown.ToItemData().appendIds[0], -1);
    EXPECT_EQ(withUnknown.ToItemData().appendIds[1], 101);
}

// CreateItem overwrites the item's own fields, forgeMarks among them, but leaves the shop prices,
// their count and the expiry to whoever set them.
TEST_F(ItemRecordTest, CreatingKeepsShopFieldsAndExpiryAndNormalisesTheBindFlag) {
    ItemRecord record;
    record.shopPrices[0] = 70;
    record.shopPriceCount = 1;
    record.expiry.hour = 5;
    record.forgeMarks = 4;
    ItemData data;
    data.itemId = 2;
    data.bind = 7;
    data.count = 10;
    items->CreateItem(&data, &record);
    // The 7 of the description is stored as a plain 1.
    EXPECT_EQ(record.bind, 1);
    EXPECT_EQ(record.count, 10);
    EXPECT_EQ(record.forgeMarks, 0);
    EXPECT_EQ(record.shopPrices[0], 70);
    EXPECT_EQ(record.shopPriceCount, 1);
    EXPECT_EQ(record.expiry.hour, 5);

    // A null on either side makes the call do nothing; the count of 10 shows that the record is
    // not cleared.
    items->CreateItem(nullptr, &record);
    items->CreateItem(&data, nullptr);
    EXPECT_EQ(record.count, 10);
}

TEST_F(ItemRecordTest, SetItemAppendTakesOnlyKnownAppendsInSlotsZeroToFour) {
    ItemRecord record = Make(1, 1, 1, 1);
    items->SetItemAppend(&record, 4, 107);
    EXPECT_EQ(record.appends[4], items->FindItemAppend(107));
    // An unknown id leaves the slot as it was, unlike in CreateItem, where it empties the slot.
    items->SetItemAppend(&record, 4, 555);
    EXPECT_EQ(record.appends[4], items->FindItemAppend(107));
    // Slots -1 and 5 lie just outside the range, and the loop checks that nothing landed in a
    // neighbouring slot instead.
    items->SetItemAppend(&record, -1, 101);
    items->SetItemAppend(&record, 5, 101);
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(record.appends[slot], nullptr);
}

// The target can hold as many as its item's Overlap, 99 for item 2. For 30 onto 90 there is room
// for 99 - 90 = 9, so 9 move and 30 - 9 = 21 stay. True means that the source was used up; a
// partial move also changes both counts but answers false.
TEST_F(ItemRecordTest, MergeStack) {
    struct Case {
        int sourceCount, targetCount, sourceBind, targetBind, sourceId;
        bool result;
        int sourceAfter, targetAfter;
    };
    const Case cases[] = {
        {30, 90, 0, 0, 2, false, 21, 99},  // fills the target, a rest stays
        {9, 90, 0, 0, 2, true, 0, 99},     // fits: the source is cleared
        {99, 10, 0, 0, 2, false, 99, 10},  // a full stack never moves
        {5, 10, 1, 0, 2, false, 5, 10},    // bound and unbound never merge
        {5, 10, 0, 0, 3, false, 5, 10},    // another item
        {5, 120, 0, 0, 2, false, 5, 120},  // a target past its limit takes nothing
    };
    for (const Case& c : cases) {
        ItemRecord source = Make(c.sourceId, 1, 1, c.sourceCount);
        ItemRecord target = Make(2, 1, 1, c.targetCount);
        source.bind = static_cast<uint8_t>(c.sourceBind);
        target.bind = static_cast<uint8_t>(c.targetBind);
        EXPECT_EQ(ItemRecord::MergeStack(source, target), c.result)
            << c.sourceCount << " onto " << c.targetCount;
        EXPECT_EQ(source.count, c.sourceAfter);
        EXPECT_EQ(target.count, c.targetAfter);
        // The source loses its base exactly when the merge answers true, so an emptied stack can
        // be told by either.
        EXPECT_EQ(source.base == nullptr, c.result);
    }
}

TEST_F(ItemRecordTest, ClassSkillFlagAndClear) {
    ItemRecord blade = Make(1, 1, 1, 1, 101);
    EXPECT_TRUE(blade.HasClass(4)) << "no class list suits every class";
    EXPECT_EQ(blade.GetSkillFlag(), 4);
    blade.shopPageKey = 3;
    blade.Clear();
    EXPECT_EQ(blade.base, nullptr);
    EXPECT_EQ(blade.appends[0], nullptr);
    EXPECT_EQ(blade.count, 0);
    EXPECT_EQ(blade.level, 0);
    // Clear leaves the shop page key alone, just as CreateItem leaves the shop prices.
    EXPECT_EQ(blade.shopPageKey, 3);
    // Without a base the answer is 20, the same as for an item that names no skill flag.
    EXPECT_EQ(blade.GetSkillFlag(), 20);

    // A new record starts at 1 for count and levels, unlike a cleared one, whose count and level
    // are 0.
    ItemRecord fresh;
    EXPECT_EQ(fresh.count, 1);
    EXPECT_EQ(fresh.level, 1);
    EXPECT_EQ(fresh.appendLevel, 1);
}

TEST_F(ItemRecordTest, NameColourByLevelForConsumablesAndByAppendLevelOtherwise) {
    struct Case {
        int32_t id;
        int level, appendLevel;
        int32_t firstAppend, secondAppend;
        int colour;
    };
    // Item 2 is a consumable: level 1 gives colour 0, level 5 gives colour 4, and its appends do
    // not matter. Item 1 goes by append level, with both ends of each step listed: 1 to 4 give
    // colour 1, 5 to 7 colour 2, 8 and 9 colour 3, and 10 to 12 colour 4.
    const Case cases[] = {
        {2, 1, 9, 101, -1, 0},
        {2, 2, 1, -1, -1, 1},
        {2, 3, 1, -1, -1, 2},
        {2, 4, 12, 101, -1, 3},
        {2, 5, 1, -1, -1, 4},
        {2, 0, 1, -1, -1, 0},
        {1, 1, 12, -1, 101, 0},  // an empty first slot makes a
                                 // weapon white
        {1, 1, 0, 101, -1, 0},
        {1, 9, 1, 101, -1, 1},
        {1, 1, 4, 101, -1, 1},
        {1, 1, 5, 101, -1, 2},
        {1, 1, 7, 101, -1, 2},
        {1, 1, 8, 101, -1, 3},
        {1, 1, 9, 101, -1, 3},
        {1, 1, 10, 101, -1, 4},
        {1, 1, 12, 101, -1, 4},
    };
    for (const Case& c : cases) {
        ItemRecord record = Make(c.id, c.level, c.appendLevel, 1, c.firstAppend, c.secondAppend);
        Color colour = record.GetNameColor();
        const Color& expected = ColorTable[c.colour];
        EXPECT_EQ(std::memcmp(&colour, &expected, sizeof colour), 0)
            << "item " << c.id << " level " << c.level << " append level " << c.appendLevel;
    }
}

TEST_F(ItemRecordTest, AttributesOfTheLevelAddUpAndComeOffAgain) {
    AttributeTotals totals;
    ItemRecord blade = Make(1, 2, 1, 1);
    blade.ApplyAttributes(totals);
    // Level 2 picks the second entry of each list: 20 of "10,20,30", 2 of "1,2,3" and 200 of
    // "100,200".
    EXPECT_EQ(totals.AttackA, 20);
    EXPECT_EQ(totals.DefenceA, 2);
    EXPECT_EQ(totals.MaxHP, 200);
    EXPECT_EQ(totals.MaxMP, 0) << "a level beyond the item's list adds nothing";
    EXPECT_EQ(totals.HPRestore, 0);

    AttributeTotals first;
    ItemRecord levelZero = Make(1, 0, 1, 1);
    levelZero.ApplyAttributes(first);
    // Level 0 counts as level 1, and ApplyAttributes writes that back into the record, so it can
    // change the record it is called on.
    EXPECT_EQ(levelZero.level, 1);
    AttributeTotals expected;
    expected.MaxHP = 100;
    expected.MaxMP = 50;
    expected.AttackA = 10;
    expected.DefenceA = 1;
    expected.AddMagicAk = 4;
    expected.AddMagicRec = 5;
    expected.Hit = 6;
    expected.Miss = 7;
    expected.FuryAkAdd = 8;
    expected.FuryAkRec = 9;
    expected.PhysicalDamage = 0.25f;
    expected.MagicDamage = 0.5f;
    expected.InjureImbibe = 11;
    expected.AcceptCure = 1.5f;
    expected.Cure = 2.5f;
    expected.State = 12;
    expected.StateImmunity = 13;
    // Comparing all bytes also proves that no total other than those set above was touched.
    EXPECT_EQ(std::memcmp(&first, &expected, sizeof first), 0);

    levelZero.RemoveAttributes(first);
    const AttributeTotals zero;
    EXPECT_EQ(std::memcmp(&first, &zero, sizeof first), 0);
}

TEST_F(ItemRecordTest, AppendsCreditTheTotalOfTheirKind) {
    AttributeTotals totals;
    totals.State = 1;
    ItemRecord potion = Make(2, 1, 1, 1);  // a base without values: only the appends count
    items->SetItemAppend(&potion, 0, 107);
    items->SetItemAppend(&potion, 1, 108);
    items->SetItemAppend(&potion, 2, 111);
    items->SetItemAppend(&potion, 3, 117);
    items->SetItemAppend(&potion, 4, 119);
    potion.ApplyAttributes(totals);
    EXPECT_EQ(totals.FuryAkRec, 3);
    EXPECT_EQ(totals.FuryAkAdd, 0);
    EXPECT_FLOAT_EQ(totals.PhysicalDamage, 0.125f);
    // For State the sum is cut, not the append's own value: 1 + 1.5 = 2.5 becomes 2.
    EXPECT_EQ(totals.State, 2) << "(1 + 1.5) cut toward zero";
    // Here the 2.75 is cut to 2 before it is added, although the total is a float; PhysicalDamage
    // keeps its 0.125 in full.
    EXPECT_FLOAT_EQ(totals.AcceptCure, 2.0f);

    potion.RemoveAttributes(totals);
    EXPECT_EQ(totals.FuryAkRec, 0);
    // The cut happens on the way on and again on the way off, so State ends at 0 and not at the 1
    // it started with.
    EXPECT_EQ(totals.State, 0) << "(2 - 1.5) cut toward zero";
    EXPECT_FLOAT_EQ(totals.AcceptCure, 0.0f);
}

TEST_F(ItemRecordTest, AppendLevelsOutsideTheValuesCountAsZero) {
    // Append 101 has three values and 113 has one, so 4 is the first level past both lists, and 0
    // lies just below the first entry.
    for (int appendLevel : {0, -5, 4, 100}) {
        AttributeTotals totals;
        ItemRecord record = Make(2, 1, appendLevel, 1, 101, 113);
        record.ApplyAttributes(totals);
        EXPECT_EQ(totals.AttackA, 0) << appendLevel;
        EXPECT_EQ(totals.MaxHP, 0) << appendLevel;
    }
    AttributeTotals totals;
    ItemRecord third = Make(2, 1, 3, 1, 101);
    third.ApplyAttributes(totals);
    // Level 3 picks -3.9, which is cut toward zero to -3.
    EXPECT_EQ(totals.AttackA, -3);
}

TEST_F(ItemRecordTest, ExtremeValuesFromTheDataComeOffExactlyAsTheyWentOn) {
    dir.Write("extreme.xml", R"(<ItemBaseAttribute><Rings>
      <Ring ID="9" Type="ring" MaxHP="2147483647" Attack="-2147483648" State="2147483647" />
    </Rings></ItemBaseAttribute>)");
    dir.Write("extreme_appends.xml",
              R"(<ItemAppendAttribute><Huge ID="201" Type="13" L1="3e38" /></ItemAppendAttribute>)");
    // These tables are loaded on top of those from SetUp and use ids that do not occur there.
    ASSERT_TRUE(items->LoadItemBases("extreme.xml"));
    ASSERT_TRUE(items->LoadItemAppends("extreme_appends.xml"));
    AttributeTotals totals;
    totals.MaxHP = 10;
    totals.AttackA = -10;
    totals.State = 5;
    ItemRecord ring = Make(9, 1, 1, 1, 201);
    // Already the first call takes MaxHP past the int32_t range, from 10 by 2147483647 and by an
    // append of 3e38. The totals still have to come back exactly, so a sum that stopped at the
    // limit would not do: it would forget the 10.
    ring.ApplyAttributes(totals);
    ring.ApplyAttributes(totals);
    ring.RemoveAttributes(totals);
    ring.RemoveAttributes(totals);
    EXPECT_EQ(totals.MaxHP, 10);
    EXPECT_EQ(totals.AttackA, -10);
    EXPECT_EQ(totals.State, 5);
}

}  // namespace
