// The item tooltip of an appended sword and both number pads as the player sees them, drawn
// through the engine on the OpenGL device from the content's texts, colours and templates.
#include <cstring>
#include <fstream>

#include "data/item_append.h"
#include "data/item_base.h"
#include "data/item_record.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "state/scene_registry.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/items/counter_ui.h"
#include "windows/items/item_counter_ui.h"
#include "windows/items/item_view_ui.h"
#include "world/player.h"

namespace {

// The tooltip's window and texts as the bags' layout gives them.
const char* const kTooltipLayout =
    "<ItemTip Template='T_Window' ID='112000' Rectangle='0,0,220,400'>"
    "<Name Template='T_NormalText' ID='112001' Rectangle='10,10,210,28'/>"
    "<Desc Template='T_NormalText' ID='112002' Rectangle='10,28,210,60'/>"
    "<Group Template='T_NormalText' ID='112003' Rectangle='10,60,210,78'/>"
    "<Side Template='T_NormalText' ID='112004' Rectangle='10,78,210,96'/>"
    "<Attr Template='T_NormalText' ID='112005' Rectangle='10,96,210,380'/>"
    "</ItemTip>";

// Runs the tooltip and the pads on the drawn screen with a player whose level, class and money the
// tests depend on. The player and the fake client are members, so the globals pointing at them are
// cleared in TearDown.
class ItemWindowsGl : public windowstest::ContentScreenGl {
protected:
    void SetUp() override {
        windowstest::ContentScreenGl::SetUp();
        // A failed ASSERT leaves only the function it stands in, so the base SetUp returns here
        // even when the screen could not be set up.
        if (HasFatalFailure()) return;
        player.level = 20;
        player.playerClass = 0;
        player.sex = 1;
        player.money = 800;
        player.SetBagCount(1);
        MainPlayer = &player;
        g_pNetClient = &net;
    }
    void TearDown() override {
        // The windows go before the base tears down the screen they were built on.
        ItemViewUI::DestroyInstance();
        CounterUI::DestroyInstance();
        ItemCounterUI::DestroyInstance();
        MainPlayer = nullptr;
        g_pNetClient = nullptr;
        windowstest::ContentScreenGl::TearDown();
    }
    // A click on the element with that id, in the window's pixels.
    void ClickId(int32_t id) {
        UI::IGUIElement* element = gui->GetElementById(id, true);
        ASSERT_NE(element, nullptr) << id;
        // The click goes to the middle of the element: a key reaching from 120 to 160 is hit at
        // 140.
        const UI::GUIRect& r = element->absoluteRect;
        Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    CPlayer player;
    FakeNetClient net;
};

TEST_F(ItemWindowsGl, AnAppendedSwordsTooltip) {
    std::ofstream(directory.path() / "ItemTip.xml") << kTooltipLayout;
    ASSERT_TRUE(InterfaceMgr::GetInstance()->LoadUI((directory.path() / "ItemTip.xml").string(), false));
    ItemViewUI* tip = ItemViewUI::GetInstance();
    ASSERT_TRUE(tip->Init());
    ItemBase sword{};
    sword.nameKey = "Sword01";
    sword.groupKey = "Swords";
    sword.slotType = EquipSlotWeapon;
    sword.classes = {0, 1};
    sword.playLevel = 15;
    sword.money = 400;
    sword.sexBind = -1;
    sword.camp = -1;
    // Rises from 45 by 5 a level up to 90. Level 4 reads index 3, which is 60.
    for (int i = 0; i < 10; ++i) sword.attack[i] = 45 + 5 * i;
    ItemAppend strength{};
    std::strcpy(strength.nameKey, "Attack");
    // appendLevel 2 picks the second values: 12 here, and 0.04 for the cure, which flag 1 turns
    // into 4%.
    strength.values = {6.0f, 12.0f};
    ItemAppend cure{};
    std::strcpy(cure.nameKey, "Cure");
    cure.values = {0.02f, 0.04f};
    cure.flag = 1;
    ItemRecord item{};
    item.base = &sword;
    item.level = 4;
    item.appendLevel = 2;
    item.bind = 1;
    item.appends[0] = &strength;
    item.appends[1] = &cure;
    tip->BuildTooltip(&item, true, ItemViewUI::BasePrices);
    // The tooltip opens 42 pixels right of and below the point, so these negative coordinates put
    // its corner at 12, 2, inside the picture.
    tip->ShowAt(-30, -40);
    ASSERT_TRUE(tip->IsShown());
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/item_tooltip_appended.png", Frame()));
}

TEST_F(ItemWindowsGl, TheMoneyPadAfterTyping) {
    CounterUI* pad = CounterUI::GetInstance();
    ASSERT_TRUE(pad->Init());
    pad->Clear();
    pad->SetMode(CounterUI::Deposit);
    pad->Show(true);
    gui->GetElementById(CounterUI::kWindowId, false)->SetPosition(120.0f, 40.0f);
    // 2 and 5 type 25, and after key 10 the value stands at 800, the player's money and the most a
    // deposit can take.
    for (int32_t key : {2, 5, 10}) ClickId(CounterUI::kFirstDigit + key);
    EXPECT_EQ(pad->GetValue(), 800) << "held at the money carried";
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/counter_pad.png", Frame()));
}

TEST_F(ItemWindowsGl, TheSplitPadAfterTyping) {
    // Static, because the player's bag still points at it after the test body has ended.
    static const ItemBase potion{};
    ItemRecord* stack = player.bags[0].GetSlot(0);
    stack->base = &potion;
    stack->count = 20;
    ItemCounterUI* split = ItemCounterUI::GetInstance();
    ASSERT_TRUE(split->Init());
    split->Open(0, 0, 0, 1);
    gui->GetElementById(ItemCounterUI::kWindowId, false)->SetPosition(120.0f, 40.0f);
    // A key's offset from kFirstDigit is its digit here, so 1 then 2 gives 12. That is below the
    // stack's 20 and isn't held back.
    for (int32_t key : {1, 2}) ClickId(ItemCounterUI::kFirstDigit + key);
    EXPECT_EQ(split->GetValue(), 12);
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/item_counter_pad.png", Frame()));
}

}  // namespace
