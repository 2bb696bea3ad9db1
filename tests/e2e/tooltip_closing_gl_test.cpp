// The tooltips as a player meets them when what they explain goes: the bags' forge button's text
// goes with the bags however they close (B, Esc, the close button) and stays gone over the world
// and through the next opening and closing; an item's tooltip goes the moment Esc closes the
// bags, and a good's the moment Esc closes the shop, the mouse not moving.
#include <gtest/gtest.h>

#include <functional>

#include "e2e/client_fixture.h"
#include "peer/login_sequence.h"
#include "ui/gui_button.h"
#include "ui/gui_window.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/item_view_ui.h"
#include "windows/items/npc_trade_ui.h"
#include "windows/npc_quest/npc_talk_ui.h"
#include "windows/services/suspend_win.h"
#include "world/npc.h"

namespace {

class TooltipClosingTest : public e2e::ClientFixture {
protected:
    static bool TextShown() {
        const CSuspendWin* tip = CSuspendWin::Find();
        return tip != nullptr && Shown(tip->GetWindow());
    }
    static bool ItemTooltipShown() {
        const ItemViewUI* view = ItemViewUI::Find();
        return view != nullptr && view->IsShown();
    }
};

TEST_F(TooltipClosingTest, TheForgeButtonsTextGoesWithTheBagsHoweverTheyClose) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorldWithFilledBags());
    ItemBagsUI* bags = ItemBagsUI::Find();
    auto* frame = dynamic_cast<UI::GUIWindow*>(bags->GetFrame());
    ASSERT_TRUE(frame != nullptr && frame->GetCloseButton() != nullptr);
    struct Way {
        const char* name;
        std::function<void()> close;
    };
    const Way ways[] = {
        {"B", [this] { Press(SDLK_b); }},
        {"Esc", [this] { Press(SDLK_ESCAPE); }},
        {"the close button", [this, frame] { Click(frame->GetCloseButton()); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Press(SDLK_b);
        ASSERT_TRUE(bags->IsShown());
        Hover(ById(ItemBagsUI::kForgeButton));
        ASSERT_TRUE(TextShown()) << "the button explained";
        way.close();
        ASSERT_FALSE(bags->IsShown());
        EXPECT_FALSE(TextShown()) << "gone with the bags";
        // The mouse moves over the world, where the bags stood.
        Hover(frame);
        EXPECT_FALSE(TextShown()) << "over the world";
        Press(SDLK_b);
        Press(SDLK_b);
        EXPECT_FALSE(TextShown()) << "through the next opening and closing";
    }
}

TEST_F(TooltipClosingTest, AnItemsTooltipGoesTheMomentEscClosesTheBags) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorldWithFilledBags());
    Press(SDLK_b);
    Hover(ById(ItemBagsUI::kFirstBagSlot));
    ASSERT_TRUE(ItemTooltipShown()) << "the potion explained";
    Press(SDLK_ESCAPE);
    ASSERT_FALSE(ItemBagsUI::Find()->IsShown());
    EXPECT_FALSE(ItemTooltipShown());
}

TEST_F(TooltipClosingTest, AGoodsTooltipGoesTheMomentEscClosesTheShop) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorldBesideTheMerchant());
    auto* merchant = static_cast<CNPC*>(Object(peer::LoginSequence::kNpcId));
    ClickObject(merchant);
    ASSERT_TRUE(WaitUntil("the talk and the goods",
                          [&] { return NPCTalkUI::Find()->IsShown() && !merchant->goods.empty(); }));
    Click(ById(NPCTalkUI::kFirstLine));
    NPCTradeUI* shop = NPCTradeUI::Find();
    ASSERT_TRUE(WaitUntil("the shop open", [&] { return shop->IsShown(); }));
    Hover(ById(NPCTradeUI::kFirstCell));
    ASSERT_TRUE(ItemTooltipShown()) << "the good explained";
    Press(SDLK_ESCAPE);
    ASSERT_FALSE(shop->IsShown());
    EXPECT_FALSE(ItemTooltipShown());
}

}  // namespace
