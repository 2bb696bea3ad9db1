/*
 * Tests a trade between the main player and a partner: the offering of items and amounts, removal,
 * cancelling, completion, and what happens when the partner leaves. The two Trade objects point at
 * each other, so a change on one side also sets the state of the other. The player's own items are
 * offered from his bags with PutItem, while the partner's arrive as plain ItemData through
 * ShowPartnerTradeItem. Completion and cancelling both end with the two sides unlinked and empty.
 */
#include "world/trade.h"

#include <gtest/gtest.h>

#include <string>

#include "data/item_base.h"
#include "state/main_module_state.h"
#include "windows/possessions_fixture.h"
#include "world/bag.h"
#include "world/player.h"

namespace {

using possessionstest::kHealPotion;
using possessionstest::kSword;
using possessionstest::kTownScroll;

// The main player in a trade with the Trader, each side's partner set as the trade message
// sets them.
class TradeTest : public possessionstest::PossessionsTest {
protected:
    // The base class provides main and other, so it runs first. Both links are needed, since each
    // side reaches the other's state only through its own partner.
    void SetUp() override {
        PossessionsTest::SetUp();
        main->trade.SetPartner(other);
        other->trade.SetPartner(main);
    }
    // Returns the bag's own record and not the local one it was made from, so a test can compare
    // pointers and see the item's state change while it is offered.
    ItemRecord* BagItem(int32_t slot, int32_t id, int32_t count = 1) {
        const ItemRecord item = Item(id, count);
        main->PutBagItem(0, slot, &item);
        return main->GetBagItem(0, slot);
    }
    // The count is an int8_t, so a stack given this way cannot exceed 127.
    ItemData Data(int32_t id, int8_t count) {
        ItemData data;
        data.itemId = id;
        data.level = 1;
        data.appendLevel = 1;
        data.count = count;
        return data;
    }
};

TEST_F(TradeTest, OnlyFreeUnboundItemsAreOfferedInTheTwelveSlots) {
    Trade& trade = main->trade;
    ItemRecord* sword = BagItem(0, kSword);
    ItemRecord* potion = BagItem(1, kHealPotion, 5);
    ItemRecord* bound = BagItem(2, kTownScroll);
    bound->bind = 1;
    ItemRecord* locked = BagItem(3, kTownScroll);
    locked->state = ITEM_FOR_SALE;

    // A bad index or a null item is turned away before the offer is touched, which is why changed
    // is still 0 below. A bound or locked item is refused later, after changed has been set.
    for (int32_t index : {-1, 12}) EXPECT_FALSE(trade.PutItem(sword, index)) << index;
    EXPECT_FALSE(trade.PutItem(nullptr, 0));
    EXPECT_EQ(trade.changed, 0);
    EXPECT_FALSE(trade.PutItem(bound, 0));
    EXPECT_FALSE(trade.PutItem(locked, 0));
    EXPECT_EQ(trade.changed, 1) << "a refused item still marks the offer";
    EXPECT_EQ(trade.itemCount, 0);
    // The refusal must leave the item's own lock as it was, not turn it into the trade's or free
    // it.
    EXPECT_EQ(locked->state, ITEM_FOR_SALE);

    EXPECT_TRUE(trade.PutItem(sword, 4));
    EXPECT_EQ(sword->state, ITEM_IN_TRADE);
    EXPECT_EQ(trade.itemCount, 1);
    EXPECT_EQ(trade.state, Trade::kStateChanged);
    EXPECT_EQ(other->trade.state, Trade::kStateChanged);
    // The sword lies in slot 4, so the search finds slot 0: it looks for the first gap, not the
    // place after the last item.
    EXPECT_EQ(trade.FirstFreeSlot(), 0);

    // Cleared so that the next check can tell whether the repeated offer writes it again.
    trade.changed = 0;
    EXPECT_FALSE(trade.PutItem(sword, 4)) << "already there";
    EXPECT_EQ(trade.changed, 0);

    // Replacing takes the sword out and puts the potion in, so the count goes down and up and ends
    // at 1.
    EXPECT_TRUE(trade.PutItem(potion, 4));
    EXPECT_EQ(sword->state, ITEM_FREE) << "the replaced item is free again";
    EXPECT_EQ(trade.itemCount, 1);
    EXPECT_EQ(trade.items[4], potion);
}

TEST_F(TradeTest, AnUnchangedAmountLeavesBothOffersAlone) {
    Trade& trade = main->trade;
    trade.SetMoney(50);
    EXPECT_EQ(other->trade.state, Trade::kStateChanged);
    // Set by hand to a value other than kStateChanged, so that any write to either state would
    // show.
    other->trade.state = 2;
    trade.state = 2;
    trade.changed = 0;
    trade.SetMoney(50);
    // The bijou amount starts at 0, so offering 0 is no change, just as offering 50 twice is none.
    trade.SetBijou(0);
    EXPECT_EQ(other->trade.state, 2);
    EXPECT_EQ(trade.state, 2);
    EXPECT_EQ(trade.changed, 0);
    trade.SetBijou(3);
    EXPECT_EQ(other->trade.state, Trade::kStateChanged);
    EXPECT_EQ(trade.bijou, 3);
}

TEST_F(TradeTest, RemovalsNeedAPartnerAndASlotOfTheTwelve) {
    // Uses the two ends of the range, slots 11 and 0. The three refusals that follow must leave
    // the count at 2.
    ASSERT_TRUE(ShowPartnerTradeItem(*other, 11, Data(kSword, 1)));
    ASSERT_TRUE(ShowPartnerTradeItem(*other, 0, Data(kHealPotion, 2)));
    EXPECT_FALSE(ShowPartnerTradeItem(*other, 12, Data(kSword, 1)));
    EXPECT_FALSE(ShowPartnerTradeItem(*other, -1, Data(kSword, 1)));
    EXPECT_FALSE(ShowPartnerTradeItem(*other, 3, Data(99999, 1))) << "not in the item table";
    Trade& trade = other->trade;
    EXPECT_EQ(trade.itemCount, 2);

    for (int32_t index : {-1, 12}) EXPECT_FALSE(trade.RemoveItem(index)) << index;
    // Set on the main player's side to show that removing from the partner's offer marks this side
    // as changed.
    main->trade.state = 2;
    EXPECT_TRUE(trade.RemoveItem(11));
    EXPECT_EQ(trade.items[11], nullptr);
    EXPECT_EQ(trade.itemCount, 1);
    EXPECT_EQ(main->trade.state, Trade::kStateChanged);
    // Removing from an empty slot succeeds, but the count stays at 1 instead of falling to 0 while
    // slot 0 is still filled.
    EXPECT_TRUE(trade.RemoveItem(11));
    EXPECT_EQ(trade.itemCount, 1) << "an empty slot takes nothing off the count";

    // Without a partner the removal is refused and the item stays, though the slot is valid and
    // filled.
    trade.SetPartner(nullptr);
    EXPECT_FALSE(trade.RemoveItem(0));
    EXPECT_NE(trade.items[0], nullptr);
}

TEST_F(TradeTest, ACancelFreesBothSides) {
    ItemRecord* sword = BagItem(0, kSword);
    main->trade.PutItem(sword, 0);
    main->trade.SetMoney(10);
    ShowPartnerTradeItem(*other, 0, Data(kHealPotion, 2));
    main->trade.Cancel();
    // One call on the main player's side must clear both, so the partner's offer gets the same
    // checks.
    for (const Trade* trade : {&main->trade, &other->trade}) {
        EXPECT_FALSE(trade->HasPartner());
        EXPECT_EQ(trade->state, Trade::kStateNone);
        EXPECT_EQ(trade->money + trade->itemCount, 0);
        EXPECT_EQ(trade->FirstFreeSlot(), 0);
    }
    EXPECT_EQ(sword->state, ITEM_FREE);
    // A cancel gives the sword back where it was: its bag slot still has a base and is not
    // emptied.
    EXPECT_NE(sword->base, nullptr) << "a cancelled trade keeps the bags";
}

// Objects are pooled and handed to the next player who comes into view: a partner who leaves,
// or is taken away by a map change, ends the trade as a cancel does, and the next player given
// his object neither inherits the trade nor feels the main player's later offers.
TEST_F(TradeTest, APartnerWhoLeavesEndsTheTradeAndTheNextPlayerInheritsNothing) {
    const struct {
        const char* what;
        void (*leave)();
    } cases[] = {
        {"removed", [] { GetMainModuleState().registry.RemovePlayer(300); }},
        {"the map changed", [] { GetMainModuleState().registry.ClearScene(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The round before this one took player 300 away, so he has to be listed again, and other
        // must be the object he now has.
        if (!GetMainModuleState().registry.FindPlayerById(300)) other = ListPlayer(300, "Trader");
        // Linked again in each round, because the trade of the round before ended with both
        // partners dropped.
        main->trade.SetPartner(other);
        other->trade.SetPartner(main);
        ItemRecord* sword = BagItem(0, kSword);
        ASSERT_TRUE(main->trade.PutItem(sword, 0));
        main->trade.SetMoney(10);
        ASSERT_TRUE(ShowPartnerTradeItem(*other, 3, Data(kHealPotion, 2)));
        // Gives the departing side a state that must be wiped, so that kStateNone on the next
        // player proves a reset.
        other->trade.state = Trade::kStateLocked;

        c.leave();
        EXPECT_EQ(main->trade.state, Trade::kStateNone);
        EXPECT_EQ(main->trade.money + main->trade.itemCount, 0);
        EXPECT_EQ(sword->state, ITEM_FREE) << "the offered sword is free in the bags again";

        CPlayer* stranger = GetMainModuleState().registry.AddPlayer(301, "Stranger", 0.0f, 0.0f, 1);
        // The checks below mean something only if the pool hands out the same object, so the test
        // stops here otherwise.
        ASSERT_EQ(stranger, other) << "the departed partner's object is handed on";
        EXPECT_EQ(stranger->trade.state, Trade::kStateNone);
        EXPECT_EQ(stranger->trade.itemCount, 0);
        EXPECT_EQ(stranger->trade.FirstFreeSlot(), 0);
        main->trade.SetMoney(20);
        EXPECT_EQ(stranger->trade.state, Trade::kStateNone) << "an offer reaches nobody";
        // Takes the 20 back off the main player's offer, and the next line returns the stranger's
        // object, so the next round starts clean.
        main->trade.Clear();
        GetMainModuleState().registry.RemovePlayer(301);
    }
}

TEST_F(TradeTest, TheLockAndUnlockLinesAreLoggedInUtf8) {
    main->trade.PutItem(BagItem(0, kSword), 0);
    main->trade.Cancel();
    // Offering the sword and cancelling has to leave both lines. The search compares bytes, so
    // text logged in another encoding would not be found.
    const std::string logged = LoggedText();
    EXPECT_NE(logged.find("Trade Line 120 非安全加锁"), std::string::npos);
    EXPECT_NE(logged.find("Trade Line 177 非安全解锁"), std::string::npos);
}

TEST_F(TradeTest, AMoneyOnlyTradeGivesOnlyTheGivenNotice) {
    main->money = 100;
    other->money = 7;
    main->trade.SetMoney(30);
    // Setting this state carries out the trade at once: 100 - 30 leaves 70. Nothing was received,
    // so the second notice is left out.
    main->trade.SetState(Trade::kStateComplete);
    EXPECT_EQ(main->money, 70);
    EXPECT_EQ(Notices(), std::vector<std::wstring>{L"交易完成，您交给了Trader30 金钱"});
    EXPECT_FALSE(main->trade.HasPartner());
    EXPECT_EQ(other->trade.money, 0);
}

TEST_F(TradeTest, ACompletedTradeMovesEverythingAndNamesItInTwoNotices) {
    main->money = 100;
    main->bijou = 20;
    // Slots 2 and 5 leave gaps in the offer, which the notice must skip while keeping the order of
    // the slots.
    main->trade.PutItem(BagItem(0, kSword), 2);
    main->trade.PutItem(BagItem(1, kTownScroll, 4), 5);
    // The same kind of item as the offered scrolls, but not offered. Completion has to take the
    // record in the trade and not just any with that id.
    ItemRecord* kept = BagItem(2, kTownScroll, 6);
    main->trade.SetBijou(5);
    ShowPartnerTradeItem(*other, 0, Data(kHealPotion, 1));
    ShowPartnerTradeItem(*other, 7, Data(kTownScroll, 3));
    other->trade.SetMoney(50);
    other->trade.SetBijou(2);

    // The partner's side reaching completion moves nothing and gives no notice. The exchange waits
    // for the main player's own side.
    other->trade.SetState(Trade::kStateComplete);
    EXPECT_TRUE(Notices().empty()) << "only the main player's side completes";
    main->trade.SetState(Trade::kStateComplete);

    EXPECT_EQ(main->CountItemById(kSword), 0) << "the given items left the bags";
    // The 4 offered scrolls are gone, the 6 kept ones remain and the partner's 3 are added, which
    // makes 9.
    EXPECT_EQ(main->CountItemById(kTownScroll), 6 + 3);
    EXPECT_EQ(kept->count, 6);
    // The received items take the first free slots, where the given ones were.
    ItemRecord* potion = main->GetBagItem(0, 0);
    ItemRecord* received = main->GetBagItem(0, 1);
    ASSERT_NE(potion->base, nullptr);
    ASSERT_NE(received->base, nullptr);
    EXPECT_EQ(potion->base->id, kHealPotion);
    EXPECT_EQ(received->base->id, kTownScroll);
    EXPECT_EQ(received->count, 3);
    EXPECT_EQ(received->state, ITEM_FREE);
    // Money is 100 plus the partner's 50, and bijou is 20 - 5 + 2 = 17, so both directions are
    // settled in one step.
    EXPECT_EQ(main->money, 150);
    EXPECT_EQ(main->bijou, 17);

    const std::wstring sword_ = Name(kSword), scroll = Name(kTownScroll), potionName = Name(kHealPotion);
    // The given notice comes before the received one. Each lists the items by slot with their
    // counts and then the amounts, and an amount of zero is left out: the first has no money
    // because none was offered.
    EXPECT_EQ(
        Notices(),
        (std::vector<std::wstring>{
            L"交易完成，您交给了Trader[" + sword_ + L"]x 1 [" + scroll + L"]x 4 \uFF0C5 钻石",
            L"交易完成，Trader给了您[" + potionName + L"]x 1 [" + scroll + L"]x 3 \uFF0C50 金钱\uFF0C2 钻石",
        }));
    // Both offers must be empty afterwards, or a later trade would begin with what was already
    // handed over.
    for (const Trade* trade : {&main->trade, &other->trade}) {
        EXPECT_FALSE(trade->HasPartner());
        EXPECT_EQ(trade->itemCount + trade->money + trade->bijou, 0);
    }
}

}  // namespace
