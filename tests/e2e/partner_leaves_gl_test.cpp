// A partner who walks out of view, as a player meets it, against the peer's trading play: the
// Trader leaves (the server's MSG_LEAVE) mid-trade, while the box asks about his stall's bijou
// good, and while he is only the target. Each time the windows about him close or clear, and the
// player's clicks and keys where those windows were send nothing that names him: the peer's
// records after his departure are checked request by request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/client_fixture.h"
#include "e2e/request_records.h"
#include "e2e/screen_points.h"
#include "peer/object_messages.h"
#include "peer/skill_messages.h"
#include "peer/stall_trade_messages.h"
#include "peer/trade_scenario.h"
#include "state/scene_registry.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_message_box.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/stall_buy_ui.h"
#include "windows/items/trade_ui.h"
#include "windows/services/message_box_ui.h"
#include "windows/status/target_info.h"
#include "world/bag.h"
#include "world/game_object.h"
#include "world/player.h"

namespace {

using e2e::CentreOf;
using e2e::Point;

// Long enough for an object to fade in completely (36 steps of 40 ms).
constexpr int kFadeInFrames = 120;
constexpr int32_t kPotionSlot = 0;
// The stall's good priced in bijou, and the bijou the player holds for it.
constexpr int32_t kBijouRow = 1;
constexpr int32_t kBijou = 10;

// Whether a record line names the Trader: his name anywhere in the request, or his id in the
// first two id fields, where requests name the player they are about.
bool NamesTrader(const std::string& line) {
    std::string hexName;
    static const char kHex[] = "0123456789abcdef";
    for (const char c : std::string(peer::kScenarioPlayerName)) {
        hexName += kHex[static_cast<unsigned char>(c) >> 4];
        hexName += kHex[static_cast<unsigned char>(c) & 0xF];
    }
    return line.find(hexName, line.rfind(' ')) != std::string::npos ||
           e2e::RecordedU32(line, 4) == peer::kScenarioPlayerId ||
           e2e::RecordedU32(line, 8) == peer::kScenarioPlayerId;
}

class PartnerLeavesTest : public e2e::ClientFixture {
protected:
    // The trading play, the Trader faded in.
    void Enter() {
        ASSERT_NO_FATAL_FAILURE(ReachTheWorldWithTrading());
        trader = Object(peer::kScenarioPlayerId);
        ASSERT_NE(trader, nullptr);
        Frames(kFadeInFrames);
    }
    void Target() {
        ClickObject(trader);
        ASSERT_TRUE(WaitUntil("the Trader selected", [&] {
            return MainPlayer->GetTarget() == trader && Shown(ById(TargetInfo::kWindowId));
        }));
    }
    // The server takes the Trader out of view; the records so far are before his departure.
    void Leave() {
        recordsBefore = Records().size();
        ASSERT_NO_FATAL_FAILURE(PushMessage(peer::Leave(peer::kScenarioPlayerId)));
        ASSERT_TRUE(WaitUntil("the Trader gone", [] { return Object(peer::kScenarioPlayerId) == nullptr; }));
    }
    // The target is forgotten and its window hidden.
    void ExpectNoTarget() {
        EXPECT_EQ(MainPlayer->GetTarget(), nullptr);
        EXPECT_FALSE(Shown(ById(TargetInfo::kWindowId)));
    }
    // Nothing the player sent since the departure names him.
    void ExpectNothingNamesHim() {
        const std::vector<std::string> records = Records();
        ASSERT_GE(records.size(), recordsBefore);
        for (size_t i = recordsBefore; i < records.size(); ++i)
            EXPECT_FALSE(NamesTrader(records[i])) << records[i];
        EXPECT_EQ(TradePlay()->Faults(), std::vector<std::string>{});
        EXPECT_TRUE(boxes.boxes.empty());
    }

    CGameObject* trader = nullptr;
    size_t recordsBefore = 0;
};

TEST_F(PartnerLeavesTest, MidTradeTheTradeEndsTheWindowClosesAndItsButtonsNameNobody) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(Target());
    Click(ById(TargetInfo::kPortrait));
    Click(ById(TargetInfo::kMenuTrade));
    TradeUI* trade = TradeUI::Find();
    ASSERT_TRUE(WaitUntil("the trade open", [&] { return TradePlay()->Opened() == 1 && trade->IsShown(); }));
    Press(SDLK_b);
    const Point potions = CentreOf(ById(ItemBagsUI::kFirstBagSlot + kPotionSlot));
    const Point slot = CentreOf(trade->GetOwnSlot(0));
    Drag(potions.x, potions.y, slot.x, slot.y);
    ASSERT_TRUE(WaitUntil("the Trader's mirrored offer", [&] { return TradePlay()->Offers() == 1; }));
    ASSERT_EQ(BagItem(kPotionSlot)->state, Trade::kOffered);

    const Point lock = CentreOf(ById(TradeUI::kLockButton));
    const Point cancel = CentreOf(ById(TradeUI::kCancelButton));
    const Point money = CentreOf(trade->GetMoneyEntry());
    ASSERT_NO_FATAL_FAILURE(Leave());
    EXPECT_FALSE(trade->IsShown());
    EXPECT_FALSE(MainPlayer->trade.HasPartner());
    EXPECT_EQ(MainPlayer->trade.state, Trade::kStateNone);
    EXPECT_EQ(BagItem(kPotionSlot)->state, 0) << "the offered potions are free in the bags again";
    ExpectNoTarget();

    // Where the lock, the cancel and the money box were.
    ClickAt(lock.x, lock.y);
    ClickAt(cancel.x, cancel.y);
    ClickAt(money.x, money.y);
    Type("50");
    Press(SDLK_RETURN);
    Frames(30);
    EXPECT_FALSE(trade->IsShown());
    ExpectNothingNamesHim();
}

TEST_F(PartnerLeavesTest, MidStallPurchaseTheBoxClosesAndItsOkBuysNothing) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(PushMessage(peer::StallState(peer::kScenarioPlayerId, 1, "Fine Wares")));
    ASSERT_TRUE(WaitUntil("his stall open", [&] { return static_cast<CPlayer*>(trader)->stall.open == 1; }));
    ASSERT_NO_FATAL_FAILURE(PushMessage(PurseWithBijou(kBijou)));
    ASSERT_TRUE(WaitUntil("the bijou", [] { return MainPlayer->bijou == kBijou; }));
    ClickObject(trader);
    StallBuyUI* stall = StallBuyUI::Find();
    ASSERT_TRUE(WaitUntil("his wares", [&] {
        return stall->IsShown() && static_cast<CPlayer*>(trader)->stall.slots[kBijouRow].item != nullptr;
    }));
    auto* wares = dynamic_cast<UI::GUIListBox*>(ById(StallBuyUI::kList));
    ASSERT_NE(wares, nullptr);
    Click(wares->GetItem(kBijouRow));
    Click(ById(StallBuyUI::kBuyButton));
    MessageBoxUI* box = MessageBoxUI::Find();
    ASSERT_TRUE(box->IsShown());

    const Point ok = CentreOf(box->GetBox()->GetOKButton());
    ASSERT_NO_FATAL_FAILURE(Leave());
    EXPECT_FALSE(box->IsShown());
    EXPECT_FALSE(stall->IsShown());
    EXPECT_FALSE(stall->pendingPurchase.has_value());
    ExpectNoTarget();

    // Where the box's OK was, then Enter, as a player answers a box.
    ClickAt(ok.x, ok.y);
    Press(SDLK_RETURN);
    Frames(30);
    EXPECT_EQ(MainPlayer->bijou, kBijou);
    ExpectNothingNamesHim();
}

TEST_F(PartnerLeavesTest, WhileTargetedTheTargetClearsAndHisMenuNamesNobody) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(Target());
    // His menu open when he goes.
    Click(ById(TargetInfo::kPortrait));
    ASSERT_TRUE(Shown(Element("PopMenu")));
    const Point trade = CentreOf(ById(TargetInfo::kMenuTrade));
    const Point portrait = CentreOf(ById(TargetInfo::kPortrait));

    ASSERT_NO_FATAL_FAILURE(Leave());
    ExpectNoTarget();
    // Where his menu's trade and his portrait were.
    ClickAt(trade.x, trade.y);
    ClickAt(portrait.x, portrait.y);
    Frames(30);
    EXPECT_EQ(TradePlay()->Opened(), 0);
    ExpectNothingNamesHim();
}

}  // namespace
