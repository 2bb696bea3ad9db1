/*
 * Feeds built messages through Receive and checks what they leave behind in players, windows,
 * notices and the returned trace text. Messages come from the peer helpers or, for the mall, are
 * put together byte by byte. Players, stalls, trades and window refresh counters keep their values
 * from step to step within a test, so many expectations depend on the messages sent before them.
 * Refused messages are judged by unchanged state and, in many cases, by an unchanged refresh
 * counter. They usually stand beside an accepted message that differs in little, which shows that
 * the altered part caused the refusal.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/item_base.h"
#include "data/item_manager.h"
#include "data/text_table.h"
#include "handlers/pump_cases.h"
#include "handlers/pump_cases_fixture.h"
#include "peer/object_messages.h"
#include "peer/stall_trade_messages.h"
#include "platform/net/net_packet.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_dispatcher.h"
#include "protocol/message_pump.h"
#include "state/module_request.h"
#include "state/scene_registry.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/mall.h"
#include "windows/items/npc_trade_ui.h"
#include "windows/items/stall_buy_ui.h"
#include "windows/items/stall_sell_ui.h"
#include "windows/items/trade_ui.h"
#include "windows/notice_feed_fixture.h"
#include "windows/npc_quest/npc_talk_ui.h"
#include "windows/services/hand_ui.h"
#include "windows/skills/new_god_skill_ui.h"
#include "windows/skills/new_skill_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/window_lives.h"
#include "world/bag.h"
#include "world/creature_fixture.h"
#include "world/player.h"

// The server's stall, trade and mall messages as the peer builds them, pumped through a
// dispatcher that holds the pump's cases, against the main player (1, "Hero") and the Trader
// (300), both in the scene.
namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kMainId = 1;
constexpr int32_t kTraderId = 300;
// A third player in the scene, so that a sale by the Trader can go to somebody other than the main
// player.
constexpr int32_t kBystanderId = 301;
// The fixture adds no player with this id, so a message naming it refers to somebody outside the
// scene.
constexpr int32_t kNobodyId = 4321;
// Items of the sample item table.
constexpr int32_t kSword = 1001;
constexpr int32_t kTownScroll = 4101;
// Differs from the town scroll, so a refused scroll that wrongly replaced the potion in a trade
// slot would show up in the id check.
constexpr int32_t kHealPotion = 4001;

using worldtest::Life;
using worldtest::WindowLife;

// SetUp makes the windows of this list and TearDown drops the same ones. The cases use the result
// of Find() without a null check, so a window they look up has to be made before they run.
const WindowLife kWindows[] = {
    worldtest::NoticeFeedLife(), Life<ItemBagsUI>(),    Life<TradeUI>(),   Life<StallSellUI>(),
    Life<StallBuyUI>(),          Life<HandUI>(),        Life<NPCTalkUI>(), Life<NPCTradeUI>(),
    Life<NewSkillUI>(),          Life<NewGodSkillUI>(), Life<CMall>(),
};

class StallTradeCasesTest : public worldtest::PumpCasesTest {
protected:
    // A fatal failure inside the base SetUp ends only that function, so it is asked for here
    // before main and the registry are used. Both trading players then get the full bag count,
    // because cases put items into bag 1 as well as bag 0.
    void SetUp() override {
        PumpCasesTest::SetUp();
        if (HasFatalFailure()) return;
        worldtest::MakeWindows(kWindows);
        main->SetName("Hero");
        main->SetBagCount(CPlayer::kBagCount);
        trader = module().registry.AddPlayer(kTraderId, "Trader", 3.0f, 1.0f, 1);
        bystander = module().registry.AddPlayer(kBystanderId, "Bystander", -3.0f, 1.0f, 1);
        trader->SetBagCount(CPlayer::kBagCount);
    }
    // Undoes SetUp in reverse, with the base fixture last because it was set up first. GoogleTest
    // also calls this after SetUp has returned early.
    void TearDown() override {
        worldtest::DropWindows(kWindows);
        ReleaseShownTradeItems();
        PumpCasesTest::TearDown();
    }

    // Builds an item, puts it in the main player's bag and returns the record that the bag itself
    // gives back, not the local one, which ends with this call. Cases set the state through that
    // pointer and compare it with what a stall slot holds. The count is narrowed to a signed byte,
    // so it must stay at or below 127.
    ItemRecord* PutBagItem(int32_t bag, int32_t slot, int32_t id, int32_t count = 1) {
        ItemRecord item;
        CreateItemRecord(id, -1, -1, -1, -1, -1, 1, 1, static_cast<int8_t>(count), &item);
        EXPECT_NE(item.base, nullptr) << id;
        main->PutBagItem(bag, slot, &item);
        return main->GetBagItem(bag, slot);
    }
    // Looks the display name up through the same item and text tables the data layer offers, so
    // expected notices need no copied item names. The id must be in the item table, since the
    // result of the lookup is used unchecked.
    static std::wstring Name(int32_t id) {
        return TextTable::Instance()->GetEquipName(
            ItemManager::Instance()->FindItemBase(id)->nameKey.c_str());
    }
    // The Trader's offer of a town scroll at page 1, slot 2, as its stall answers a view.
    static peer::StallOffer TraderOffer() {
        // The serial and the place are both used again: a later purchase has to name {77, 88} at
        // page 1, slot 2 to get this scroll for 40.
        peer::StallOffer offer;
        offer.owner = kTraderId;
        offer.serial = {77, 88};
        offer.page = 1;
        offer.slot = 2;
        offer.itemId = kTownScroll;
        offer.level = 1;
        offer.money = 40;
        return offer;
    }
    // Whether any offer or viewed record of the stall holds something.
    static bool StallHoldsAnything(const Stall& stall) {
        // An offer counts as present when its item pointer is set, while a viewed record is held
        // by value and counts when its base is set. Checking both catches a close that clears the
        // offers but leaves the viewed records filled, or the reverse.
        for (const StallSlot& slot : stall.slots)
            if (slot.item != nullptr) return true;
        for (const ItemRecord& record : stall.viewedItems)
            if (record.base != nullptr) return true;
        return false;
    }

    CPlayer* trader = nullptr;
    CPlayer* bystander = nullptr;
};

// A message whose title runs to the message's end without a terminator.
Bytes UnterminatedStall(int32_t owner, size_t titleBytes) {
    // The title starts at byte 10. CutTo brings the message to 10 + titleBytes, here growing it,
    // and the fill then covers everything from byte 10 to the end. With 40 title bytes the message
    // is 50 bytes long and holds no zero after the header to stop a reader.
    Bytes bytes = peer::CutTo(peer::StallState(owner, 1, ""), static_cast<uint16_t>(10 + titleBytes));
    std::memset(bytes.data() + 10, 'A', titleBytes);
    return bytes;
}

}  // namespace

TEST_F(StallTradeCasesTest, AStallMessageOpensRenamesAndClosesThatPlayersStall) {
    struct Case {
        const char* what;
        Bytes message;
        uint8_t open;
        std::wstring name;
    };
    // The cases run on one stall in this order. The 130-byte title follows one of 97 characters,
    // so the empty name expected for it shows that an overlong title clears the old name instead
    // of keeping it, while the stall still opens. The 40 unterminated bytes are few enough to be
    // taken whole.
    const Case cases[] = {
        {"opened with a title", peer::StallState(kTraderId, 1, "Fine Wares"), 1, L"Fine Wares"},
        {"a title of 119 characters", peer::StallState(kTraderId, 1, std::string(97, 'x')), 1,
         std::wstring(97, L'x')},
        {"a title running to the end of a long message", UnterminatedStall(kTraderId, 130), 1, L""},
        {"a title of 40 bytes without a terminator", UnterminatedStall(kTraderId, 40), 1,
         std::wstring(40, L'A')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Receive(c.message);
        EXPECT_EQ(trader->stall.open, c.open);
        EXPECT_EQ(trader->stall.name, c.name);
    }

    // Closing empties the stall the main player was viewing and hides both stall windows.
    ASSERT_NE(Receive(peer::StallItem(TraderOffer())).find("MSG_STALLITEM ID=300"), std::string::npos);
    // Without something in the stall beforehand, the emptiness check after closing would pass even
    // if closing cleared nothing.
    ASSERT_TRUE(StallHoldsAnything(trader->stall));
    StallSellUI::Find()->Show(true);
    // Any slot other than -1 will do: the close has to put the selection back to -1, so that it
    // does not point into an emptied stall.
    StallSellUI::Find()->selectedSlot = 4;
    StallBuyUI::Find()->Show(true);
    const int32_t bagRefreshes = ItemBagsUI::Find()->GetRefreshCount();
    EXPECT_NE(Receive(peer::StallState(kTraderId, 0, "")).find("MSG_STALL ID=300 STATE=0"),
              std::string::npos);
    EXPECT_EQ(trader->stall.open, 0);
    EXPECT_FALSE(StallHoldsAnything(trader->stall));
    EXPECT_FALSE(StallSellUI::Find()->IsShown());
    EXPECT_EQ(StallSellUI::Find()->selectedSlot, -1);
    EXPECT_FALSE(StallBuyUI::Find()->IsShown());
    EXPECT_EQ(ItemBagsUI::Find()->GetRefreshCount(), bagRefreshes + 1);

    // Nobody's stall: nothing happens.
    const int32_t sellRefreshes = StallSellUI::Find()->GetRefreshCount();
    Receive(peer::StallState(kNobodyId, 1, "Ghost"));
    EXPECT_EQ(StallSellUI::Find()->GetRefreshCount(), sellRefreshes);
}

TEST_F(StallTradeCasesTest, AnotherPlayersOfferIsViewedOnlyInsideItsStall) {
    Receive(peer::StallItem(TraderOffer()));
    // Slots of all pages lie in one array, so page 1, slot 2 is found one full page of slots plus
    // two from the start.
    const StallSlot& offer = trader->stall.slots[1 * Stall::kSlotsPerPage + 2];
    ASSERT_NE(offer.item, nullptr);
    ASSERT_NE(offer.item->base, nullptr);
    EXPECT_EQ(offer.item->base->id, kTownScroll);
    EXPECT_EQ(offer.item->state, ITEM_ON_STALL);
    EXPECT_EQ(offer.money, 40);
    EXPECT_EQ(offer.serial[0], 77);
    EXPECT_EQ(offer.serial[1], 88);
    EXPECT_EQ(StallBuyUI::Find()->GetRefreshCount(), 1);

    struct Case {
        const char* what;
        Bytes message;
    };
    // Starts from an offer that would be accepted and breaks one thing in it. The slot moves to 0
    // first, because a wrongly accepted message would then add a second offer and raise the count
    // to 2; at slot 2 it would only overwrite the first one. The change runs last, so the slot
    // cases can still set their own value.
    auto with = [](auto change) {
        peer::StallOffer offer = TraderOffer();
        offer.slot = 0;
        change(offer);
        return peer::StallItem(offer);
    };
    // Page 3 and slot 6 are tried beside -1 to cover both ends of each range. The main player is
    // refused as owner too, since that player's own offers arrive by a different message.
    const Case refused[] = {
        {"the main player as owner", with([](peer::StallOffer& o) { o.owner = kMainId; })},
        {"an owner not in the scene", with([](peer::StallOffer& o) { o.owner = kNobodyId; })},
        {"page 3", with([](peer::StallOffer& o) { o.page = 3; })},
        {"page -1", with([](peer::StallOffer& o) { o.page = -1; })},
        {"slot 6", with([](peer::StallOffer& o) { o.slot = 6; })},
        {"slot -1", with([](peer::StallOffer& o) { o.slot = -1; })},
        {"a money price below zero", with([](peer::StallOffer& o) { o.money = -40; })},
        {"a bijou price below zero", with([](peer::StallOffer& o) { o.bijou = -1; })},
        {"one byte short", peer::CutTo(with([](peer::StallOffer&) {}), 99)},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        Receive(c.message);
        EXPECT_FALSE(StallHoldsAnything(main->stall));
        // The earlier offer must survive as the only one, and the refresh counter must stay at the
        // 1 it reached when that offer was accepted.
        int32_t offers = 0;
        for (const StallSlot& slot : trader->stall.slots) offers += slot.item != nullptr ? 1 : 0;
        EXPECT_EQ(offers, 1);
        EXPECT_EQ(StallBuyUI::Find()->GetRefreshCount(), 1);
    }
}

TEST_F(StallTradeCasesTest, TheMainPlayersOwnOffersTakeOnlyItemsLockedForTheStall) {
    ItemRecord* scroll = PutBagItem(1, 5, kTownScroll, 7);
    // In order these are stall page, stall slot, bag, bag slot and money price, with the serial at
    // the end. The offer therefore puts the scrolls from bag 1, slot 5 into stall slot 3 for 120.
    peer::OwnOffer offer{0, 3, 1, 5, 120, 0, {5, 6}};
    Receive(peer::StallAddItem(offer));
    EXPECT_EQ(main->stall.slots[3].item, nullptr) << "the item was not locked for the stall";
    EXPECT_EQ(StallSellUI::Find()->GetRefreshCount(), 0);

    // Locking comes before the refused cases, so that each of them fails for its own broken field
    // and not for the missing lock.
    scroll->state = ITEM_ON_STALL;
    struct Case {
        const char* what;
        peer::OwnOffer offer;
    };
    const Case refused[] = {
        {"bag -1", {0, 3, -1, 5, 120, 0, {5, 6}}},
        {"bag slot -1", {0, 3, 1, -1, 120, 0, {5, 6}}},
        {"bag slot 24", {0, 3, 1, 24, 120, 0, {5, 6}}},
        {"page -1", {-1, 3, 1, 5, 120, 0, {5, 6}}},
        {"page 3", {3, 3, 1, 5, 120, 0, {5, 6}}},
        {"slot 6", {0, 6, 1, 5, 120, 0, {5, 6}}},
        {"a price below zero", {0, 3, 1, 5, -120, 0, {5, 6}}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        Receive(peer::StallAddItem(c.offer));
        EXPECT_FALSE(StallHoldsAnything(main->stall));
        EXPECT_EQ(StallSellUI::Find()->GetRefreshCount(), 0);
    }
    // The very message that was ignored before the lock now succeeds. The stall slot points at the
    // bag's own record and not at a copy, so the bag item has to stay in place while it is
    // offered.
    Receive(peer::StallAddItem(offer));
    EXPECT_EQ(main->stall.slots[3].item, scroll);
    EXPECT_EQ(main->stall.slots[3].money, 120);
    EXPECT_EQ(StallSellUI::Find()->GetRefreshCount(), 1);

    StallSellUI::Find()->selectedSlot = 3;
    Receive(peer::StallDelItem());
    EXPECT_EQ(StallSellUI::Find()->GetRefreshCount(), 2);
    EXPECT_EQ(StallSellUI::Find()->selectedSlot, -1);
}

TEST_F(StallTradeCasesTest, AStallSaleAndAPurchaseTellTheirNotices) {
    // The main player sells seven town scrolls to the Trader.
    ItemRecord* scroll = PutBagItem(0, 2, kTownScroll, 7);
    scroll->state = ITEM_ON_STALL;
    Receive(peer::StallAddItem({0, 0, 0, 2, 120, 0, {5, 6}}));
    main->money = 10;
    // The seller comes first and the buyer second, as the trace confirms. The price is for the
    // whole stack: seven scrolls bring 120 in total, so the money goes from 10 to 130, and the
    // sold bag slot remains as a record without a base.
    const std::string trace = Receive(peer::StallBuyItem(kMainId, kTraderId, {5, 6}, 0, 0));
    EXPECT_NE(trace.find("MSG_STALLBUYITEM BuyID=300   SellID=1"), std::string::npos);
    EXPECT_EQ(NoticeTexts(), std::vector<std::wstring>{L"Trader从您的摊位买走了[" + Name(kTownScroll) +
                                                       L"]x 7\uFF0C收入 120 金钱"});
    EXPECT_EQ(main->money, 130);
    EXPECT_EQ(main->GetBagItem(0, 2)->base, nullptr);
    // One refresh came from putting the offer up and the second from the sale.
    EXPECT_EQ(StallSellUI::Find()->GetRefreshCount(), 2);
    EXPECT_EQ(StallBuyUI::Find()->GetRefreshCount(), 1);

    // The main player buys the Trader's scroll: a wrong serial buys nothing, the right one does.
    Receive(peer::StallItem(TraderOffer()));
    main->money = 100;
    // The first message has a serial that is off by one and the second has a buyer outside the
    // scene. Neither may use up the offer, because the correct purchase below still needs it.
    Receive(peer::StallBuyItem(kTraderId, kMainId, {77, 89}, 1, 2));
    Receive(peer::StallBuyItem(kTraderId, kNobodyId, {77, 88}, 1, 2));
    EXPECT_EQ(main->money, 100);
    EXPECT_EQ(main->CountItemById(kTownScroll), 0);
    EXPECT_EQ(NoticeTexts().size(), 1u);
    Receive(peer::StallBuyItem(kTraderId, kMainId, {77, 88}, 1, 2));
    // 100 less the price of 40 leaves 60. The single scroll can only be the bought one, since the
    // seven of the main player are gone.
    EXPECT_EQ(main->money, 60);
    EXPECT_EQ(main->CountItemById(kTownScroll), 1);
    EXPECT_EQ(NoticeTexts().back(),
              L"您从Trader的摊位买到了[" + Name(kTownScroll) + L"]x 1\uFF0C花费 40 金钱");
}

// While the box asks about the Trader's good at page 1, slot 2, a message about that slot takes
// the purchase (and its box) away; one about another slot, or the main player's own purchase,
// leaves it waiting.
TEST_F(StallTradeCasesTest, AMessageAboutTheSlotABijouPurchaseAsksAboutDropsIt) {
    auto viewed = [](int32_t slot) {
        peer::StallOffer offer = TraderOffer();
        offer.slot = slot;
        return peer::StallItem(offer);
    };
    const struct {
        const char* what;
        Bytes message;
        bool dropped;
    } cases[] = {
        {"another slot viewed", viewed(0), false},
        {"the slot viewed anew", viewed(2), true},
        {"the slot sold to another", peer::StallBuyItem(kTraderId, kBystanderId, {77, 88}, 1, 2), true},
        {"another slot sold", peer::StallBuyItem(kTraderId, kBystanderId, {77, 88}, 1, 3), false},
        {"the slot bought by the main player", peer::StallBuyItem(kTraderId, kMainId, {77, 88}, 1, 2), false},
        {"the stall closed", peer::StallState(kTraderId, 0, ""), true},
    };
    StallBuyUI* window = StallBuyUI::Find();
    // The Trader is the owner named in all the messages below, so the window has to be showing
    // that player's stall.
    window->SetSeller(trader);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MsgStallBuyItem request{};
        request.page = 1;
        request.slot = 2;
        // The purchase is set anew in each round, because an earlier case may have dropped it.
        // Closing the stall comes last since it empties the stall for whatever would follow.
        window->pendingPurchase = StallBuyUI::PendingPurchase{request, 0, 5};
        Receive(c.message);
        EXPECT_EQ(window->pendingPurchase.has_value(), !c.dropped);
    }
}

namespace {

// The names match those in the scene, which the trade messages are checked against; only the state
// varies from case to case.
peer::TradeSide Hero(int32_t state) { return {kMainId, state, "Hero"}; }
peer::TradeSide TraderSide(int32_t state) { return {kTraderId, state, "Trader"}; }

}  // namespace

TEST_F(StallTradeCasesTest, ATradeMessageChecksBothPlayersBeforeChangingEitherTrade) {
    struct Case {
        const char* what;
        Bytes message;
    };
    // Most cases leave one side valid, so a handler that changed that side before checking the
    // other would leave a partner behind and fail here.
    const Case refused[] = {
        {"the first player not in the scene", peer::TradeState({kNobodyId, 1, "Ghost"}, TraderSide(1))},
        {"both ids the same player", peer::TradeState(Hero(1), Hero(1))},
        {"the first name differs", peer::TradeState({kMainId, 1, "Hera"}, TraderSide(1))},
        {"the second name differs", peer::TradeState(Hero(1), {kTraderId, 1, "Traider"})},
        {"one byte short", peer::CutTo(peer::TradeState(Hero(1), TraderSide(1)), 147)},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        Receive(c.message);
        EXPECT_FALSE(main->trade.HasPartner());
        EXPECT_FALSE(trader->trade.HasPartner());
        EXPECT_EQ(main->trade.state, Trade::kStateNone);
        EXPECT_FALSE(TradeUI::Find()->IsShown());
        EXPECT_EQ(TradeUI::Find()->GetRefreshCount(), 0);
    }

    // Both NPC windows are shown first so that the opening trade has something to hide. The states
    // 1 and 0 differ on purpose, to reveal a mix-up between the two sides.
    NPCTalkUI::Find()->Show(true);
    NPCTradeUI::Find()->Show(true);
    EXPECT_NE(Receive(peer::TradeState(Hero(1), TraderSide(0)))
                  .find("MSG_TRADE ID=1 , OBJID=300 , STATE=1 , OBJSTATE=0"),
              std::string::npos);
    EXPECT_EQ(main->trade.Partner(), trader);
    EXPECT_EQ(trader->trade.Partner(), main);
    EXPECT_EQ(main->trade.state, 1);
    EXPECT_EQ(trader->trade.state, 0);
    EXPECT_TRUE(TradeUI::Find()->IsShown());
    EXPECT_FALSE(NPCTalkUI::Find()->IsShown());
    EXPECT_FALSE(NPCTradeUI::Find()->IsShown());

    // The partner left the scene: the first player's trade is cleared and the window hides.
    main->trade.money = 30;
    // A missing second player is treated differently from a missing first one, which changes
    // nothing. The 30 set just before makes the clearing visible.
    Receive(peer::TradeState(Hero(1), {kNobodyId, 1, "Ghost"}));
    EXPECT_FALSE(main->trade.HasPartner());
    EXPECT_EQ(main->trade.money, 0);
    EXPECT_FALSE(TradeUI::Find()->IsShown());
}

TEST_F(StallTradeCasesTest, TradeOffersFollowTheirMessagesWithinTwelveSlots) {
    Receive(peer::TradeState(Hero(1), TraderSide(1)));

    // The money message sets the state even when the amounts are those already offered.
    trader->trade.state = 2;
    Receive(peer::TradeMoney(kTraderId, 0, 0, "Trader"));
    EXPECT_EQ(trader->trade.state, 1);
    Receive(peer::TradeMoney(kTraderId, 50, 2, "Trader"));
    EXPECT_EQ(trader->trade.money, 50);
    EXPECT_EQ(trader->trade.bijou, 2);
    // Three refusals: a wrong name, money below zero, and bijou below zero. In the last one the
    // money of 60 is valid yet must not be stored, so both amounts have to be checked before
    // either is written.
    Receive(peer::TradeMoney(kTraderId, 999, 9, "Somebody"));
    Receive(peer::TradeMoney(kTraderId, -5, 9, "Trader"));
    Receive(peer::TradeMoney(kTraderId, 60, -9, "Trader"));
    EXPECT_EQ(trader->trade.money, 50);
    EXPECT_EQ(trader->trade.bijou, 2);

    peer::TradeOfferItem potion{kTraderId, 0, kHealPotion, {-1, -1, -1, -1, -1}, 1, 1, 1, "Trader"};
    EXPECT_NE(Receive(peer::TradeItem(potion)).find("MSG_TRADE_ITEM ID=300 , BASEID=4001"),
              std::string::npos);
    ASSERT_NE(trader->trade.items[0], nullptr);
    EXPECT_EQ(trader->trade.items[0]->base->id, kHealPotion);
    EXPECT_EQ(trader->trade.itemCount, 1);

    struct Case {
        const char* what;
        Bytes message;
    };
    // Varies only slot and name. Slot 3 is in range and empty, so a case using it is refused for
    // its other defect, and a wrongly accepted scroll would be seen there.
    auto item = [&](int32_t slot, const char* name) {
        peer::TradeOfferItem scroll = potion;
        scroll.slot = slot;
        scroll.itemId = kTownScroll;
        scroll.name = name;
        return peer::TradeItem(scroll);
    };
    // The unknown item 999999 aims at the filled slot 0: the table lookup must fail before the old
    // potion is released. The unit count is read as a signed byte, so 0xFF means -1 and is refused
    // like 0.
    const Case refused[] = {
        {"an item in slot -1", item(-1, "Trader")},
        {"an item in slot 12", item(12, "Trader")},
        {"an item under another name", item(3, "Hero")},
        {"an item of nobody",
         peer::TradeItem({kNobodyId, 3, kTownScroll, {-1, -1, -1, -1, -1}, 1, 1, 1, "Trader"})},
        {"an item one byte short of its name", peer::CutTo(item(3, "Trader"), 43)},
        {"an item the item table lacks in the filled slot",
         peer::TradeItem({kTraderId, 0, 999999, {-1, -1, -1, -1, -1}, 1, 1, 1, "Trader"})},
        {"an item of no units",
         peer::TradeItem({kTraderId, 3, kTownScroll, {-1, -1, -1, -1, -1}, 1, 1, 0, "Trader"})},
        {"an item of -1 units",
         peer::TradeItem({kTraderId, 3, kTownScroll, {-1, -1, -1, -1, -1}, 1, 1, 0xFF, "Trader"})},
        {"removing slot -1", peer::TradeRemoveItem(kTraderId, -1, "Trader")},
        {"removing slot 12", peer::TradeRemoveItem(kTraderId, 12, "Trader")},
        {"removing under another name", peer::TradeRemoveItem(kTraderId, 0, "Hero")},
    };
    const int32_t refreshes = TradeUI::Find()->GetRefreshCount();
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        Receive(c.message);
        EXPECT_EQ(trader->trade.itemCount, 1);
        ASSERT_NE(trader->trade.items[0], nullptr);
        ASSERT_NE(trader->trade.items[0]->base, nullptr);
        EXPECT_EQ(trader->trade.items[0]->base->id, kHealPotion);
        for (int32_t slot = 1; slot < Trade::kSlots; ++slot) EXPECT_EQ(trader->trade.items[slot], nullptr);
        EXPECT_EQ(TradeUI::Find()->GetRefreshCount(), refreshes);
    }

    // A state of 2 on the main player's side must fall back to 1 when the Trader takes an item
    // away, since the offer agreed to is no longer the same.
    main->trade.state = 2;
    Receive(peer::TradeRemoveItem(kTraderId, 0, "Trader"));
    EXPECT_EQ(trader->trade.items[0], nullptr);
    EXPECT_EQ(trader->trade.itemCount, 0);
    EXPECT_EQ(main->trade.state, 1) << "the partner confirms again too";

    // Without a partner a removal changes nothing.
    Receive(peer::TradeItem(potion));
    trader->trade.SetPartner(nullptr);
    Receive(peer::TradeRemoveItem(kTraderId, 0, "Trader"));
    EXPECT_NE(trader->trade.items[0], nullptr);
    EXPECT_EQ(trader->trade.itemCount, 1);
}

TEST_F(StallTradeCasesTest, ACompletedTradeSwapsTheOffersAndTellsBothNotices) {
    ItemRecord* sword = PutBagItem(0, 0, kSword);
    main->money = 100;
    main->bijou = 10;
    Receive(peer::TradeState(Hero(1), TraderSide(1)));
    ASSERT_TRUE(main->trade.PutItem(sword, 0));
    main->trade.SetBijou(5);
    Receive({peer::TradeItem({kTraderId, 4, kTownScroll, {-1, -1, -1, -1, -1}, 1, 1, 3, "Trader"}),
             peer::TradeMoney(kTraderId, 50, 0, "Trader")});
    // The locks are set after the offers because a money message puts its sender's state back to
    // 1, which would undo the Trader's lock.
    main->trade.state = trader->trade.state = Trade::kStateLocked;

    Receive(peer::TradeState(Hero(3), TraderSide(3)));
    // Each notice lists the items and then only the currency that was offered: 5 bijou from the
    // main player, 50 money from the Trader. Comparing the whole list also shows that opening the
    // trade and making the offers gave no notice.
    EXPECT_EQ(NoticeTexts(), (std::vector<std::wstring>{
                                 L"交易完成，您交给了Trader[" + Name(kSword) + L"]x 1 \uFF0C5 钻石",
                                 L"交易完成，Trader给了您[" + Name(kTownScroll) + L"]x 3 \uFF0C50 金钱",
                             }));
    EXPECT_EQ(main->CountItemById(kSword), 0);
    EXPECT_EQ(main->CountItemById(kTownScroll), 3);
    // 100 plus the Trader's 50 makes 150 money, and 10 less the 5 offered leaves 5 bijou.
    EXPECT_EQ(main->money, 150);
    EXPECT_EQ(main->bijou, 5);
    for (const Trade* trade : {&main->trade, &trader->trade}) {
        EXPECT_FALSE(trade->HasPartner());
        EXPECT_EQ(trade->itemCount + trade->money + trade->bijou, 0);
    }
    EXPECT_FALSE(TradeUI::Find()->IsShown());
    // Both locks went with the trade.
    EXPECT_EQ(main->trade.state, Trade::kStateNone);
    EXPECT_EQ(trader->trade.state, Trade::kStateNone);
}

TEST_F(StallTradeCasesTest, TheMallTakesOnlyPagesAndPurchasesWithinItsBounds) {
    // Lays out an 8-byte header, with length and type low byte first, followed by records of 56
    // bytes. The announced count and the records really present are separate arguments, so a page
    // can claim more than it carries. The first byte of each record is its number from 1, which is
    // why the second record reads as item 2.
    auto page = [](uint8_t category, uint8_t categories, uint8_t count, size_t records) {
        Bytes bytes(8 + 56 * records);
        bytes[0] = static_cast<uint8_t>(bytes.size() & 0xFF);
        bytes[1] = static_cast<uint8_t>(bytes.size() >> 8);
        bytes[2] = 10145 & 0xFF;
        bytes[3] = 10145 >> 8;
        bytes[4] = category;
        bytes[5] = categories;
        bytes[6] = count;
        for (size_t i = 0; i < records; ++i) bytes[8 + 56 * i] = static_cast<uint8_t>(i + 1);
        return bytes;
    };
    CMall* mall = CMall::Find();
    Receive(page(0, 3, 2, 2));
    ASSERT_EQ(mall->GetCatalogue().size(), 1u);
    ASSERT_EQ(mall->GetCatalogue()[0].size(), 2u);
    EXPECT_EQ(mall->GetCatalogue()[0][1].record.itemId, 2);

    // Each page breaks one bound: category 7, then 17 records that are all present in 960 bytes,
    // so the count itself is refused and not the length, then a count of 3 with only 2 records.
    // The stored catalogue must stay as it was.
    for (const Bytes& hostile : {page(7, 8, 1, 1), page(0, 1, 17, 17), page(0, 1, 3, 2)}) {
        Receive(hostile);
        ASSERT_EQ(mall->GetCatalogue().size(), 1u);
        EXPECT_EQ(mall->GetCatalogue()[0].size(), 2u);
    }

    // The numbers are copied in the machine's own byte order at bytes 4, 8 and 12, and the last
    // four bytes stay zero. The length of 20 fits the first byte.
    auto sell = [](uint16_t type, int32_t category, int32_t index, int32_t count) {
        Bytes bytes(20, 0);
        bytes[0] = 20;
        bytes[2] = type & 0xFF;
        bytes[3] = type >> 8;
        std::memcpy(&bytes[4], &category, 4);
        std::memcpy(&bytes[8], &index, 4);
        std::memcpy(&bytes[12], &count, 4);
        return bytes;
    };
    // Five free town scrolls in the guild mall: a granted purchase shows in the bags.
    Bytes guild = page(0, 1, 5, 5);
    // Reuses the page layout under the guild mall's type, and the loop then replaces the numbered
    // item ids with the town scroll.
    guild[2] = 10146 & 0xFF;
    guild[3] = 10146 >> 8;
    for (size_t i = 0; i < 5; ++i) {
        std::memcpy(&guild[8 + 56 * i], &kTownScroll, 4);
        guild[8 + 56 * i + 27] = 1;
    }
    Receive(guild);
    ASSERT_EQ(mall->GetAssociationGoods().size(), 5u);
    // These two purchases are the ones accepted further down in the main module, so here only the
    // module can be what stops them.
    g_nCurModuleID = MODULE_LOGIN;
    Receive(sell(10147, 1, 2, 3));
    Receive(sell(10148, 0, 4, 1));
    EXPECT_EQ(main->CountItemById(kTownScroll), 0) << "outside the main module nothing is bought";
    EXPECT_EQ(ItemBagsUI::Find()->GetRefreshCount(), 0);
    g_nCurModuleID = MODULE_MAIN;
    for (const Bytes& hostile : {sell(10147, -1, 2, 3), sell(10147, 7, 2, 3), sell(10147, 1, -2, 3),
                                 sell(10147, 1, 16, 3), sell(10147, 1, 2, 0), sell(10148, 0, -4, 1)})
        Receive(hostile);
    EXPECT_EQ(main->CountItemById(kTownScroll), 0);
    EXPECT_EQ(ItemBagsUI::Find()->GetRefreshCount(), 0);
    // Only the guild purchase brings a scroll. The other names category 1, for which no page was
    // received, yet the bags' refresh counter still goes from 0 to 2 over the two messages.
    Receive({sell(10147, 1, 2, 3), sell(10148, 0, 4, 1)});
    EXPECT_EQ(main->CountItemById(kTownScroll), 1);
    EXPECT_EQ(ItemBagsUI::Find()->GetRefreshCount(), 2);

    // As with the pages, the announced count and the records present can differ. The length is
    // written to one byte only, so at most 20 records fit: 8 + 12 * 20 is 248, while 21 would need
    // 260.
    auto discounts = [](uint8_t count, size_t records) {
        Bytes bytes(8 + 12 * records, 0);
        bytes[0] = static_cast<uint8_t>(bytes.size());
        bytes[2] = 10149 & 0xFF;
        bytes[3] = 10149 >> 8;
        bytes[4] = count;
        for (size_t i = 0; i < records; ++i) bytes[8 + 12 * i] = static_cast<uint8_t>(10 + i);
        return bytes;
    };
    Receive(discounts(2, 2));
    ASSERT_EQ(mall->GetAssociationDiscounts().size(), 2u);
    EXPECT_EQ(mall->GetAssociationDiscounts().count(11), 1u);
    Receive(discounts(3, 3));
    // The message is 44 bytes long and ends after its third record, so a fourth would begin
    // exactly at the end. The whole message is dropped and the three discounts stored before it
    // remain.
    Receive(discounts(4, 3));
    EXPECT_EQ(mall->GetAssociationDiscounts().size(), 3u) << "a count past the message drops it";
}
