/*
 * Feeds small XML tables to the shared item manager and checks what its lookups return afterwards.
 * Item bases, appends and forge rows have their own loaders, which take a path, while Load reads
 * the tables below the localization root. The manager is a singleton, so the fixture releases it
 * after each test, and a test that needs a second clean table releases it itself and fetches the
 * pointer again. Loader messages are captured from stdout or stderr, either to check them or to
 * keep them out of the log.
 */
#include "data/item_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/item_record.h"
#include "platform/win/code_page.h"
#include "sbase/data_root.h"
#include "support/temp_dir.h"

namespace {

using Ints = std::vector<int32_t>;

class ItemManagerTest : public ::testing::Test {
protected:
    testsupport::ScopedTempDir dir;
    // Tests that call Release must assign this again, because the old pointer belongs to the
    // released instance.
    ItemManager* items = ItemManager::Instance();

    // Drops the shared instance so that the next test starts with an empty manager.
    void TearDown() override { ItemManager::Release(); }

    // Loads one item table holding `elements` under a group.
    bool LoadItems(const std::string& elements, const std::string& root = "ItemBaseAttribute") {
        // The elements sit two levels below the root, so `Group` becomes their groupKey. Another
        // root name gives a well-formed file that the loader has to refuse.
        dir.Write("items.xml", "<?xml version=\"1.0\" encoding=\"gb2312\" ?>\n<" + root + ">\n<Group>\n" +
                                   elements + "\n</Group>\n</" + root + ">\n");
        // The captured text is thrown away, so a test that checks a message calls the loader
        // directly instead.
        testing::internal::CaptureStdout();
        bool loaded = items->LoadItemBases("items.xml");
        testing::internal::GetCapturedStdout();
        return loaded;
    }
    // Expects exactly one loaded item and returns it. ASSERT cannot be used in a function that
    // returns a value, so a wrong count does not stop here; callers assert the load first. The
    // reference is good only until the manager is released.
    const ItemBase& Only() {
        EXPECT_EQ(items->GetItemBases().size(), 1u);
        return items->GetItemBases().front();
    }
};

TEST_F(ItemManagerTest, SampleTablesHoldEveryKindOfItem) {
    // The root has to be set before Load, which looks for its tables below it.
    sbase::SetLocalizationRoot((testsupport::ContentDir() / "Localization/zh_cn").string());
    items->Load();
    std::set<int> slots;
    for (const ItemBase& base : items->GetItemBases()) slots.insert(base.slotType);
    EXPECT_EQ(slots.size(), 17u) << "every equipment slot, consumables and items without a slot";

    const ItemBase* sword = items->FindItemBase(1001);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->nameKey, "Sword01");
    EXPECT_EQ(sword->groupKey, "Swords");
    EXPECT_EQ(sword->slotType, EquipSlotWeapon);
    EXPECT_EQ(sword->attack.size(), 10u);
    // An item without an attack list gets ten zeros, so a length of 15 can only come from the
    // table.
    EXPECT_EQ(items->FindItemBase(1099)->attack.size(), 15u);
    EXPECT_EQ(items->GetItemBaseId(4001), 4001);
    // 0 is the answer for an unknown id.
    EXPECT_EQ(items->GetItemBaseId(4999), 0);

    const ItemAppend* fury = items->FindItemAppend(108);
    ASSERT_NE(fury, nullptr);
    EXPECT_EQ(fury->kind, AttributeFuryAkRec);
    EXPECT_EQ(fury->values.size(), 15u);

    ASSERT_NE(items->FindForge(1001), nullptr);
    EXPECT_EQ(items->FindForge(1001)->costB.size(), 10u);
    ASSERT_NE(items->FindForge(5002), nullptr);
    // Both forge tables feed the one FindForge lookup. An equipment row never sets materialType,
    // so a 2 here shows that the row came from the material table.
    EXPECT_EQ(items->FindForge(5002)->materialType, 2);
    EXPECT_EQ(items->FindForge(9999), nullptr);
}

// The base table is malformed, the equipment forge table is not there at all, and the append and
// material tables are fine. Load has to report the first two on stdout and still make the rows of
// the other two findable.
TEST_F(ItemManagerTest, AFileThatFailsDoesNotStopTheOthers) {
    dir.Write("Localization/zh_cn/Settings/Sys/ItemBaseAttribute.xml",
              "<ItemBaseAttribute><G><A ID=\"1\"></G>");
    dir.Write("Localization/zh_cn/Settings/Sys/ItemAppendAttribute.xml",
              R"(<ItemAppendAttribute><Fire ID="3" /></ItemAppendAttribute>)");
    dir.Write("Localization/zh_cn/Settings/Sys/BijouForge.xml",
              R"(<BijouForge><B ID="5001" /></BijouForge>)");
    sbase::SetLocalizationRoot("./Localization/zh_cn");
    testing::internal::CaptureStdout();
    items->Load();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("ItemBaseAttribute.xml"), std::string::npos);
    // This test writes no such file, so the message is the one for a missing table, while the
    // check above is for one that does not parse.
    EXPECT_NE(printed.find("EquipForge.xml"), std::string::npos);
    EXPECT_TRUE(items->GetItemBases().empty());
    EXPECT_NE(items->FindItemAppend(3), nullptr);
    EXPECT_NE(items->FindForge(5001), nullptr);
}

TEST_F(ItemManagerTest, SlotTypeIsTheExactNameOfAnEquipmentSlot) {
    const std::pair<const char*, EquipSlot> cases[] = {
        {"ring", EquipSlotRing},
        {"Ring", EquipSlotNone},
        {"gem", EquipSlotNone},
        {"consume item", EquipSlotConsumeItem},
        {"Consume Item", EquipSlotNone},
        {"weapon", EquipSlotWeapon},
        {"", EquipSlotNone},
    };
    for (const auto& [text, slot] : cases) {
        // Each case needs an empty manager, so that Only sees this case's item and not one left
        // from the case before.
        ItemManager::Release();
        items = ItemManager::Instance();
        // An unknown slot name is no error: the load succeeds and the item just gets no slot.
        ASSERT_TRUE(LoadItems(std::string("<A ID=\"1\" Type=\"") + text + "\" />"));
        EXPECT_EQ(Only().slotType, slot) << text;
    }
}

// The first item has nothing but an id and shows the defaults; the second shows how attribute text
// is read.
TEST_F(ItemManagerTest, KeysAndDefaults) {
    ASSERT_TRUE(LoadItems(R"(<Plain ID="7" />)"));
    const ItemBase& plain = Only();
    EXPECT_EQ(plain.overlap, 1);
    EXPECT_EQ(plain.attack, Ints(10, 0));
    // An empty class list does not shut anyone out: HasClass takes it as suiting every class.
    EXPECT_TRUE(plain.classes.empty());
    EXPECT_EQ(plain.skillFlag, 20);
    EXPECT_EQ(plain.hand, 4);
    EXPECT_EQ(plain.faction, -1);
    // An item that names no sex or camp is bound to neither, so its tooltip says nothing of them
    // the same way in every game.
    EXPECT_EQ(plain.sexBind, -1);
    EXPECT_EQ(plain.camp, -1);
    EXPECT_EQ(plain.slotType, EquipSlotNone);
    // Both keys are element names: nameKey is the item's own element and groupKey the one around
    // it.
    EXPECT_EQ(plain.nameKey, "Plain");
    EXPECT_EQ(plain.groupKey, "Group");

    ItemManager::Release();
    items = ItemManager::Instance();
    ASSERT_TRUE(LoadItems(
        R"(<Full ID="8" Attack="5,6,7" Class="1,3" Distribution="2,7,9" MagicImmunity="3.7" BaseFraction="1.9,-2.5"
                 Icon="3,4" Sell="7" Hair="2" Equip="5" Overlap=" 12abc" Money="abc" Cure="0.5,x" Unknown="1">
             text content <!-- and a comment --> </Full>)"));
    // Numbers are read from the front of the text and the rest is ignored: " 12abc" gives 12,
    // "3.7" gives 3 and "abc" gives 0. The unknown attribute, the text and the XML comment inside
    // the element do not disturb the load.
    const ItemBase& full = Only();
    EXPECT_EQ(full.attack, Ints({5, 6, 7}));
    EXPECT_EQ(full.classes, Ints({1, 3}));
    EXPECT_EQ(full.distribution, Ints({2, 7, 9}));
    // The pair repeats the last two entries of "2,7,9", while the list above keeps all three.
    EXPECT_EQ(full.distributionPair[0], 7);
    EXPECT_EQ(full.distributionPair[1], 9);
    EXPECT_EQ(full.magicImmunity, 3);
    // Fractions are cut toward zero: 1.9 gives 1, where rounding would give 2, and -2.5 gives -2,
    // where flooring would give -3.
    EXPECT_EQ(full.baseFraction, Ints({1, -2}));
    EXPECT_EQ(full.icon[0], 3.0f);
    EXPECT_EQ(full.icon[1], 4.0f);
    // A single number fills the first entry of a pair and leaves the second at 0.
    EXPECT_EQ(full.sell[0], 7.0f);
    EXPECT_EQ(full.sell[1], 0.0f);
    EXPECT_FALSE(full.hair) << "only 1 means yes";
    EXPECT_TRUE(full.equip) << "anything but 0 means yes";
    EXPECT_EQ(full.overlap, 12);
    EXPECT_EQ(full.money, 0);
    // An unreadable entry counts as 0 and keeps its place in the list.
    EXPECT_EQ(full.cure, std::vector<float>({0.5f, 0.0f}));

    ItemRecord record;
    // The five -1 arguments leave the append slots empty; the three ones are level, append level
    // and count. The item is looked up by its id, so the table loaded above must still be in
    // place.
    CreateItemRecord(8, -1, -1, -1, -1, -1, 1, 1, 1, &record);
    EXPECT_TRUE(record.HasClass(3));
    EXPECT_FALSE(record.HasClass(2));
}

// A lone value counts as the last one: it goes to entry 1 of the pair, and entry 0 stays 0.
TEST_F(ItemManagerTest, SingleDistributionSetsOnlyTheLastValue) {
    ASSERT_TRUE(LoadItems(R"(<D ID="1" Distribution="5" />)"));
    EXPECT_EQ(Only().distribution, Ints({5}));
    EXPECT_EQ(Only().distributionPair[1], 5);
    EXPECT_EQ(Only().distributionPair[0], 0);
}

// Below Weapons the items lie one level deeper, so their group is the kind, such as Bows.
// Elsewhere the group is the element directly below the root, such as Armours.
TEST_F(ItemManagerTest, WeaponsAreGroupedByKind) {
    dir.Write("items.xml", R"(<ItemBaseAttribute>
        <Weapons><Bows><LongBow ID="1" /></Bows><Axes><Hatchet ID="2" /></Axes></Weapons>
        <Armours><Cap ID="3" /></Armours>
    </ItemBaseAttribute>)");
    ASSERT_TRUE(items->LoadItemBases("items.xml"));
    ASSERT_EQ(items->GetItemBases().size(), 3u);
    EXPECT_EQ(items->FindItemBase(1)->groupKey, "Bows");
    EXPECT_EQ(items->FindItemBase(2)->groupKey, "Axes");
    EXPECT_EQ(items->FindItemBase(3)->groupKey, "Armours");
}

// The list keeps both rows, but the lookup by id leads to one of them, so the list can be longer
// than the number of items that can be found.
TEST_F(ItemManagerTest, DuplicateIdsStayListedAndTheLaterOneIsFound) {
    ASSERT_TRUE(LoadItems(R"(<First ID="100" /><Second ID="100" />)"));
    EXPECT_EQ(items->GetItemBases().size(), 2u);
    EXPECT_EQ(items->FindItemBase(100)->nameKey, "Second");
}

// What counts is whether the attribute is there, not its value: ID="0" is a valid id and is kept,
// while the row without one is dropped and the load still succeeds.
TEST_F(ItemManagerTest, ItemWithoutIdIsSkipped) {
    ASSERT_TRUE(LoadItems(R"(<NoId Money="5" /><Kept ID="0" />)"));
    EXPECT_EQ(Only().nameKey, "Kept");
}

TEST_F(ItemManagerTest, PartIdsBeyondTenAreDropped) {
    ASSERT_TRUE(LoadItems(R"(<P ID="1" PartId="1,2,3,4,5,6,7,8,9,10,11,12" />)"));
    const ItemBase& base = Only();
    // Twelve ids meet ten places: entries 0 to 9 take the ids 1 to 10, and 11 and 12 are ignored
    // without failing the load.
    EXPECT_EQ(base.partIds[0], 1);
    EXPECT_EQ(base.partIds[9], 10);
}

// The largest would overflow the player's glow state, which holds the id plus one.
TEST_F(ItemManagerTest, GlowEffectIdsPastFourDigitsAreDropped) {
    dir.Write("items.xml", R"(<ItemBaseAttribute><Swords><Blade ID="1" ArmEff="0,301,9999,10000,3333333331"
        DefendEff="-1,2147483647" /></Swords></ItemBaseAttribute>)");
    // These warnings go to stderr, unlike the load failure message, which goes to stdout.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(items->LoadItemBases("items.xml"));
    const std::string printed = testing::internal::GetCapturedStderr();
    // A dropped id turns into 0 and keeps its place, so the list still has five entries. 9999 is
    // the largest id accepted, and 3333333331 would not even fit an int32_t.
    EXPECT_EQ(Only().armEff, Ints({0, 301, 9999, 0, 0}));
    // Only large ids are refused; -1 passes unchanged.
    EXPECT_EQ(Only().defendEff, Ints({-1, 0}));
    EXPECT_NE(printed.find("Item Blade: ArmEff id 10000 is beyond 9999"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Item Blade: DefendEff id 2147483647 is beyond 9999"), std::string::npos)
        << printed;
}

TEST_F(ItemManagerTest, WrongRootOrBrokenFileLoadsNothing) {
    // This file is well-formed and fails only because its root is named Items.
    EXPECT_FALSE(LoadItems(R"(<A ID="1" />)", "Items"));
    EXPECT_TRUE(items->GetItemBases().empty());

    // Here the A element is never closed, so the parse itself fails.
    dir.Write("broken.xml", "<ItemBaseAttribute><Group><A ID=\"1\" ></Group>");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(items->LoadItemBases("broken.xml"));
    // The whole output is compared, so the message must end with the path, without a line break.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "XML Load Failed broken.xml");
    EXPECT_TRUE(items->GetItemBases().empty());
}

// Values are stored in the order in which the attributes stand, whatever their numbers say: L2="5"
// before L1="1" gives {5, 1}. Since the append level picks by position, a table has to list L1
// first for level and value to agree.
TEST_F(ItemManagerTest, AppendValuesFollowTheOrderOfTheirAttributes) {
    dir.Write("appends.xml", R"(<ItemAppendAttribute>
        <Fire ID="3" Type="0" L2="5" L1="1" L16="9" Lx="9" Distribution="1,2" />
        <Bare ID="4" />
        <Early ID="6" Type="4" />
        <Late ID="6" Flag="1" />
    </ItemAppendAttribute>)");
    ASSERT_TRUE(items->LoadItemAppends("appends.xml"));
    const ItemAppend* fire = items->FindItemAppend(3);
    ASSERT_NE(fire, nullptr);
    // An append's nameKey is a C string, so it needs a comparison of text; EXPECT_EQ would compare
    // addresses.
    EXPECT_STREQ(fire->nameKey, "Fire");
    EXPECT_EQ(fire->kind, AttributeAttackA);
    // L16 and Lx are not taken as levels, or two nines would follow.
    EXPECT_EQ(fire->values, std::vector<float>({5.0f, 1.0f}));
    EXPECT_EQ(fire->distribution, Ints({1, 2}));

    const ItemAppend* bare = items->FindItemAppend(4);
    ASSERT_NE(bare, nullptr);
    // Type 0 is a real kind, as the Fire row shows, so a missing Type needs a value of its own.
    EXPECT_EQ(bare->kind, AttributeNone);
    EXPECT_EQ(bare->flag, 2);
    EXPECT_TRUE(bare->values.empty());

    EXPECT_STREQ(items->FindItemAppend(6)->nameKey, "Late");
    EXPECT_EQ(items->FindItemAppend(6)->flag, 1);
}

TEST_F(ItemManagerTest, AppendsBeyondTheSlotsAndOverlongTagsAreCut) {
    std::string xml = "<ItemAppendAttribute>\n";
    // Runs past the last slot on purpose: id 255 can still be found, 256 cannot, and the load
    // reports success all the same.
    for (int id = 1; id <= 260; ++id)
        xml += "<A" + std::to_string(id) + " ID=\"" + std::to_string(id) + "\" />\n";
    xml += "</ItemAppendAttribute>";
    dir.Write("many.xml", xml);
    ASSERT_TRUE(items->LoadItemAppends("many.xml"));
    EXPECT_NE(items->FindItemAppend(255), nullptr);
    EXPECT_EQ(items->FindItemAppend(256), nullptr);

    ItemManager::Release();
    items = ItemManager::Instance();
    std::string tag(200, 'T');
    dir.Write("long.xml", "<ItemAppendAttribute><" + tag + " ID=\"1\" /></ItemAppendAttribute>");
    ASSERT_TRUE(items->LoadItemAppends("long.xml"));
    // Of the 200 letters 127 are kept.
    EXPECT_EQ(std::string(items->FindItemAppend(1)->nameKey), std::string(127, 'T'));

    // A double-byte character across the limit is dropped whole.
    ItemManager::Release();
    items = ItemManager::Instance();
    // The character's two bytes would be the 127th and 128th of the name. A plain cut at 127 bytes
    // would keep half of it, so the name ends after 126.
    std::string wide = std::string(126, 'T') + platform::WideToAnsiText(L"火");
    dir.Write("wide.xml", "<ItemAppendAttribute><" + wide + " ID=\"1\" /></ItemAppendAttribute>");
    ASSERT_TRUE(items->LoadItemAppends("wide.xml"));
    EXPECT_EQ(std::string(items->FindItemAppend(1)->nameKey), std::string(126, 'T'));
}

TEST_F(ItemManagerTest, MaterialRowsReplaceEquipmentRowsOfTheSameId) {
    // Row 10 is only in this table, row 20 is in both, and the last row has no id.
    dir.Write("equip.xml", R"(<EquipForge>
        <F ID="10" NextID="11" BadID="10" Probability="60" BaseProyAdd="90,80" AppendProyAdd="70" Amoney="5"
           Bmoney="1,2" Cmoney="3" MaterialType="2" MaterialProyAdd="9" Level="3" />
        <F ID="20" NextID="21" />
        <F NextID="99" />
    </EquipForge>)");
    dir.Write("bijou.xml", R"(<BijouForge>
        <B ID="20" NextID="22" MaterialType="3" MaterialProyAdd="15" BaseProyAdd="1" MaterialCharacter="2" />
    </BijouForge>)");
    // The result cannot tell success from failure, so the rows are checked through FindForge. The
    // material table comes second because its row 20 has to replace the one loaded here.
    EXPECT_FALSE(items->LoadEquipForge("equip.xml")) << "the forge loaders always answer false";
    EXPECT_FALSE(items->LoadBijouForge("bijou.xml"));

    const ForgeRecord* equip = items->FindForge(10);
    ASSERT_NE(equip, nullptr);
    EXPECT_EQ(equip->nextId, 11);
    EXPECT_EQ(equip->probability, 60);
    EXPECT_EQ(equip->baseRates, Ints({90, 80}));
    EXPECT_EQ(equip->costB, Ints({1, 2}));
    EXPECT_EQ(equip->materialType, 0) << "material keys belong to the material table";
    EXPECT_EQ(equip->materialRate, 0);

    const ForgeRecord* material = items->FindForge(20);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->nextId, 22);
    EXPECT_EQ(material->materialType, 3);
    EXPECT_EQ(material->materialRate, 15);
    // The material row does have a BaseProyAdd, but that key is not read from the material table.
    EXPECT_TRUE(material->baseRates.empty());
    EXPECT_EQ(items->FindForge(0), nullptr) << "a row without an id is skipped";
}

}  // namespace
