// The trade with both sides locked and a corpse's loot, on the content's layouts, icons and
// atlas, drawn through the engine on the OpenGL device.
#include <cstring>

#include "data/item_base.h"
#include "state/main_module_state.h"
#include "state/scene_registry.h"
#include "ui/gui_edit.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/items/pickup_drops_ui.h"
#include "windows/items/trade_ui.h"
#include "world/monster.h"
#include "world/player.h"
#include "world/trade.h"

namespace {

// Draws the trade and loot windows with hand-made items on the real layouts and compares the frame
// with a stored picture. The two item bases are members because the records of the tests point at
// them.
class TradingWindowsGl : public windowstest::ContentScreenGl {
protected:
    void SetUp() override {
        windowstest::ContentScreenGl::SetUp();
        // A failed assertion in the base SetUp only returns from that function, so the failure has
        // to be checked here before going on.
        if (HasFatalFailure()) return;
        potion.id = 4002;
        potion.overlap = 99;
        potion.slotType = EquipSlotConsumeItem;
        potion.texture = "Icon\\consume.rvo";
        sword.id = 1001;
        sword.equip = true;
        sword.slotType = EquipSlotWeapon;
        sword.icon[0] = 72.0f;
        sword.texture = "Icon\\weapon1.rvo";
    }
    void TearDown() override {
        // The windows are released before the registry lets go of the players and monsters they
        // were showing.
        TradeUI::DestroyInstance();
        PickupDropsUI::DestroyInstance();
        GetMainModuleState().registry.ReleaseAll();
        MainPlayer = nullptr;
        windowstest::ContentScreenGl::TearDown();
    }
    ItemRecord Record(const ItemBase& base, int32_t count) {
        ItemRecord record;
        // Stores the address, so the base must outlive the record; a temporary must not be passed.
        record.base = &base;
        record.count = count;
        return record;
    }

    ItemBase potion{};
    ItemBase sword{};
};

TEST_F(TradingWindowsGl, ATradeWithBothOffersLocked) {
    // Both in the scene, where the trade finds its partner.
    SceneRegistry& scene = GetMainModuleState().registry;
    CPlayer& own = *scene.AddPlayer(7, "Hero", 0.0f, 0.0f, 1);
    CPlayer& partner = *scene.AddPlayer(300, "Trader", 0.0f, 0.0f, 1);
    own.money = 1000;
    MainPlayer = &own;
    // The trades keep pointers into these local arrays, which is why both are cleared at the end
    // of the test.
    ItemRecord ownItems[2] = {Record(potion, 20), Record(sword, 1)};
    ItemRecord partnerItems[1] = {Record(potion, 5)};
    own.trade.SetPartner(&partner);
    partner.trade.SetPartner(&own);
    own.trade.PutItem(&ownItems[0], 0);
    own.trade.PutItem(&ownItems[1], 1);
    partner.trade.PutItem(&partnerItems[0], 0);
    partner.trade.money = 120;
    partner.trade.bijou = 3;

    TradeUI* trade = TradeUI::GetInstance();
    ASSERT_TRUE(trade->Init());
    trade->Show(true);
    trade->GetMoneyEntry()->SetText(L"500");
    // The text above fills only the box; the trade gets the same 500 here so that the picture is
    // consistent.
    own.trade.SetMoney(500);
    // The locks come after the offers, since a changed offer drops them.
    own.trade.state = partner.trade.state = Trade::kStateLocked;
    trade->Refresh();
    // Into the test window's 480 x 320 corner of the screen.
    trade->GetFrame()->SetPosition(90.0f, 0.0f);
    trade->GetFrame()->UpdateRenderBuffer();
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/trade_both_locked.png", Frame(), 8));
    partner.trade.Clear();
    own.trade.Clear();
}

TEST_F(TradingWindowsGl, ACorpsesLoot) {
    CPlayer own;
    MainPlayer = &own;
    // The window keeps only corpses the game screen lists.
    auto* corpse = new CMonster();
    corpse->SetID(20001);
    corpse->drops[0] = Record(potion, 3);
    corpse->drops[1] = Record(sword, 1);
    corpse->drops[5] = Record(potion, 1);
    // Counts the filled places, not the highest index: drops 0, 1 and 5 make 3, with a gap in
    // between.
    corpse->dropCount = 3;
    GetMainModuleState().registry.AddMonster(corpse);

    PickupDropsUI* loot = PickupDropsUI::GetInstance();
    ASSERT_TRUE(loot->Init());
    loot->Fill(corpse);
    ASSERT_TRUE(loot->IsShown());
    loot->GetFrame()->SetPosition(140.0f, 80.0f);
    loot->GetFrame()->UpdateRenderBuffer();
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/loot.png", Frame(), 8));
    // The bases belong to the fixture, so the drops are cut loose from them before the registry
    // releases the corpse.
    for (ItemRecord& drop : corpse->drops) drop.base = nullptr;
    GetMainModuleState().registry.ReleaseAll();
}

}  // namespace
