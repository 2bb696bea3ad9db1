/*
 * Drives a player's bags and equipment through the answers that move, stack, sell, wear and
 * destroy items, and checks every slot touched. Make() turns an id into a full record through the
 * item table, which is why the fixture loads that table before a test creates any item. FillBags()
 * brings the bags to a known fullness, so the tests can reach the cases with little or no room.
 * The last test runs random answers and holds the player to two rules: no item is lost or made,
 * and the attribute totals match what is worn.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

#include "data/item_base.h"
#include "data/item_data.h"
#include "data/item_manager.h"
#include "data/quest_manager.h"
#include "data/text_table.h"
#include "msg/fake_net_client.h"
#include "msg/message_pump.h"
#include "windows/special_msg_ui.h"
#include "world/combat_fixture.h"
#include "world/monster.h"
#include "world/object_fixture.h"
#include "world/player.h"
#include "world/player_skills.h"

namespace {

// Goes through ItemData, so a test item is built by CreateItem from id, level and count, just as
// the table defines it. The append level is always 1.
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

// A missing record and an empty slot both give 0, so tests can compare ids without checking for
// null first.
int32_t IdOf(const ItemRecord* record) { return record != nullptr && record->base != nullptr ? record->base->id : 0; }

// Sample items: a main-hand sword, a two-hand sword, two one-hand javelins, an oak shield, a
// stack-of-99 potion, a stack-of-20 scroll, a stack-of-50 ore.
constexpr int32_t kSword = 1001;
constexpr int32_t kGreatSword = 1004;
constexpr int32_t kJavelin = 1013;
constexpr int32_t kJavelin2 = 1014;
constexpr int32_t kShield = 2011;
constexpr int32_t kPotion = 4001;
constexpr int32_t kScroll = 4004;
constexpr int32_t kOre = 5001;

// Gives each test a fresh player with four bags, so bag indexes 0 to 3 are valid and -1 and 4 lie
// just outside. The output of the item table's Load is captured and dropped to keep the test log
// short.
class PlayerItemsTest : public objecttest::ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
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
        // Four bags of 24 slots make 96, so FillBags(2) fills 94 and skips slots 22 and 23 of the
        // last bag. Filled slots lose what they held, but skipped ones are not cleared and keep
        // it.
        int left = CPlayer::kBagCount * Bag::kSlots - free;
        for (Bag& bag : player->bags)
            for (ItemRecord& slot : bag.slots)
                if (left-- > 0) slot = Make(kOre);
    }
    // Items worn or in the bags.
    int32_t CountItems() const {
        // Counts occupied slots, not units: a stack of 99 is one item. Moving an item between bag
        // and body therefore leaves the sum unchanged.
        int32_t items = CPlayer::kBagCount * Bag::kSlots - player->CountFreeBagSlots();
        for (int32_t p = 0; p < kEquipPositions; ++p) items += player->GetEquipment(p)->base != nullptr;
        return items;
    }
    CPlayer* player = nullptr;
};

TEST_F(PlayerItemsTest, BagAnswersRefuseOutsideIndexesAndLockedItems) {
    // The pointers lead to the slots themselves, not to copies, so the later checks see what each
    // answer did to the bag.
    ItemRecord* potion = player->GetBagItem(0, 0);
    *potion = Make(kPotion, 10);
    ItemRecord* scroll = player->GetBagItem(1, 2);
    *scroll = Make(kScroll, 5);
    // Marking the scroll for sale locks it against being consumed or cleared, and it is also what
    // SellMarkedItem requires further down.
    scroll->state = ITEM_FOR_SALE;
    for (int32_t bag : {-1, 4}) {
        EXPECT_EQ(player->GetBag(bag), nullptr) << bag;
        EXPECT_EQ(player->GetBagItem(bag, 0), nullptr) << bag;
        EXPECT_FALSE(player->MoveBagItem(bag, 0, 0, 1)) << "the source bag is checked";
        EXPECT_FALSE(player->SplitBagItem(bag, 0, 0, 1, 2));
        EXPECT_FALSE(player->ClearBagSlot(bag, 0));
        EXPECT_FALSE(player->ConsumeBagItem(bag, 0, 1));
        EXPECT_FALSE(player->SellMarkedItem(bag, 2));
    }
    // A target bag of 4 is refused and the potion stays. A negative target is different: it
    // destroys the item, as shown near the end of this test.
    EXPECT_FALSE(player->MoveBagItem(0, 0, 4, 1));
    EXPECT_FALSE(player->ConsumeBagItem(0, 0, 0)) << "a count below 1";
    EXPECT_FALSE(player->ConsumeBagItem(0, 0, 11)) << "more than the stack";
    EXPECT_FALSE(player->ConsumeBagItem(1, 2, 1)) << "locked";
    EXPECT_FALSE(player->ClearBagSlot(1, 2)) << "locked";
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
    EXPECT_FALSE(player->SellMarkedItem(1, 2)) << "only an item offered for sale";

    // A negative target empties the source: the item was destroyed.
    *potion = Make(kPotion, 3);
    EXPECT_TRUE(player->MoveBagItem(0, 0, -1, -1));
    EXPECT_EQ(potion->base, nullptr);
    // Valid equipment positions run from 0 to 14, so -1 and 15 are the nearest ones outside.
    EXPECT_EQ(player->GetEquipment(-1), nullptr);
    EXPECT_FALSE(player->RemoveEquipment(-1));
    EXPECT_FALSE(player->RemoveEquipment(15));
    int32_t refresh = 0;
    EXPECT_FALSE(player->UnequipToBag(0, 0, -1, &refresh));
    EXPECT_FALSE(player->UnequipToBag(4, 0, 3, &refresh));
}

TEST_F(PlayerItemsTest, AddingStacksConsumablesAndGivesOtherItemsASlotOfTheirOwn) {
    *player->GetBagItem(0, 0) = Make(kOre, 10);
    // The stack of 10 had room, but the 5 ores go to the first empty slot, right after it.
    EXPECT_TRUE(player->AddItemToBags(Make(kOre, 5)));
    EXPECT_EQ(player->GetBagItem(0, 0)->count, 10) << "non-consumables never stack here";
    EXPECT_EQ(IdOf(player->GetBagItem(0, 1)), kOre);

    // Consumables fill the stacks over the bags; with no empty slot only when all fits.
    FillBags(0);
    *player->GetBagItem(1, 3) = Make(kPotion, 95);
    *player->GetBagItem(3, 23) = Make(kPotion, 90);
    // Stacks hold 99, so 95 leaves room for 4 and 90 for 9, 13 in all.
    EXPECT_EQ(player->GetBagRoomForItem(&*player->GetBagItem(1, 3)), 4 + 9);
    // 14 is one more than fits. The add is all or nothing here, so the sum stays 95 + 90 = 185 and
    // neither stack is topped up.
    EXPECT_FALSE(player->AddItemToBags(Make(kPotion, 14)));
    EXPECT_EQ(player->CountItemById(kPotion), 185) << "a refusal changes nothing";
    EXPECT_TRUE(player->AddItemToBags(Make(kPotion, 13)));
    EXPECT_EQ(player->GetBagItem(1, 3)->count, 99);
    EXPECT_EQ(player->GetBagItem(3, 23)->count, 99);
    // A sword cannot join a stack, and no slot is empty.
    EXPECT_FALSE(player->AddItemToBags(Make(kSword)));

    // Taking by template goes stack by stack; nothing matched is no success.
    ItemRecord want = Make(kPotion, 100);
    // Of the 100 wanted, 99 come from the stack in bag 1, which empties its slot, and the last one
    // from bag 3, leaving 98.
    EXPECT_TRUE(player->TakeItemFromBags(want));
    EXPECT_EQ(player->GetBagItem(1, 3)->base, nullptr);
    EXPECT_EQ(player->GetBagItem(3, 23)->count, 98);
    EXPECT_FALSE(player->TakeItemFromBags(Make(kScroll, 1)));
    // The template asks for level 5 while the potions held are level 1, so nothing matches,
    // although the id does.
    ItemRecord better = Make(kPotion, 1, 5);
    EXPECT_FALSE(player->TakeItemFromBags(better)) << "a higher level than any held";
}

TEST_F(PlayerItemsTest, TradeGoodsTakeTheFreeSlotsAndWhatDoesNotFitIsDropped) {
    FillBags(2);
    const ItemRecord goods[] = {Make(kSword), Make(kShield), Make(kJavelin)};
    // False means that not everything fitted, not that nothing was placed: the first two items go
    // into the two free slots, in order, and only the javelin is left out.
    EXPECT_FALSE(player->PlaceInFreeSlots(goods, 3));
    EXPECT_EQ(IdOf(player->GetBagItem(3, 22)), kSword);
    EXPECT_EQ(IdOf(player->GetBagItem(3, 23)), kShield);
    EXPECT_NE(LoggedText().find("1 of 3 items found no free bag slot"), std::string::npos);
    EXPECT_EQ(player->CountFreeBagSlots(), 0);
}

TEST_F(PlayerItemsTest, APickedUpDropLandsInTheBagsWithItsNotice) {
    // The notice window is made before the pick-up so that the notice has somewhere to go; it is
    // destroyed at the end so that its lines do not reach the next test.
    CSpecialMsgUI::GetInstance();
    auto* monster = Keep(new CMonster());
    monster->drops[2] = Make(kScroll, 7);
    monster->dropCount = 1;
    // Each refusal has its own cause: an index outside the drops at either end, an empty drop, and
    // no monster. The filled drop is at index 2, so index 0 is empty.
    EXPECT_FALSE(player->PickUpItem(monster, 8));
    EXPECT_FALSE(player->PickUpItem(monster, -1));
    EXPECT_FALSE(player->PickUpItem(monster, 0)) << "an empty drop";
    EXPECT_FALSE(player->PickUpItem(nullptr, 2));
    ASSERT_TRUE(player->PickUpItem(monster, 2));
    EXPECT_EQ(player->CountItemById(kScroll), 7);
    // A successful pick-up empties the drop and lowers the monster's count, so the same item
    // cannot be taken twice.
    EXPECT_EQ(monster->drops[2].base, nullptr);
    EXPECT_EQ(monster->dropCount, 0);
    const auto& notices = CSpecialMsgUI::GetInstance()->GetNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, PERSONAL_MSG_OTHER);
    const std::wstring text = notices[0].text;
    // The notice is the table's message, then the item between "[&" and "&]", then "x" and the
    // count. The + 2 covers the two characters of "[&", and the last five characters are "&]x 7".
    EXPECT_EQ(text.substr(0, std::wstring(TextTable::Instance()->GetMessage("YouObtainItem")).size() + 2),
              std::wstring(TextTable::Instance()->GetMessage("YouObtainItem")) + L"[&");
    EXPECT_EQ(text.substr(text.size() - 5), L"&]x 7");

    // Full bags: the drop stays for the next try.
    FillBags(0);
    monster->drops[0] = Make(kSword);
    monster->dropCount = 1;
    // The refusal must not clear the drop, or the item would be lost to a player who makes room
    // and tries again.
    EXPECT_FALSE(player->PickUpItem(monster, 0));
    EXPECT_EQ(IdOf(&monster->drops[0]), kSword);
    CSpecialMsgUI::DestroyInstance();
}

TEST_F(PlayerItemsTest, EquippingFromTheBagsExchangesWithTheSourceSlot) {
    // Both hands full with every slot taken: a two-hand weapon is refused.
    ASSERT_TRUE(player->EquipItemById(Make(kJavelin).ToItemData()));
    ASSERT_TRUE(player->EquipItemById(Make(kJavelin2).ToItemData()));
    FillBags(0);
    *player->GetBagItem(2, 5) = Make(kGreatSword);
    player->GetBagItem(2, 5)->state = ITEM_USE_WAITING;
    EXPECT_FALSE(player->EquipFromBag(2, 5));
    EXPECT_EQ(player->GetBagItem(2, 5)->state, ITEM_FREE) << "the answer unlocks it all the same";
    EXPECT_EQ(IdOf(player->GetEquipment(EQUIP_OFF_HAND)), kJavelin2);

    // One free slot: the off hand's javelin goes there, the main one into the source slot.
    player->GetBagItem(3, 23)->Clear();
    ASSERT_TRUE(player->EquipFromBag(2, 5));
    EXPECT_EQ(IdOf(player->GetEquipment(EQUIP_MAIN_HAND)), kGreatSword);
    // Make() left bind at 0, so the 1 comes from putting the weapon on.
    EXPECT_EQ(player->GetEquipment(EQUIP_MAIN_HAND)->bind, 1);
    EXPECT_EQ(IdOf(player->GetEquipment(EQUIP_OFF_HAND)), 0);
    EXPECT_EQ(IdOf(player->GetBagItem(2, 5)), kJavelin);
    EXPECT_EQ(IdOf(player->GetBagItem(3, 23)), kJavelin2);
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
    // The slot was just cleared, so the sword simply moves and only the weapon needs refreshing;
    // with empty hands the animation prefix returns to "normal".
    ASSERT_TRUE(player->UnequipToBag(0, 1, EQUIP_MAIN_HAND, &refresh));
    EXPECT_EQ(refresh, CPlayer::kRefreshWeapon);
    EXPECT_EQ(IdOf(player->GetBagItem(0, 1)), kGreatSword);
    EXPECT_EQ(player->animationPrefix, "normal");
    ASSERT_TRUE(player->EquipItemById(Make(kSword).ToItemData()));
    // Now the slot holds the great sword and the hand a sword, so the two change places and
    // refresh reports an exchange.
    ASSERT_TRUE(player->UnequipToBag(0, 1, EQUIP_MAIN_HAND, &refresh));
    EXPECT_EQ(refresh, CPlayer::kRefreshExchanged);
    EXPECT_EQ(IdOf(player->GetEquipment(EQUIP_MAIN_HAND)), kGreatSword);
    EXPECT_EQ(IdOf(player->GetBagItem(0, 1)), kSword);
    EXPECT_FALSE(player->UnequipToBag(0, 1, EQUIP_OFF_HAND, &refresh)) << "a great sword never goes to the off hand";
}

// Attribute totals equal the sum over the worn items after every answer, whatever the order.
TEST_F(PlayerItemsTest, TotalsFollowTheWornItemsThroughRandomAnswers) {
    const int32_t wearable[] = {1001, 1004, 1007, 1010, 1013, 1014, 1016, 2001, 2002, 2003, 2004, 2005, 2006,
                                2007, 2008, 2009, 2010, 2011, 3001, 3002, 3003, 3004, 7001, 8001, 8101};
    // The fixed seed repeats the same sequence on each run, so a failing step can be reached
    // again.
    std::mt19937 random(20261215);
    auto pick = [&](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); };
    for (int step = 0; step < 200; ++step) {
        // Bag -1 comes up on purpose: as the target of a move or an unequip it destroys the item,
        // which the count has to allow for.
        const int32_t bag = pick(-1, 3);
        const int32_t slot = pick(0, 23);
        const int32_t position = pick(0, 14);
        int32_t refresh = 0;
        const int32_t before = CountItems();
        int32_t change = 0;  // items the answer adds (+1) or destroys (-1)
        switch (pick(0, 5)) {
            case 0:
                if (player->AddItemToBags(
                        Make(wearable[pick(0, std::size(wearable) - 1)], 1, static_cast<int8_t>(pick(1, 8)))))
                    change = 1;
                break;
            case 1:
                player->EquipFromBag(bag, slot);
                break;
            case 2: {
                // Whether something is worn is read before the call, since afterwards the position
                // is empty. Only a successful answer with a negative bag and a worn item destroys
                // one.
                const bool worn = player->GetEquipment(position)->base != nullptr;
                if (player->UnequipToBag(bag, slot, position, &refresh) && bag < 0 && worn) change = -1;
                break;
            }
            case 3: {
                const int32_t from = pick(0, 3);
                // The source slot is also looked at first, because the move itself empties it.
                // Moving an empty slot out must not count as a loss.
                const ItemRecord* source = player->GetBagItem(from, slot);
                const bool held = source != nullptr && source->base != nullptr;
                if (player->MoveBagItem(from, slot, bag, pick(0, 23)) && bag < 0 && held) change = -1;
                break;
            }
            case 4:
                if (player->GetEquipment(position)->base != nullptr) change = -1;
                player->RemoveEquipment(position);
                break;
            default:
                player->EquipBagItemAt(bag, slot, position);
                break;
        }
        // Refusals, moves and exchanges leave change at 0, so an item duplicated or dropped on the
        // way stops the run at the very step that did it.
        ASSERT_EQ(CountItems(), before + change) << "an item lost or made";
        AttributeTotals sum;
        for (int32_t p = 0; p < kEquipPositions; ++p) {
            // Works on a copy, and adds up from nothing at each step. The player's totals are kept
            // from answer to answer, so an item added twice or never taken off shows as a
            // difference.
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
        // These totals are compared with a small tolerance, since adding and taking off fractions
        // in varying order leaves rounding differences.
        ASSERT_NEAR(t.PhysicalDamage, sum.PhysicalDamage, 1e-4);
        ASSERT_NEAR(t.MagicDamage, sum.MagicDamage, 1e-4);
        ASSERT_NEAR(t.AcceptCure, sum.AcceptCure, 1e-4);
        ASSERT_NEAR(t.Cure, sum.Cure, 1e-4);
    }
}

}  // namespace
