/*
 * Exercises how a player's bags, worn equipment, money and attribute totals change as game answers
 * are applied, and when an item may be used. The base fixture loads the item table and gives one
 * player four bags; tests write records straight into slots, call a player method and read the
 * slots back. A second fixture adds combat data, a message table, a notice feed and a captured net
 * client, so that requests and refusal notices can be checked too. Records are made from the
 * loaded item table, so loading has to come before the first one is made.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/item_base.h"
#include "data/item_data.h"
#include "data/item_manager.h"
#include "data/quest_manager.h"
#include "data/text_table.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "windows/notice_feed_fixture.h"
#include "windows/npc_quest/quest_view_ui.h"
#include "windows/social/special_msg_ui.h"
#include "world/combat_fixture.h"
#include "world/monster.h"
#include "world/object_fixture.h"
#include "world/player.h"
#include "world/player_skills.h"

namespace {

// Goes through the item manager instead of filling the record by hand, so the record gets its
// template from the loaded table. It therefore works only after the fixture's SetUp. The defaults
// give a single, unbound item of level 1.
ItemRecord Make(int32_t id, int8_t count = 1, int8_t level = 1, uint8_t bind = 0) {
    ItemData data;
    data.itemId = id;
    data.level = level;
    data.appendLevel = 1;
    data.count = count;
    data.bind = bind;
    ItemRecord record;
    ItemManager::Instance()->CreateItem(&data, &record);
    return record;
}

// A missing slot and an empty one both give 0, so tests can compare ids without checking pointers
// first, but cannot tell the two cases apart.
int32_t IdOf(const ItemRecord* record) {
    return record != nullptr && record->base != nullptr ? record->base->id : 0;
}

// Sample items: a main-hand sword, a two-hand sword, two one-hand javelins, an oak shield, a
// stack-of-99 potion, a stack-of-20 scroll, a stack-of-50 ore.
constexpr int32_t kSword = 1001;
constexpr int32_t kGreatSword = 1004;
constexpr int32_t kJavelin = 1013;
constexpr int32_t kJavelin2 = 1014;
constexpr int32_t kShield = 2011;
constexpr int32_t kPotion = 4001;
constexpr int32_t kScroll = 4101;
constexpr int32_t kOre = 5001;

// Holds the one player the tests act on. The other helpers count or fill slots over the whole bag
// array, which is why SetUp gives the player all four bags.
class PlayerItemsTest : public objecttest::ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        // The captured text is thrown away, which keeps whatever loading prints out of the test
        // output.
        testing::internal::CaptureStdout();
        ItemManager::Instance()->Load();
        testing::internal::GetCapturedStdout();
        player = NewPlayer(1);
        player->SetBagCount(4);
    }
    void TearDown() override {
        ItemManager::Release();
        ObjectTest::TearDown();
    }
    // Every owned bag slot but the `free` last ones holds an ore.
    void FillBags(int free) {
        // Counts down over the bags in order. With 4 bags of 24 slots and free = 2, the first 94
        // slots get an ore and (3,22) and (3,23) are left. Those last slots are skipped, not
        // cleared, so anything already in them stays. Items in the other slots are overwritten.
        int left = CPlayer::kBagCount * Bag::kSlots - free;
        for (Bag& bag : player->bags)
            for (ItemRecord& slot : bag.slots)
                if (left-- > 0) slot = Make(kOre);
    }
    // Items worn or in the bags.
    int32_t CountItems() const {
        // Occupied slots are found by taking the free ones from the total, so a stack counts as
        // one item whatever its size. The random test compares only the difference between two
        // calls, so a constant offset would cancel out.
        int32_t items = CPlayer::kBagCount * Bag::kSlots - player->CountFreeBagSlots();
        for (int32_t p = 0; p < kEquipPositions; ++p) items += player->GetEquipment(p)->base != nullptr;
        return items;
    }
    CPlayer* player = nullptr;
};

// Both pointers are taken once and reused through the whole test, so it also relies on the slots
// staying in place while their contents are used up, sold or destroyed.
TEST_F(PlayerItemsTest, BagAnswersRefuseOutsideIndexesAndLockedItems) {
    ItemRecord* potion = player->GetBagItem(0, 0);
    *potion = Make(kPotion, 10);
    ItemRecord* scroll = player->GetBagItem(1, 2);
    *scroll = Make(kScroll, 5);
    scroll->state = ITEM_FOR_SALE;
    // The player owns bags 0 to 3, so -1 and 4 are the nearest indexes outside on either side.
    for (int32_t bag : {-1, 4}) {
        EXPECT_EQ(player->GetBag(bag), nullptr) << bag;
        EXPECT_EQ(player->GetBagItem(bag, 0), nullptr) << bag;
        EXPECT_FALSE(player->MoveBagItem(bag, 0, 0, 1)) << "the source bag is checked";
        EXPECT_FALSE(player->SplitBagItem(bag, 0, 0, 1, 2));
        EXPECT_FALSE(player->ClearBagSlot(bag, 0));
        EXPECT_FALSE(player->ConsumeBagItem(bag, 0, 1));
        EXPECT_FALSE(player->SellMarkedItem(bag, 2));
    }
    // Here the source is valid and the target bag is the one outside.
    EXPECT_FALSE(player->MoveBagItem(0, 0, 4, 1));
    EXPECT_FALSE(player->ConsumeBagItem(0, 0, 0)) << "a count below 1";
    EXPECT_FALSE(player->ConsumeBagItem(0, 0, 11)) << "more than the stack";
    EXPECT_FALSE(player->ConsumeBagItem(1, 2, 1)) << "locked";
    EXPECT_FALSE(player->ClearBagSlot(1, 2)) << "locked";
    // None of the refused calls above may have taken units, so the stack still holds its 10.
    EXPECT_EQ(potion->count, 10);

    EXPECT_TRUE(player->ConsumeBagItem(0, 0, 4));
    EXPECT_EQ(potion->count, 6);
    EXPECT_TRUE(player->ConsumeBagItem(0, 0, 6));
    EXPECT_EQ(potion->base, nullptr) << "the last units empty the slot";

    // A sale credits a fifth of each price, truncated: 5 scrolls at 25 give 25 money.
    player->money = 100;
    EXPECT_TRUE(player->SellMarkedItem(1, 2));
    EXPECT_EQ(player->money, 125);
    EXPECT_EQ(scroll->base, nullptr);
    *scroll = Make(kScroll, 5);
    // The new scroll was not marked ITEM_FOR_SALE, unlike the one sold above.
    EXPECT_FALSE(player->SellMarkedItem(1, 2)) << "only an item offered for sale";

    // A negative target empties the source: the item was destroyed.
    *potion = Make(kPotion, 3);
    EXPECT_TRUE(player->MoveBagItem(0, 0, -1, -1));
    EXPECT_EQ(potion->base, nullptr);
    EXPECT_EQ(player->GetEquipment(-1), nullptr);
    EXPECT_FALSE(player->RemoveEquipment(-1));
    EXPECT_FALSE(player->RemoveEquipment(15));
    int32_t refresh = 0;
    // The first call names a position that does not exist, the second a bag that does not exist.
    EXPECT_FALSE(player->UnequipToBag(0, 0, -1, &refresh));
    EXPECT_FALSE(player->UnequipToBag(4, 0, 3, &refresh));
}

TEST_F(PlayerItemsTest, AddingStacksConsumablesAndGivesOtherItemsASlotOfTheirOwn) {
    *player->GetBagItem(0, 0) = Make(kOre, 10);
    // An empty slot must be at hand for this, since the ore does not join the 10 already held.
    EXPECT_TRUE(player->AddItemToBags(Make(kOre, 5)));
    EXPECT_EQ(player->GetBagItem(0, 0)->count, 10) << "non-consumables never stack here";
    EXPECT_EQ(IdOf(player->GetBagItem(0, 1)), kOre);

    // Consumables fill the stacks over the bags; with no empty slot only when all fits.
    FillBags(0);
    *player->GetBagItem(1, 3) = Make(kPotion, 95);
    *player->GetBagItem(3, 23) = Make(kPotion, 90);
    // Stacks of 95 and 90 with a limit of 99 leave room for 4 and 9 units, 13 together. The next
    // calls try one unit more than that and then exactly that many.
    EXPECT_EQ(player->GetBagRoomForItem(&*player->GetBagItem(1, 3)), 4 + 9);
    EXPECT_FALSE(player->AddItemToBags(Make(kPotion, 14)));
    // 95 + 90: the refused 14 units were not used to fill up the stacks part of the way.
    EXPECT_EQ(player->CountItemById(kPotion), 185) << "a refusal changes nothing";
    EXPECT_TRUE(player->AddItemToBags(Make(kPotion, 13)));
    EXPECT_EQ(player->GetBagItem(1, 3)->count, 99);
    EXPECT_EQ(player->GetBagItem(3, 23)->count, 99);
    // A sword has no stack to join, and every slot is taken.
    EXPECT_FALSE(player->AddItemToBags(Make(kSword)));

    // Taking by template goes stack by stack; nothing matched is no success.
    ItemRecord want = Make(kPotion, 100);
    // Both stacks now hold 99. The 100 units empty the one in bag 1, which comes first, and take
    // the last unit from bag 3, leaving 98.
    EXPECT_TRUE(player->TakeItemFromBags(want));
    EXPECT_EQ(player->GetBagItem(1, 3)->base, nullptr);
    EXPECT_EQ(player->GetBagItem(3, 23)->count, 98);
    EXPECT_FALSE(player->TakeItemFromBags(Make(kScroll, 1)));
    ItemRecord better = Make(kPotion, 1, 5);
    EXPECT_FALSE(player->TakeItemFromBags(better)) << "a higher level than any held";
}

TEST_F(PlayerItemsTest, TradeGoodsTakeTheFreeSlotsAndWhatDoesNotFitIsDropped) {
    FillBags(2);
    const ItemRecord goods[] = {Make(kSword), Make(kShield), Make(kJavelin)};
    // Three goods meet two free slots. The result is false although the first two were placed, so
    // false does not mean that nothing changed.
    EXPECT_FALSE(player->PlaceInFreeSlots(goods, 3));
    EXPECT_EQ(IdOf(player->GetBagItem(3, 22)), kSword);
    EXPECT_EQ(IdOf(player->GetBagItem(3, 23)), kShield);
    EXPECT_NE(LoggedText().find("1 of 3 items found no free bag slot"), std::string::npos);
    EXPECT_EQ(player->CountFreeBagSlots(), 0);
}

TEST_F(PlayerItemsTest, APickedUpDropLandsInTheBagsWithItsNotice) {
    worldtest::MakeNoticeFeed();
    // The notice is of the other kind.
    worldtest::ShowOnlyNoticeKind(PERSONAL_MSG_OTHER);
    auto* monster = Keep(new CMonster());
    // Only drop 2 is filled. The indexes tried below cover both ends outside the corpse's drop
    // slots, an empty drop and a missing monster, and none of them may use up the real drop.
    monster->drops[2] = Make(kScroll, 7);
    monster->dropCount = 1;
    EXPECT_FALSE(player->PickUpItem(monster, 8));
    EXPECT_FALSE(player->PickUpItem(monster, -1));
    EXPECT_FALSE(player->PickUpItem(monster, 0)) << "an empty drop";
    EXPECT_FALSE(player->PickUpItem(nullptr, 2));
    ASSERT_TRUE(player->PickUpItem(monster, 2));
    EXPECT_EQ(player->CountItemById(kScroll), 7);
    EXPECT_EQ(monster->drops[2].base, nullptr);
    EXPECT_EQ(monster->dropCount, 0);
    const std::vector<std::wstring> notices = worldtest::NoticeLines();
    ASSERT_EQ(notices.size(), 1u);
    const std::wstring text = notices[0];
    // The notice is the table's text, then the item between "[&" and "&]", then the count. Only
    // the two ends are compared, so the test does not depend on how the item itself is written.
    EXPECT_EQ(text.substr(0, std::wstring(TextTable::Instance()->GetMessage("YouObtainItem")).size() + 2),
              std::wstring(TextTable::Instance()->GetMessage("YouObtainItem")) + L"[&");
    EXPECT_EQ(text.substr(text.size() - 5), L"&]x 7");

    // Full bags: the drop stays for the next try. A stack takes what it has room for, and the
    // rest stays on the corpse; no item of the bags is lost.
    FillBags(0);
    monster->drops[0] = Make(kSword);
    monster->dropCount = 1;
    // No slot is empty and a sword cannot be stacked, so nothing moves and the drop is still there
    // afterwards.
    EXPECT_FALSE(player->PickUpItem(monster, 0));
    EXPECT_EQ(IdOf(&monster->drops[0]), kSword);
    *player->GetBagItem(2, 4) = Make(kScroll, 18);
    monster->drops[1] = Make(kScroll, 5);
    monster->dropCount = 2;
    // The stack of 18 takes 2 units to reach its limit of 20, and 3 of the 5 stay on the corpse. A
    // partial pick-up returns false as well, so a caller cannot take false to mean that the bags
    // are unchanged.
    EXPECT_FALSE(player->PickUpItem(monster, 1));
    EXPECT_EQ(player->GetBagItem(2, 4)->count, 20);
    EXPECT_EQ(monster->drops[1].count, 3);
    // The sword and the rest of the scrolls are both still lying there.
    EXPECT_EQ(monster->dropCount, 2);
    // One less than the number of slots, because the test itself replaced one ore with the scroll
    // stack.
    EXPECT_EQ(player->CountItemById(kOre), CPlayer::kBagCount * Bag::kSlots - 1);
    worldtest::DropNoticeFeed();
}

TEST_F(PlayerItemsTest, EquippingFromTheBagsExchangesWithTheSourceSlot) {
    // Both hands full with every slot taken: a two-hand weapon is refused.
    ASSERT_TRUE(player->EquipItemById(Make(kJavelin).ToItemData()));
    // The first javelin went to the main hand, so this one goes to the off hand. A two-hand weapon
    // then has to take both off.
    ASSERT_TRUE(player->EquipItemById(Make(kJavelin2).ToItemData()));
    FillBags(0);
    *player->GetBagItem(2, 5) = Make(kGreatSword);
    // Stands for an item locked while its use waits for an answer. Even a refusal has to release
    // it, or the slot would stay locked.
    player->GetBagItem(2, 5)->state = ITEM_USE_WAITING;
    EXPECT_FALSE(player->EquipFromBag(2, 5));
    EXPECT_EQ(player->GetBagItem(2, 5)->state, ITEM_FREE) << "the answer unlocks it all the same";
    EXPECT_EQ(IdOf(player->GetEquipment(EQUIP_OFF_HAND)), kJavelin2);

    // One free slot: the off hand's javelin goes there, the main one into the source slot.
    player->GetBagItem(3, 23)->Clear();
    ASSERT_TRUE(player->EquipFromBag(2, 5));
    EXPECT_EQ(IdOf(player->GetEquipment(EQUIP_MAIN_HAND)), kGreatSword);
    // The sword was made unbound, so wearing it is what bound it.
    EXPECT_EQ(player->GetEquipment(EQUIP_MAIN_HAND)->bind, 1);
    EXPECT_EQ(IdOf(player->GetEquipment(EQUIP_OFF_HAND)), 0);
    EXPECT_EQ(IdOf(player->GetBagItem(2, 5)), kJavelin);
    EXPECT_EQ(IdOf(player->GetBagItem(3, 23)), kJavelin2);
    // The prefix follows the weapon in hand and goes back to "normal" below once the hand is
    // empty.
    EXPECT_EQ(player->animationPrefix, "twohands");

    // A consumable through the same answer loses one unit; the last one empties the slot.
    *player->GetBagItem(0, 0) = Make(kPotion, 2);
    EXPECT_TRUE(player->EquipFromBag(0, 0));
    EXPECT_EQ(player->GetBagItem(0, 0)->count, 1);
    EXPECT_TRUE(player->EquipFromBag(0, 0));
    EXPECT_EQ(player->GetBagItem(0, 0)->base, nullptr);

    // Taking the weapon off into an empty slot, then into an occupied one (an exchange).
    player->GetBagItem(0, 1)->Clear();
    int32_t refresh = 0;
    // The slot was cleared just above, so this is a plain move and the refresh value names only
    // the weapon.
    ASSERT_TRUE(player->UnequipToBag(0, 1, EQUIP_MAIN_HAND, &refresh));
    EXPECT_EQ(refresh, CPlayer::kRefreshWeapon);
    EXPECT_EQ(IdOf(player->GetBagItem(0, 1)), kGreatSword);
    EXPECT_EQ(player->animationPrefix, "normal");
    ASSERT_TRUE(player->EquipItemById(Make(kSword).ToItemData()));
    // Slot (0,1) still holds the great sword from the step before. The two weapons change places,
    // and the refresh value reports the exchange.
    ASSERT_TRUE(player->UnequipToBag(0, 1, EQUIP_MAIN_HAND, &refresh));
    EXPECT_EQ(refresh, CPlayer::kRefreshExchanged);
    EXPECT_EQ(IdOf(player->GetEquipment(EQUIP_MAIN_HAND)), kGreatSword);
    EXPECT_EQ(IdOf(player->GetBagItem(0, 1)), kSword);
    EXPECT_FALSE(player->UnequipToBag(0, 1, EQUIP_OFF_HAND, &refresh))
        << "a great sword never goes to the off hand";
}

// Attribute totals equal the sum over the worn items after every answer, whatever the order.
TEST_F(PlayerItemsTest, TotalsFollowTheWornItemsThroughRandomAnswers) {
    // Mostly hands, where one item can take two others off, and a few single positions.
    const int32_t wearable[] = {1001, 1004, 1007, 1010, 1013, 1014, 1016, 2011,
                                2201, 2003, 2004, 3001, 3002, 3003, 2001};
    // One bag, and answers that mostly name its first slots, where the items are.
    player->SetBagCount(1);
    // A fixed seed gives the same steps on each run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 random(20261215);
    auto pick = [&](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    for (int step = 0; step < 200; ++step) {
        // One draw in five gives bag -1, which destroys the item in a take-off or a move and has
        // to be refused by the equip calls.
        const int32_t bag = pick(0, 4) == 4 ? -1 : 0;  // now and then "nowhere"
        const int32_t slot = pick(0, 5);
        const int32_t position = pick(0, 14);
        int32_t refresh = 0;
        const int32_t before = CountItems();
        int32_t change = 0;  // items the answer adds (+1) or destroys (-1)
        // Weighted: adds and equips most, the rest less often.
        constexpr int32_t kOps[20] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 4, 5, 5, 5};
        // Of the 20 entries 5 add an item, 6 equip, 3 take off, 2 move, 1 removes outright and 3
        // equip at a given position. Changing the table changes these odds, and with them how full
        // the bag and the hands get.
        switch (kOps[pick(0, 19)]) {
            case 0:
                // Adding fails once the bag is full, and then the count must stay the same. Random
                // levels from 1 to 8 make items of one id differ.
                if (player->AddItemToBags(
                        Make(wearable[pick(0, std::size(wearable) - 1)], 1, static_cast<int8_t>(pick(1, 8)))))
                    change = 1;
                break;
            case 1:
                player->EquipFromBag(bag, slot);
                break;
            case 2: {
                // Read before the call, since a successful take-off empties the position. An item
                // is destroyed only if one was worn, the call succeeded and the target was
                // nowhere.
                const bool worn = player->GetEquipment(position)->base != nullptr;
                if (player->UnequipToBag(bag, slot, position, &refresh) && bag < 0 && worn) change = -1;
                break;
            }
            case 3: {
                const int32_t from = 0;
                const ItemRecord* source = player->GetBagItem(from, slot);
                // As with the take-off, the source is looked at first, because moving it to
                // nowhere empties it.
                const bool held = source != nullptr && source->base != nullptr;
                if (player->MoveBagItem(from, slot, bag, pick(0, 5)) && bag < 0 && held) change = -1;
                break;
            }
            case 4:
                // Removing does not put the item into a bag, so a worn one counts as destroyed. An
                // empty position changes nothing.
                if (player->GetEquipment(position)->base != nullptr) change = -1;
                player->RemoveEquipment(position);
                break;
            default:
                // The result is not looked at: whether the call equips, exchanges or refuses, the
                // number of items must stay the same.
                player->EquipBagItemAt(bag, slot, position);
                break;
        }
        // Checked before the totals, because a lost or doubled item would make them hard to
        // interpret.
        ASSERT_EQ(CountItems(), before + change) << "an item lost or made";
        // Built from nothing at each step, while the player's own totals are kept up from answer
        // to answer. An item whose attributes were added or taken off twice, or not at all, shows
        // up as a difference.
        AttributeTotals sum;
        for (int32_t p = 0; p < kEquipPositions; ++p) {
            // A copy, so that summing cannot change the item being worn.
            ItemRecord worn = *player->GetEquipment(p);
            worn.ApplyAttributes(sum);
        }
        const AttributeTotals& t = player->attributes;
        SCOPED_TRACE(step);
        ASSERT_EQ(t.MaxHP, sum.MaxHP);
        ASSERT_EQ(t.MaxMP, sum.MaxMP);
        ASSERT_EQ(t.AttackA, sum.AttackA);
        ASSERT_EQ(t.DefenceA, sum.DefenceA);
        ASSERT_EQ(t.AddMagicAk, sum.AddMagicAk);
        ASSERT_EQ(t.AddMagicRec, sum.AddMagicRec);
        ASSERT_EQ(t.Hit, sum.Hit);
        ASSERT_EQ(t.Miss, sum.Miss);
        ASSERT_EQ(t.FuryAkAdd, sum.FuryAkAdd);
        ASSERT_EQ(t.FuryAkRec, sum.FuryAkRec);
        ASSERT_EQ(t.InjureImbibe, sum.InjureImbibe);
        ASSERT_EQ(t.State, sum.State);
        ASSERT_EQ(t.StateImmunity, sum.StateImmunity);
        // Fractional totals can differ by rounding, because the player's were reached by adding
        // and taking off in another order. The whole-number ones above must match exactly.
        ASSERT_NEAR(t.PhysicalDamage, sum.PhysicalDamage, 1e-4);
        ASSERT_NEAR(t.MagicDamage, sum.MagicDamage, 1e-4);
        ASSERT_NEAR(t.AcceptCure, sum.AcceptCure, 1e-4);
        ASSERT_NEAR(t.Cure, sum.Cure, 1e-4);
    }
}

}  // namespace

namespace {

// A message table of keys shown as themselves, UTF-16 as the game's.
std::string KeyTable(std::initializer_list<const char*> keys) {
    // The two bytes are the UTF-16 little-endian mark, so each ASCII character that follows is
    // written as its own byte and then a zero byte.
    std::string bytes = "\xFF\xFE";
    for (const char* key : keys) {
        // The braces append a list of exactly two characters. A string literal would end at its
        // first zero byte and lose it.
        for (const char* c = key; *c != '\0'; ++c) bytes += {*c, '\0'};
        bytes += {'\t', '\0'};
        for (const char* c = key; *c != '\0'; ++c) bytes += {*c, '\0'};
        bytes += {'\r', '\0', '\n', '\0'};
    }
    return bytes;
}

// Player 77 has level 10, class 1 and faction 1. The three templates made by hand cover
// requirements for which the tests below use no item of the loaded table.
class UseItemTest : public PlayerItemsTest {
protected:
    void SetUp() override {
        PlayerItemsTest::SetUp();
        using combattest::Section;
        data = std::make_unique<combattest::CombatData>(
            dir_.path(), Section("1010", {{"Name", "Tome"}, {"EquipFlag", "1"}, {"CtrlType", "3"}}));
        dir_.Write("combat_root/Text/Message.dat", KeyTable({"EffectText", "WStringNull"}));
        // Deleting the current table makes the next Instance() call create a new one, which then
        // loads the keys written just above. Without this, texts loaded earlier could answer
        // instead.
        delete TextTable::Instance();
        TextTable::Instance()->Load();
        worldtest::MakeNoticeFeed();
        g_pNetClient = &net;
        player->level = 10;
        player->playerClass = 1;
        player->faction = 1;
        player->serverId = 77;
        hat.id = 9101;
        hat.equip = true;
        hat.slotType = EquipSlotHead;
        hat.faction = 2;
        blade.id = 9102;
        blade.equip = true;
        blade.slotType = EquipSlotWeapon;
        blade.hand = 3;
        relic.id = 9103;
        relic.equip = true;
        relic.slotType = EquipSlotConsumeItem;
    }
    void TearDown() override {
        // The client is a member of this fixture, so the global pointer must not outlive the test.
        g_pNetClient = nullptr;
        worldtest::DropNoticeFeed();
        data.reset();
        PlayerItemsTest::TearDown();
    }
    // The record keeps the address of the template, not a copy, so the template must live as long
    // as the record is used.
    static ItemRecord Of(const ItemBase& base) {
        ItemRecord record;
        record.base = &base;
        return record;
    }
    std::vector<std::wstring> Notices() const { return worldtest::NoticeLines(); }

    std::unique_ptr<combattest::CombatData> data;
    FakeNetClient net;
    ItemBase hat;    // head gear of faction 2
    ItemBase blade;  // an auxiliary-hand weapon
    ItemBase relic;  // worn, but of the consumables' kind
};

TEST_F(UseItemTest, TheUseCheckFollowsRequirementsHandsAndSkills) {
    // A copy that differs from the hat only in its faction, so the two cases show that the faction
    // alone decides. It is declared before the cases because their records point at it.
    ItemBase ownHat = hat;
    ownHat.faction = 1;
    struct Case {
        const char* what;
        std::vector<int32_t> worn;
        bool bagsFull;
        ItemRecord item;
        bool result;
    };
    const Case cases[] = {
        {"a javelin", {}, false, Make(kJavelin), true},
        {"a sword above the player's level", {}, false, Make(1002), false},
        {"a staff of another class", {}, false, Make(1019), false},
        {"head gear of another faction", {}, false, Of(hat), false},
        {"head gear of the player's faction", {}, false, Of(ownHat), true},
        {"a worn item of no position", {}, false, Of(relic), false},
        {"a main-hand sword beside a one-hand weapon", {kJavelin, kJavelin2}, false, Make(kSword), false},
        {"a two-hand sword with hands and bags full", {kJavelin, kJavelin2}, true, Make(kGreatSword), false},
        {"a two-hand sword with room", {kJavelin, kJavelin2}, false, Make(kGreatSword), true},
        {"an auxiliary blade beside a one-hand weapon", {kJavelin}, false, Of(blade), false},
        {"an auxiliary blade beside a two-hand one, bags full", {kGreatSword}, true, Of(blade), true},
        {"a potion whose skill is not worn", {}, false, Make(kPotion), true},
        {"a tome without the fire bolt", {}, false, Make(4104), false},
        {"ore: no skill, no quest", {}, false, Make(kOre), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with nothing worn and empty bags, so that no case depends on the one
        // before.
        for (int32_t p = 0; p < kEquipPositions; ++p) player->RemoveEquipment(p);
        for (Bag& bag : player->bags)
            for (ItemRecord& slot : bag.slots) slot.Clear();
        for (int32_t id : c.worn) ASSERT_TRUE(player->EquipItemById(Make(id).ToItemData()));
        // Filled after the equipping, so the worn items are settled first. Full bags refuse the
        // two-hand sword, which has to take off two javelins, but not the auxiliary blade, which
        // replaces only the great sword.
        if (c.bagsFull) FillBags(0);
        EXPECT_EQ(player->UseItem(&c.item), c.result);
    }
    // Notices gather over all fourteen cases, so a single line also shows that the other refusals
    // stay silent.
    EXPECT_EQ(Notices(), std::vector<std::wstring>{L"EffectText"}) << "only the tome tells why";
    EXPECT_FALSE(player->UseItem(nullptr));

    // Once the fire bolt is learnt the tome may be read; a cast under way is broken off.
    LearntSkills()[1001] = 1;
    ItemRecord tome = Make(4104);
    player->state = STATE_CAST;
    EXPECT_TRUE(player->UseItem(&tome));
    // The messages were not cleared since SetUp, so exactly one also proves that none of the cases
    // above sent anything. Its type stands in bytes 2 and 3, low byte first.
    ASSERT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(net.sent[0][2] | net.sent[0][3] << 8, MSG_SKILL_INTERRUPT);
}

TEST_F(UseItemTest, AQuestItemAsksForAnUnknownQuestAndShowsAKnownOne) {
    const ItemRecord letter = Make(4102);  // quest 3
    ASSERT_TRUE(player->UseItem(&letter));
    // Low byte first throughout: size 12, type 0x2757, four zero bytes, then quest id 3.
    const std::vector<unsigned char> request = {12, 0, 0x57, 0x27, 0, 0, 0, 0, 3, 0, 0, 0};
    ASSERT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(net.sent[0], request);

    QuestRecord* quest = QuestManager::Instance()->GetQuest(3);
    // This flag is all that changes between the two uses of the same letter, so it alone decides
    // between asking for the quest and showing it.
    quest->known = 1;
    ASSERT_TRUE(player->UseItem(&letter));
    EXPECT_EQ(net.sent.size(), 1u) << "nothing more is asked";
    ASSERT_TRUE(QuestViewUI::HasInstance());
    EXPECT_EQ(QuestViewUI::GetInstance()->GetQuest(), quest);
    EXPECT_TRUE(QuestViewUI::GetInstance()->IsShown());
    // The view still points at the quest record, so it goes before the manager that holds the
    // record.
    QuestViewUI::DestroyInstance();
    QuestManager::Release();
}

}  // namespace

// The bags' stamp moves at every call that may change the bags or hands a slot out to change,
// and at no look that cannot; a new player's stamp is one no player had.
TEST_F(PlayerItemsTest, TheBagsStampMovesAtEveryChangeAndNoPlainLook) {
    *player->GetBagItem(0, 0) = Make(kPotion, 10);
    // Reading through a const reference picks the const overloads of GetBag and GetBagItem. The
    // other overloads hand out a slot that can be written to, so they move the stamp even if the
    // caller only reads.
    const CPlayer& viewed = *player;
    // Compares for a difference, not for a larger value: a viewer only needs to know that its copy
    // of the bags may be out of date.
    const auto moves = [&](const std::function<void()>& step) {
        const uint64_t before = player->GetBagsStamp();
        step();
        return player->GetBagsStamp() != before;
    };
    EXPECT_FALSE(moves([&] {
        viewed.GetBag(0);
        viewed.GetBagItem(0, 0);
        viewed.CountItemById(kPotion);
        viewed.CountFreeBagSlots();
        player->SetBagCount(4);
    })) << "looks and an unchanged count";
    // The steps run in this order on one player, so each starts from what the last one left. The
    // split, for example, names the slot that the move before it filled, and Reset comes last
    // because it would take away the items the others need.
    const struct {
        const char* step;
        std::function<void()> run;
    } changes[] = {
        {"GetBag", [&] { player->GetBag(1); }},
        {"GetBagItem", [&] { player->GetBagItem(1, 2); }},
        {"PutBagItem", [&] { player->PutBagItem(1, 3, nullptr); }},
        {"SetBagCount", [&] { player->SetBagCount(3); }},
        {"FindItemById", [&] { player->FindItemById(kPotion, nullptr, nullptr); }},
        {"AddItemToBags", [&] { player->AddItemToBags(Make(kOre, 1)); }},
        {"MoveBagItem", [&] { player->MoveBagItem(0, 0, 0, 1); }},
        {"SplitBagItem", [&] { player->SplitBagItem(0, 1, 0, 2, 1); }},
        {"TakeItemFromBags", [&] { player->TakeItemFromBags(Make(kPotion, 1)); }},
        {"Reset", [&] { player->Reset(); }},
    };
    for (const auto& c : changes) EXPECT_TRUE(moves(c.run)) << c.step;
    // The player has just been reset, so this also shows that a reset does not bring it back to
    // the stamp a new player starts with.
    EXPECT_NE(NewPlayer(2)->GetBagsStamp(), player->GetBagsStamp());
}
