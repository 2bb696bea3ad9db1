/*
 * Checks a player's stall from both sides: the owner's offers, which point at records in the bags,
 * and another player's goods, which the viewer holds as records inside that stall. Offers are laid
 * out as three pages of six, so a place is found at page * 6 + slot. An item must be locked for
 * the stall before it can be offered; a sale then pays the owner and empties the bag slot, while a
 * purchase pays the seller and fills the buyer's bag. Titles are kept in a wide and a code-page
 * form that must agree.
 */
#include "world/stall.h"

#include <gtest/gtest.h>

#include <string>

#include "data/item_base.h"
#include "platform/win/code_page.h"
#include "windows/possessions_fixture.h"
#include "world/bag.h"
#include "world/player.h"

namespace {

TEST(StallTest, TitlesBelow120CharactersAreKeptInBothForms) {
    Stall stall;
    AssignWideAndNarrow(L"\u6742\u8d27 shop", stall);
    EXPECT_EQ(stall.name, L"\u6742\u8d27 shop");
    // The two Chinese characters take two bytes each in GBK, the rest one, so the test relies on
    // that system code page.
    EXPECT_EQ(stall.narrowName, "\xD4\xD3\xBB\xF5 shop");

    // The limit counts characters, not bytes: 119 of these make 238 bytes and are still kept.
    const std::wstring longest(119, L'\u5e97');
    AssignWideAndNarrow(longest, stall);
    EXPECT_EQ(stall.name, longest);
    EXPECT_EQ(stall.narrowName.size(), 238u);

    // A title one character too long is not cut. Both forms end up empty, even though the stall
    // held a valid title just before.
    AssignWideAndNarrow(std::wstring(120, L'a'), stall);
    EXPECT_TRUE(stall.name.empty());
    EXPECT_TRUE(stall.narrowName.empty());
}

// A title from a message, in the system code page, comes out as its wide form would, whether it
// repeats the title before it or not.
TEST(StallTest, ACodePageTitleTakesTheFormsOfItsWideText) {
    // 238 bytes that pair up into 119 characters, the longest title kept. The next one has only
    // 120 bytes but also 120 characters, so it is refused.
    const std::string longest(2 * 119, '\xB5');
    const std::string tooLong(120, 'a');
    // The order matters: a good and a refused title are each followed by themselves, and "Potions"
    // returns after others have come between, so a result remembered from the wrong title would
    // show.
    for (const std::string& title :
         {std::string("\xD4\xD3\xBB\xF5 shop"), std::string("\xD4\xD3\xBB\xF5 shop"), std::string("Potions"),
          tooLong, tooLong, longest, std::string("Potions"), std::string()}) {
        Stall fromCodePage, fromWide;
        // Filled beforehand so that a call leaving either form untouched is noticed, above all for
        // the refused and the empty title.
        fromCodePage.name = L"stale";
        fromCodePage.narrowName = "stale";
        AssignCodePageTitle(title, fromCodePage);
        AssignWideAndNarrow(platform::AnsiToWideText(title), fromWide);
        EXPECT_EQ(fromCodePage.name, fromWide.name) << title;
        EXPECT_EQ(fromCodePage.narrowName, fromWide.narrowName) << title;
    }
}

// Clear unlocks only the records whose state is the stall's own, 6. A record locked by something
// else, here 3, loses its offer but keeps its lock, since freeing it would break the other use.
TEST(StallTest, ClearFreesTheOffersAndEmptiesTheViewedGoods) {
    ItemBase base;
    ItemRecord onSale;
    onSale.base = &base;
    onSale.state = 6;
    ItemRecord inTrade;
    inTrade.base = &base;
    inTrade.state = 3;
    Stall stall;
    stall.open = 1;
    stall.name = L"Wares";
    stall.slots[0] = StallSlot{&onSale, 10, 2, 0, {7, 8}};
    stall.slots[17] = StallSlot{&inTrade, 5, 0, 0, {1, 1}};
    stall.viewedItems[3].base = &base;
    stall.viewedItems[3].count = 4;
    stall.viewedItems[3].bind = 1;
    stall.viewedItems[3].state = 6;

    stall.Clear();
    EXPECT_EQ(onSale.state, 0) << "back in the bags, free";
    EXPECT_EQ(inTrade.state, 3) << "another lock is not the stall's";
    for (const StallSlot& slot : stall.slots) {
        EXPECT_EQ(slot.item, nullptr);
        EXPECT_EQ(slot.money + slot.bijou + slot.serial[0] + slot.serial[1], 0);
    }
    const ItemRecord& viewed = stall.viewedItems[3];
    EXPECT_EQ(viewed.base, nullptr);
    EXPECT_EQ(viewed.count + viewed.bind + viewed.state + viewed.level + viewed.appendLevel, 0);
    EXPECT_EQ(stall.open, 1) << "the open flag is the stall message's";
    EXPECT_EQ(stall.name, L"Wares");
}

using possessionstest::kSword;
using possessionstest::kTownScroll;

// The main player's own stall, and the Trader's stall as the main player sees it.
class StallOffersTest : public possessionstest::PossessionsTest {
protected:
    // The lock goes on before the item enters the bag, as SetOwnItem refuses an unlocked one. The
    // pointer returned is to the bag's own record, not to the local copy that ends here.
    ItemRecord* OnSale(int32_t bag, int32_t slot, int32_t id, int32_t count = 1) {
        ItemRecord item = Item(id, count);
        item.state = ITEM_ON_STALL;
        main->PutBagItem(bag, slot, &item);
        return main->GetBagItem(bag, slot);
    }
    // Puts an offer on the Trader's stall as the main player would see it. No count is passed; the
    // record comes out with a count of 1.
    bool View(int32_t page, int32_t slot, int32_t id, int32_t money, int32_t bijou, int32_t bind = 0) {
        return other->stall.SetViewedItem(page, slot, id, kNoAppends, 3, 2, bind, money, bijou, kSerial);
    }
    static constexpr int32_t kNoAppends[5] = {-1, -1, -1, -1, -1};
    static constexpr int32_t kSerial[2] = {77, 78};
};

TEST_F(StallOffersTest, OffersStayWithinThreePagesOfSix) {
    OnSale(1, 23, kSword);
    struct Case {
        int32_t page, slot, bag, bagSlot;
    };
    // Each row breaks one bound and keeps the other three values valid. The first four have a bad
    // page or slot and are used again below for the calls that take no bag.
    const Case refused[] = {{-1, 0, 1, 23}, {3, 0, 1, 23}, {0, -1, 1, 23}, {0, 6, 1, 23},
                            {0, 0, -1, 23}, {0, 0, 4, 23}, {0, 0, 1, -1},  {0, 0, 1, 24}};
    for (const Case& c : refused) {
        EXPECT_FALSE(main->stall.SetOwnItem(c.page, c.slot, c.bag, c.bagSlot, 5, 0, kSerial))
            << c.page << " " << c.slot << " " << c.bag << " " << c.bagSlot;
    }
    for (const Case& c : {refused[0], refused[1], refused[2], refused[3]}) {
        EXPECT_FALSE(main->stall.RemoveItem(c.page, c.slot));
        EXPECT_FALSE(View(c.page, c.slot, kSword, 5, 0)) << c.page << " " << c.slot;
    }
    for (const ItemRecord& viewed : other->stall.viewedItems) EXPECT_EQ(viewed.base, nullptr);
    for (const StallSlot& offer : main->stall.slots) EXPECT_EQ(offer.item, nullptr);

    ItemRecord free = Item(kSword);
    main->PutBagItem(0, 0, &free);
    EXPECT_FALSE(main->stall.SetOwnItem(0, 0, 0, 0, 5, 0, kSerial)) << "not locked for the stall";
    // The last place there is: page 2, slot 5 gives 2 * 6 + 5 = 17. Bag slot 23 is likewise the
    // highest accepted, since 24 was refused above.
    EXPECT_TRUE(main->stall.SetOwnItem(2, 5, 1, 23, 5, 1, kSerial));
    EXPECT_EQ(main->stall.slots[17].item, main->GetBagItem(1, 23));
    EXPECT_EQ(main->stall.slots[17].serial[1], 78);
    EXPECT_TRUE(main->stall.RemoveItem(2, 5));
    EXPECT_EQ(main->GetBagItem(1, 23)->state, ITEM_FREE);
    EXPECT_EQ(main->stall.slots[17].item, nullptr);
    EXPECT_FALSE(main->stall.RemoveItem(2, 5)) << "nothing on sale there any more";
    main->SetBagCount(1);
    OnSale(0, 1, kSword);
    EXPECT_FALSE(main->stall.SetOwnItem(0, 0, 1, 23, 5, 0, kSerial)) << "a bag not owned";
}

TEST_F(StallOffersTest, AViewedPlaceTakesOneOfferUntilTheStallIsCleared) {
    ASSERT_TRUE(View(1, 2, kTownScroll, 40, 0, 1));
    // Page 1, slot 2 is place 8. The reference stays good throughout because the records lie
    // inside the stall and are emptied in place.
    const ItemRecord& viewed = other->stall.viewedItems[8];
    ASSERT_NE(viewed.base, nullptr);
    EXPECT_EQ(viewed.state, ITEM_ON_STALL);
    EXPECT_EQ(viewed.bind, 1);
    EXPECT_EQ(viewed.count, 1);
    EXPECT_EQ(viewed.level, 3);
    EXPECT_FALSE(View(1, 2, kSword, 1, 0));

    main->money = 100;
    // The slot comes before the buyer and the page after, so this names page 1, slot 2. OnSold
    // takes them in the same order.
    ASSERT_TRUE(other->stall.OnBought(kSerial, 2, main, 1));
    EXPECT_NE(viewed.base, nullptr) << "the bought record keeps its contents";
    // Because the bought record keeps its base, the place still counts as taken; only Clear opens
    // it for a new offer.
    EXPECT_FALSE(View(1, 2, kSword, 1, 0));
    other->stall.Clear();
    EXPECT_TRUE(View(1, 2, kSword, 1, 0));

    // -1 is no real price, so a value still at -1 after the call shows that FindPrice found no
    // match and wrote nothing.
    int32_t money = -1, bijou = -1;
    const ItemRecord sword = Item(kSword);
    other->stall.FindPrice(sword, money, bijou);
    EXPECT_EQ(money, 1);
    EXPECT_EQ(bijou, 0);
    money = bijou = -1;
    other->stall.FindPrice(Item(kSword, 2), money, bijou);
    EXPECT_EQ(money, -1) << "another count is another offer";
}

// Both prices are paid in, 10 + 120 = 130 and 1 + 9 = 10, but the notice names only the money. The
// second sale asks no money, and there the notice names the 6 bijou instead.
TEST_F(StallOffersTest, ASaleNamesTheBuyerAndBringsBothPrices) {
    ItemRecord* scrolls = OnSale(2, 4, kTownScroll, 7);
    main->stall.SetOwnItem(0, 3, 2, 4, 120, 9, kSerial);
    main->money = 10;
    main->bijou = 1;
    EXPECT_FALSE(main->stall.OnSold(4, other, 0)) << "a free slot";
    EXPECT_FALSE(main->stall.OnSold(3, other, -1));
    EXPECT_TRUE(main->stall.OnSold(3, other, 0));
    EXPECT_EQ(Notices(), std::vector<std::wstring>{L"Trader从您的摊位买走了[" + Name(kTownScroll) +
                                                   L"]x 7\uFF0C收入 120 金钱"});
    EXPECT_EQ(main->money, 130);
    EXPECT_EQ(main->bijou, 10) << "both prices are paid";
    // The sale empties the bag's record in place, so the pointer taken earlier still shows the
    // result.
    EXPECT_EQ(scrolls->base, nullptr);
    EXPECT_EQ(main->stall.slots[3].item, nullptr);

    OnSale(2, 5, kSword);
    main->stall.SetOwnItem(0, 3, 2, 5, 0, 6, kSerial);
    main->stall.OnSold(3, other, 0);
    EXPECT_EQ(Notices().back(), L"Trader从您的摊位买走了[" + Name(kSword) + L"]x 1\uFF0C收入 6 钻石");
}

TEST_F(StallOffersTest, APurchaseNeedsTheSerialAndThePrice) {
    ASSERT_TRUE(View(0, 0, kSword, 50, 4));
    main->money = 60;
    // One bijou short of the 4 asked, while the money would do. Since the money is still 60
    // afterwards, both prices must be checked before either is taken.
    main->bijou = 3;
    other->money = 1;
    // Differs from the real serial in the second number only, so both halves have to be compared.
    const int32_t wrongSerial[2] = {77, 79};
    EXPECT_FALSE(other->stall.OnBought(wrongSerial, 0, main, 0));
    EXPECT_FALSE(other->stall.OnBought(kSerial, 0, main, 0)) << "bijou short";
    EXPECT_FALSE(other->stall.OnBought(kSerial, 1, main, 0)) << "a free slot";
    EXPECT_FALSE(other->stall.OnBought(kSerial, 0, nullptr, 0));
    EXPECT_FALSE(other->stall.OnBought(kSerial, 0, main, 3));
    EXPECT_EQ(main->money, 60);
    EXPECT_EQ(main->GetBagItem(0, 0)->base, nullptr);
    EXPECT_TRUE(Notices().empty());

    // With the missing bijou the same call succeeds: the buyer goes from 60 and 4 to 10 and 0, the
    // seller from 1 to 51 money and gains the 4 bijou.
    main->bijou = 4;
    ASSERT_TRUE(other->stall.OnBought(kSerial, 0, main, 0));
    ASSERT_NE(main->GetBagItem(0, 0)->base, nullptr);
    EXPECT_EQ(main->GetBagItem(0, 0)->base->id, kSword);
    EXPECT_EQ(main->GetBagItem(0, 0)->state, ITEM_FREE);
    EXPECT_EQ(main->money, 10);
    EXPECT_EQ(main->bijou, 0);
    EXPECT_EQ(other->money, 51);
    EXPECT_EQ(other->bijou, 4);
    EXPECT_EQ(Notices(), std::vector<std::wstring>{L"您从Trader的摊位买到了[" + Name(kSword) +
                                                   L"]x 1\uFF0C花费 50 金钱"});
    EXPECT_EQ(other->stall.slots[0].item, nullptr);

    ASSERT_TRUE(View(0, 1, kSword, 0, 1));
    // Full bags leave the sword nowhere to go, so the purchase is refused and the price of 1 bijou
    // is not taken from the 5.
    FillBags(*main);
    main->bijou = 5;
    EXPECT_FALSE(other->stall.OnBought(kSerial, 1, main, 0)) << "no room";
    EXPECT_EQ(main->bijou, 5);
    EXPECT_EQ(other->stall.viewedItems[1].state, ITEM_FREE) << "the lock went before the bags refused";
}

}  // namespace
