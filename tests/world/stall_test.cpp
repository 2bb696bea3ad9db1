/*
 * Checks how a stall keeps its title in two encodings and what clearing it leaves behind. The
 * second case lends the stall pointers to local ItemRecords, so it can see through them which
 * records Clear changed. It also fills a viewed item by hand, because those are held by value and
 * have to be emptied field by field.
 */
#include "world/stall.h"

#include <gtest/gtest.h>

#include <string>

#include "data/item_base.h"

namespace {

TEST(StallTest, TitlesBelow120CharactersAreKeptInBothForms) {
    Stall stall;
    AssignWideAndNarrow(L"\u6742\u8d27 shop", stall);
    EXPECT_EQ(stall.name, L"\u6742\u8d27 shop");
    EXPECT_EQ(stall.narrowName, "\xD4\xD3\xBB\xF5 shop");

    // The limit counts characters, not bytes: each of these 119 takes two bytes in the narrow
    // form, which gives 238.
    const std::wstring longest(119, L'\u5e97');
    AssignWideAndNarrow(longest, stall);
    EXPECT_EQ(stall.name, longest);
    EXPECT_EQ(stall.narrowName.size(), 238u);

    // At 120 characters both forms end up empty; the title assigned just before is not kept.
    AssignWideAndNarrow(std::wstring(120, L'a'), stall);
    EXPECT_TRUE(stall.name.empty());
    EXPECT_TRUE(stall.narrowName.empty());
}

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

}  // namespace
