// The two stall windows as players see them: the own stall with a scroll priced in Money and a
// sword priced in Bijou, and another player's stall with the same two goods, drawn through the
// engine on the OpenGL device.
#include <memory>
#include <tuple>

#include "data/item_manager.h"
#include "data/item_record.h"
#include "state/main_module_state.h"
#include "state/scene_registry.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/items/stall_buy_ui.h"
#include "windows/items/stall_sell_ui.h"
#include "world/bag.h"
#include "world/player.h"

namespace {

// Both tests share a registered main player with one bag and a second player as the stall's owner.
// The registry releases both, so neither pointer may be used after ReleaseAll.
class StallScreenGl : public windowstest::ContentScreenGl {
protected:
    void SetUp() override {
        windowstest::ContentScreenGl::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // players would be added after a failed screen setup.
        if (HasFatalFailure()) return;
        ItemManager::Instance()->Load();
        MainPlayer = GetMainModuleState().registry.AddPlayer(100, "Hero", 0.0f, 0.0f, 1);
        MainPlayer->SetBagCount(1);
        seller = GetMainModuleState().registry.AddPlayer(300, "Trader", 1.0f, 1.0f, 1);
    }
    // The windows go before the players, because the buy window was handed the seller's pointer.
    // MainPlayer is cleared once ReleaseAll has taken its player.
    void TearDown() override {
        StallSellUI::DestroyInstance();
        StallBuyUI::DestroyInstance();
        GetMainModuleState().registry.ReleaseAll();
        MainPlayer = nullptr;
        ItemManager::Release();
        windowstest::ContentScreenGl::TearDown();
    }
    void Place(UI::IGUIElement* window) {
        // Into the test window's 480 x 320 corner of the screen.
        window->SetPosition(80.0f, 2.0f);
        window->UpdateRenderBuffer();
    }

    CPlayer* seller = nullptr;
};

TEST_F(StallScreenGl, TheOwnStallShowsBothCurrencies) {
    StallSellUI* stall = StallSellUI::GetInstance();
    ASSERT_TRUE(stall->Init());
    const int32_t serial[2] = {-1, -1};
    for (const auto& [slot, id, count] : {std::tuple{0, 4101, 5}, std::tuple{1, 1001, 1}}) {
        ItemRecord record;
        CreateItemRecord(id, -1, -1, -1, -1, -1, 1, 1, count, &record);
        record.state = ITEM_ON_STALL;
        MainPlayer->PutBagItem(0, slot, &record);
    }
    // Each good has one price and a zero in the other currency: 40 and 0 for the stack of five, 0
    // and 6 for the single sword.
    ASSERT_TRUE(MainPlayer->stall.SetOwnItem(0, 0, 0, 0, 40, 0, serial));
    ASSERT_TRUE(MainPlayer->stall.SetOwnItem(0, 1, 0, 1, 0, 6, serial));
    stall->Show(true);
    stall->Refresh();
    Place(stall->GetFrame());
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/stall_own.png", Frame()));
}

TEST_F(StallScreenGl, TheBuyerSeesTheSellersGoods) {
    StallBuyUI* window = StallBuyUI::GetInstance();
    ASSERT_TRUE(window->Init());
    const int32_t appends[5] = {-1, -1, -1, -1, -1};
    const int32_t first[2] = {3001, 1};
    const int32_t second[2] = {3002, 1};
    // Viewed goods are described by item id and not by a bag slot, so the seller needs no bag
    // contents here.
    ASSERT_TRUE(seller->stall.SetViewedItem(0, 0, 4101, appends, 1, 0, 0, 40, 0, first));
    ASSERT_TRUE(seller->stall.SetViewedItem(0, 1, 1001, appends, 1, 0, 0, 0, 6, second));
    AssignWideAndNarrow(L"Bargains", seller->stall);
    MainPlayer->SetTarget(seller);
    // Goods, stall name and seller are all in place before Show and Refresh, so the frame captured
    // below can show them.
    window->SetSeller(seller);
    window->Show(true);
    window->Refresh();
    Place(window->GetFrame());
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/stall_buyer.png", Frame()));
}

}  // namespace
