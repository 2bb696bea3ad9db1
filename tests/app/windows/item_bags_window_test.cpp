// The bags window built from the content tree's layout over the fake engine, with the main
// player's bags: what it shows, what the player's clicks and drops ask of the server, and the
// bag synchronisation. Requests are checked against byte tables written from the offsets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/game_script_pieces.h"
#include "app/main_window_procedure.h"
#include "data/item_base.h"
#include "data/text_table.h"
#include "effects/skill_record.h"
#include "effects/spell_manager.h"
#include "platform/win/clock.h"
#include "platform/win/virtual_keys.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "support/testdata.h"
#include "ui/gui_button.h"
#include "ui/gui_fake_engine.h"
#include "ui/gui_message_box.h"
#include "ui/gui_tab_bar.h"
#include "ui/gui_text.h"
#include "ui/interface_mgr.h"
#include "ui/lua_system.h"
#include "ui/script_api.h"
#include "ui/script_game.h"
#include "windows/items/equip_forge_ui.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/item_counter_ui.h"
#include "windows/items/npc_trade_ui.h"
#include "windows/items/storage_ui.h"
#include "windows/items/trade_ui.h"
#include "windows/services/hand_ui.h"
#include "windows/services/message_box_ui.h"
#include "windows/window_test_support.h"
#include "world/player.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The header every expected message shares: its size in the first two bytes, its type in the next
// two, the rest zero. Whole buffers are compared later, so a field not set here also states that
// the window must send zero there.
Bytes Request(uint16_t type, uint16_t size) {
    Bytes m(size, 0);
    std::memcpy(m.data(), &size, 2);
    std::memcpy(m.data() + 2, &type, 2);
    return m;
}
// Copied by bytes, as some fields lie at offsets a direct write would not be aligned for. Nothing
// checks the offset: the caller keeps the whole value inside the message.
void Put16(Bytes& m, size_t at, int16_t v) { std::memcpy(m.data() + at, &v, 2); }
void Put32(Bytes& m, size_t at, int32_t v) { std::memcpy(m.data() + at, &v, 4); }

// Between bags the source pair comes first and the target second. With equipment the worn position
// always takes the first pair, its slot -1, whether the item is put on or taken off.
Bytes Move(int16_t a, int16_t aSlot, int16_t b, int16_t bSlot) {
    Bytes m = Request(MSG_MOVE_ITEM, 80);
    Put16(m, 8, a);
    Put16(m, 10, aSlot);
    Put16(m, 12, b);
    Put16(m, 14, bSlot);
    return m;
}
Bytes Use(int16_t bag, int16_t slot) {
    Bytes m = Request(MSG_USEOREQUIP_ITEM, 80);
    Put16(m, 8, bag);
    Put16(m, 10, slot);
    return m;
}
// With `into` 1 an item goes from the bag to the storage, and storageSlot -1 leaves the place
// open; with 0 it comes out of the given storage slot. The last field tells the first storage, 0,
// from the second, 1.
Bytes Storage(int16_t storageSlot, int16_t bag, int16_t slot, uint8_t into, int16_t storage) {
    Bytes m = Request(MSG_STORAGE_ITEM, 20);
    Put16(m, 4, storageSlot);
    Put16(m, 6, bag);
    Put16(m, 8, slot);
    m[16] = into;
    Put16(m, 18, storage);
    return m;
}

// Joins a real window to a fake engine, a fake network client and a clock moved by hand. Tests
// fill the player's bags directly, act on the window and then compare the sent bytes and the state
// of the records. A slot index is bag * 24 + slot, so with two bags owned the indexes 0 to 47 are
// in use.
class ItemBagsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string root = windowstest::UseContentLocalization();
        g_pGUIManager = fixture.gui;
        g_pNetClient = &net;
        // Time stands still until a test advances it, so waits can be checked to the millisecond.
        clock.Set(5000000);
        platform::SetClockSource(&clock);
        ASSERT_TRUE(TextTable::Instance()->Load());
        MainPlayer = &player;
        player.level = 10;
        player.SetBagCount(2);
        // The text table and base layouts are loaded before any window is initialised, because the
        // windows are built from them.
        ASSERT_TRUE(windowstest::LoadBaseLayouts(root));
        ASSERT_TRUE(MessageBoxUI::GetInstance()->Init());
        ASSERT_TRUE(HandUI::GetInstance()->Init());
        bags = ItemBagsUI::GetInstance();
        ASSERT_TRUE(bags->Init());

        sword.id = 1001;
        sword.equip = true;
        sword.slotType = EquipSlotWeapon;
        sword.hand = 0;
        sword.texture = "Icon\\weapon1.rvo";
        potion.id = 4002;
        potion.use = true;
        potion.skill = 9001;
        potion.overlap = 99;
        potion.slotType = EquipSlotConsumeItem;
        potion.icon[0] = 36.0f;
        // A copy of the finished potion that differs in id and skill alone, so two items can share
        // everything but their cooldown.
        manaPotion = potion;
        manaPotion.id = 4031;
        manaPotion.skill = 9002;
    }
    // Also destroys windows that a test may have opened on the way, so none reaches the next test.
    // Windows go before the layouts, and the global pointers are cleared last because the
    // fixture's members die right after.
    void TearDown() override {
        ItemBagsUI::DestroyInstance();
        HandUI::DestroyInstance();
        MessageBoxUI::DestroyInstance();
        NPCTradeUI::DestroyInstance();
        StorageUI::DestroyInstance();
        TradeUI::DestroyInstance();
        EquipForgeUI::DestroyInstance();
        ItemCounterUI::DestroyInstance();
        SpellManager::Release();
        InterfaceMgr::Release();
        delete TextTable::Instance();
        platform::SetClockSource(nullptr);
        MainPlayer = nullptr;
        g_pNetClient = nullptr;
        g_pGUIManager = nullptr;
    }

    // The record keeps the address of the base, not a copy: the base must outlive its use in the
    // bag, and later changes to it show in the record at once. The returned reference is the live
    // slot, which is how tests set a state or watch it change.
    ItemRecord& Put(int32_t bag, int32_t slot, const ItemBase& base, int32_t count = 1, uint8_t bind = 0) {
        ItemRecord& item = player.bags[bag].slots[slot];
        item = ItemRecord{};
        item.base = &base;
        item.count = count;
        item.bind = bind;
        // As every change the server tells of, so that a snapshot taken since copies it.
        player.MarkBagsChanged();
        return item;
    }
    // Puts the item on the cursor without a mouse event. The hand keeps a pointer to the live
    // record, so changing the slot changes what is held.
    void Hold(int32_t bag, int32_t slot) {
        HandUI::Find()->PickItem(slot, HandUI::BagItem, player.GetBagItem(bag, slot), bag);
    }
    std::wstring SlotText(int32_t index) { return bags->GetSlotButton(index)->GetText(); }
    // The item picture is the button's first child; the button itself stays visible when its slot
    // is empty.
    bool IconShown(UI::IGUIElement* button) { return button->GetChild(0)->visible; }
    // The window marks a fitting position by giving its button the hovered look, so reading the
    // states back gives the marked positions in rising order.
    std::vector<int32_t> HoveredPositions() {
        std::vector<int32_t> hovered;
        for (int32_t e = 0; e < ItemBagsUI::kEquipSlots; ++e)
            if (bags->GetEquipButton(e)->GetState() == UI::ButtonHovered) hovered.push_back(e);
        return hovered;
    }

    uitest::GUIFixture fixture;
    FakeNetClient net;
    platform::ManualClock clock;
    CPlayer player;
    ItemBase sword{};
    ItemBase potion{};
    ItemBase manaPotion{};
    ItemBagsUI* bags = nullptr;
};

TEST_F(ItemBagsWindowTest, RefreshShowsCountsLocksMoneyAndOnlyTheOwnedBags) {
    Put(0, 0, potion, 1);
    Put(0, 1, potion, 0);
    Put(0, 2, potion, 5).state = ITEM_MOVE_WAITING;
    Put(3, 0, potion, 7);  // a bag not owned
    // Nine digits do not fit the field: 123456789 is shown as 99999999, while 99999998 just below
    // the cap is shown as it is.
    player.money = 123456789;
    player.bijou = 99999998;
    player.boundMoney = 0;
    bags->Show(true);

    EXPECT_EQ(SlotText(0), L"") << "a single item shows no count";
    EXPECT_EQ(SlotText(1), L"0");
    EXPECT_EQ(SlotText(2), L"5");
    EXPECT_TRUE(IconShown(bags->GetSlotButton(0)));
    EXPECT_FALSE(IconShown(bags->GetSlotButton(3))) << "an empty slot";
    EXPECT_FALSE(bags->GetLockMark(0)->visible);
    EXPECT_TRUE(bags->GetLockMark(2)->visible);
    // Index 47 is the last slot of the second owned bag and 72 the first of bag 3. Bag 3 does hold
    // a stack of 7, so its button is hidden for ownership and not for being empty.
    EXPECT_TRUE(bags->GetSlotButton(24 + 23)->visible);
    EXPECT_FALSE(bags->GetSlotButton(72)->visible) << "bag 3 is not owned";
    EXPECT_FALSE(bags->GetLockMark(72)->visible);

    const auto text = [&](int32_t id) { return fixture.gui->GetElementById(id, true)->GetText(); };
    EXPECT_EQ(text(ItemBagsUI::kMoneyText), L"99999999");
    EXPECT_EQ(text(ItemBagsUI::kBijouText), L"99999998");
    EXPECT_EQ(text(ItemBagsUI::kBoundGoldText), L"0");

    // The lock goes with the server's answer and the next refresh.
    player.bags[0].slots[2].state = ITEM_FREE;
    bags->Refresh();
    EXPECT_FALSE(bags->GetLockMark(2)->visible);
    // Right after showing no slot keeps a pressed or hovered look.
    bags->GetSlotButton(4)->SetHovered();
    bags->Show(true);
    EXPECT_EQ(bags->GetSlotButton(4)->GetState(), UI::ButtonNormal);
}

// Every session's window enables the owned bags at its first showing: a relog's new window as
// much as the first game's.
TEST_F(ItemBagsWindowTest, EverySessionsWindowEnablesTheOwnedBagsAtItsFirstShow) {
    for (int session = 1; session <= 2; ++session) {
        SCOPED_TRACE(testing::Message() << "session " << session);
        // The first round uses the window from SetUp; the second destroys it and makes another, so
        // a count kept outside the instance would show up as a non-zero start.
        if (session > 1) {
            ItemBagsUI::DestroyInstance();
            bags = ItemBagsUI::GetInstance();
            ASSERT_TRUE(bags->Init());
        }
        ASSERT_EQ(bags->GetEnabledBags(), 0);
        bags->Show(true);
        EXPECT_EQ(bags->GetEnabledBags(), 2);
    }
}

// A change while the window is hidden loads no item pictures; they are there once it shows,
// also when a script shows its frame rather than the window.
TEST_F(ItemBagsWindowTest, AHiddenWindowBuildsItsPicturesWhenItShows) {
    // Counts loads of the sword's picture by a part of its path; the potion has no such texture
    // and does not disturb the count.
    const auto sheetLoads = [&] {
        return std::count_if(
            fixture.engine.loads.begin(), fixture.engine.loads.end(),
            [](const std::string& load) { return load.find("weapon1") != std::string::npos; });
    };
    Put(0, 0, sword);
    bags->Refresh();
    EXPECT_EQ(sheetLoads(), 0);
    EXPECT_FALSE(IconShown(bags->GetSlotButton(0)));

    bags->Show(true);
    // Exactly one load: the Refresh made while hidden must neither load it early nor cause a
    // second load now.
    EXPECT_EQ(sheetLoads(), 1);
    EXPECT_TRUE(IconShown(bags->GetSlotButton(0)));

    bags->Show(false);
    Put(0, 1, potion, 3);
    // Both the refresh and the per-frame update run while hidden, and neither may fill the slot.
    bags->Refresh();
    bags->UpdatePerFrame();
    EXPECT_EQ(SlotText(1), L"") << "hidden, the slot waits";
    // Goes round Show entirely, as a script can. The next per-frame update has to notice that the
    // frame is visible and do the work put off.
    bags->GetFrame()->SetVisible(true);
    bags->UpdatePerFrame();
    EXPECT_EQ(SlotText(1), L"3");
    EXPECT_TRUE(IconShown(bags->GetSlotButton(1)));
}

TEST_F(ItemBagsWindowTest, EachEquipmentPageShowsOnlyItsPositions) {
    player.GetEquipment(EQUIP_MAIN_HAND)->base = &sword;
    auto* pages = dynamic_cast<UI::GUITabBar*>(fixture.gui->GetElementByName("EquipBags", true));
    ASSERT_NE(pages, nullptr);
    bags->Show(true);
    for (int32_t page : {0, 1}) {
        pages->SetActiveTab(page);
        // Refreshed after the tab changes, so the positions are checked for the page just chosen.
        bags->Refresh();
        EXPECT_EQ(bags->GetEquipButton(EQUIP_STYLISH)->parent->visible, page == 1);
        EXPECT_EQ(bags->GetEquipButton(EQUIP_HEAD)->parent->visible, page == 0);
        // Positions 0 to 11 belong to the first page and the rest to the second. Only the main
        // hand holds an item, so the test also demands a picture in the empty positions of the
        // open page.
        for (int32_t e = 0; e < ItemBagsUI::kEquipSlots; ++e)
            EXPECT_EQ(IconShown(bags->GetEquipButton(e)), (e < 12) == (page == 0))
                << "page " << page << " position " << e;
    }
}

TEST_F(ItemBagsWindowTest, TheHeldItemMarksThePositionsItFitsByTypeAndHand) {
    struct Case {
        EquipSlot type;
        int32_t hand;
        std::vector<int32_t> positions;
    };
    // The hand value matters for weapons alone: 0 fits both hands, 1 and 2 the main one at 10, 3
    // the other at 11, and 4 neither. The remaining types all carry 4 and still find their places,
    // a ring even two.
    const Case cases[] = {
        {EquipSlotWeapon, 0, {10, 11}}, {EquipSlotWeapon, 1, {10}},    {EquipSlotWeapon, 2, {10}},
        {EquipSlotWeapon, 3, {11}},     {EquipSlotWeapon, 4, {}},      {EquipSlotShield, 4, {11}},
        {EquipSlotHead, 4, {0}},        {EquipSlotArmor, 4, {3}},      {EquipSlotCloth, 4, {3}},
        {EquipSlotRing, 4, {8, 9}},     {EquipSlotLeggins, 4, {7}},    {EquipSlotStylish, 4, {12}},
        {EquipSlotPet, 4, {14}},        {EquipSlotConsumeItem, 4, {}},
    };
    // Placed in the bag once and then changed in the loop; the slot points at it, so each case
    // sees the new type and hand.
    ItemBase gear{};
    gear.equip = true;
    Put(0, 0, gear);
    for (const Case& c : cases) {
        gear.slotType = c.type;
        gear.hand = c.hand;
        Hold(0, 0);
        bags->HighlightEquipSlot();
        // The whole list is compared, so a mark left over from the case before fails as surely as
        // a missing one.
        EXPECT_EQ(HoveredPositions(), c.positions) << "type " << c.type << " hand " << c.hand;
    }
    // Nothing for a locked item, one that cannot be worn, or one taken from the equipment.
    gear.slotType = EquipSlotHead;
    const std::vector<int32_t> none;
    player.bags[0].slots[0].state = ITEM_USE_WAITING;
    bags->HighlightEquipSlot();
    EXPECT_EQ(HoveredPositions(), none);
    player.bags[0].slots[0].state = ITEM_FREE;
    HandUI::Find()->PickItem(-1, HandUI::EquippedItem, player.GetBagItem(0, 0), 0);
    bags->HighlightEquipSlot();
    EXPECT_EQ(HoveredPositions(), none);

    // The box's Cancel marks again what the held item fits.
    Hold(0, 0);
    MessageBoxUI* box = MessageBoxUI::Find();
    box->Show(true);
    // The question is set up by hand instead of by a drop, and the event below imitates its Cancel
    // button.
    box->code = MSGBOX_EQUIP_BINDING_ITEM;
    UI::GUIEvent cancel;
    cancel.caller = box->GetBox();
    cancel.guiKind = UI::MessageBoxCancel;
    // The head position is unmarked first, so the mark found at the end can come only from Cancel.
    bags->GetEquipButton(0)->SetNormal();
    Hold(0, 0);
    box->OnEvent(&cancel);
    EXPECT_EQ(HoveredPositions(), std::vector<int32_t>{0});
}

TEST_F(ItemBagsWindowTest, ARightClickGoesToTheFirstOpenWindow) {
    ItemBase cheap = sword;
    ItemBase priced = sword;
    priced.money = 50;
    // The offer names the player by server id and by name, with bag 1 and slot 2 between them. The
    // name is copied without its terminator; the zeros already in the message end it.
    Bytes trade = Request(MSG_TRADE_ADDITEM, 84);
    Put32(trade, 4, player.serverId);
    Put32(trade, 8, 0);
    Put32(trade, 12, 1);
    Put32(trade, 16, 2);
    std::memcpy(trade.data() + 20, player.name, std::strlen(player.name));
    struct Case {
        const char* what;
        const ItemBase* base;
        uint8_t bind;
        std::function<void()> open;
        std::vector<Bytes> sent;
        int32_t boxCode;  // -1: no question
        int32_t state;
    };
    // Each row opens its windows and says what a click on the same slot must then send, ask and
    // lock. The order of precedence shows where two are open: with forge and storage together
    // nothing is stored. Binding decides the rest, as a bound item cannot be traded but is used
    // without a question.
    const Case cases[] = {
        {"shop, priced: asks to sell",
         &priced,
         1,
         [] { NPCTradeUI::GetInstance()->Show(true); },
         {},
         MSGBOX_SELL_ITEM,
         ITEM_FREE},
        {"shop, no price: nothing",
         &cheap,
         1,
         [] { NPCTradeUI::GetInstance()->Show(true); },
         {},
         -1,
         ITEM_FREE},
        {"forge before storage",
         &priced,
         1,
         [] {
             EquipForgeUI::GetInstance()->Show(true);
             StorageUI::GetInstance()->Show(true);
         },
         {},
         -1,
         ITEM_FREE},
        {"storage: stored, not locked",
         &priced,
         1,
         [] { StorageUI::GetInstance()->Show(true); },
         {Storage(-1, 1, 2, 1, 0)},
         -1,
         ITEM_FREE},
        {"trade: offered",
         &priced,
         0,
         [] { TradeUI::GetInstance()->Show(true); },
         {trade},
         -1,
         ITEM_IN_TRADE},
        {"trade: a bound item stays",
         &priced,
         1,
         [] { TradeUI::GetInstance()->Show(true); },
         {},
         -1,
         ITEM_FREE},
        {"none, unbound: asks to bind", &priced, 0, [] {}, {}, MSGBOX_USE_BINDING_ITEM, ITEM_FREE},
        {"none, bound: used", &priced, 1, [] {}, {Use(1, 2)}, -1, ITEM_USE_WAITING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record for each case, so a lock or trade state from the one before is gone.
        ItemRecord& item = Put(1, 2, *c.base, 1, c.bind);
        c.open();
        net.sent.clear();
        MessageBoxUI::Find()->Show(false);
        // Reset to a value no question has, so an old code cannot pass for a new one.
        MessageBoxUI::Find()->code = -1;
        // Index 26 is bag 1, slot 2. The result says that the slot belongs to the window, not that
        // something happened: it is true even for the rows that send nothing.
        EXPECT_TRUE(bags->RightClickSlot(24 + 2));
        EXPECT_EQ(net.sent, c.sent);
        EXPECT_EQ(item.state, c.state);
        MessageBoxUI* box = MessageBoxUI::Find();
        EXPECT_EQ(box->IsShown(), c.boxCode != -1);
        if (c.boxCode != -1) {
            EXPECT_EQ(box->code, c.boxCode);
            // The question remembers the item's id, bag and slot, which is all the later answer
            // has to go by.
            EXPECT_EQ(box->p1, c.base->id);
            EXPECT_EQ(box->p2, 1);
            EXPECT_EQ(box->p3, 2);
        }
        // Every window a row can open is destroyed and the trade emptied, so the next row starts
        // with none open.
        player.trade.Clear();
        NPCTradeUI::DestroyInstance();
        EquipForgeUI::DestroyInstance();
        StorageUI::DestroyInstance();
        TradeUI::DestroyInstance();
    }
    // A slot of a bag not owned is not the window's; an item-blocking status refuses.
    EXPECT_FALSE(bags->RightClickSlot(72));
    // Four bags of 24 slots end at index 95, so 96 is the first index beyond them.
    EXPECT_FALSE(bags->RightClickSlot(96));
    EXPECT_FALSE(bags->RightClickSlot(-1));
    const float blocked = 1.0f;
    std::memcpy(player.status.attributes.data() + ObjectStatus::kItemBlockOffset, &blocked, sizeof blocked);
    net.sent.clear();
    EXPECT_TRUE(bags->RightClickSlot(24 + 2));
    EXPECT_TRUE(net.sent.empty());
}

// With the shop open, a stack taken on the cursor and let go over the shop stays held; the right
// button over a stack the shop buys, over the stack's own slot, or Esc, puts it back: nothing is
// asked, sent or closed, and nothing stays on the cursor unseen for the ground to ask about.
TEST_F(ItemBagsWindowTest, TheRightButtonOrEscPutsTheHeldStackBackOverAnyWindow) {
    ResetMainWindowInput();
    ItemBase priced = potion;
    priced.money = 10;
    Put(0, 0, priced, 21);
    Put(0, 1, priced, 2);
    NPCTradeUI::GetInstance()->Show(true);
    bags->Show(true);
    HandUI* hand = HandUI::Find();
    MessageBoxUI* box = MessageBoxUI::Find();
    // Goes through the window procedure like a real click, aimed at the element's middle. The move
    // comes first so that the GUI knows what lies under the pointer when the button goes down.
    const auto rightClick = [](const UI::IGUIElement* element) {
        const UI::GUIRect at = element->GetAbsoluteRect();
        const platform::LPARAM point = platform::MAKELPARAM(static_cast<int>((at.left + at.right) / 2),
                                                            static_cast<int>((at.top + at.bottom) / 2));
        MainWndProc(nullptr, platform::WM_MOUSEMOVE, 0, point);
        MainWndProc(nullptr, platform::WM_RBUTTONDOWN, 0, point);
        MainWndProc(nullptr, platform::WM_RBUTTONUP, 0, point);
    };
    const auto escape = [] {
        MainWndProc(nullptr, platform::WM_KEYDOWN, platform::VK_ESCAPE, 0);
        MainWndProc(nullptr, platform::WM_KEYUP, platform::VK_ESCAPE, 0);
    };
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"the right button over the stack's own slot", [&] { rightClick(bags->GetSlotButton(0)); }},
        {"the right button over another stack the shop buys", [&] { rightClick(bags->GetSlotButton(1)); }},
        {"Esc", escape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hold(0, 0);
        // Checked before acting, or a picture that was never shown would pass as one put away.
        ASSERT_TRUE(hand->GetPicture()->visible);
        net.sent.clear();
        c.act();
        EXPECT_FALSE(hand->IsHolding());
        EXPECT_FALSE(hand->GetPicture()->visible);
        EXPECT_FALSE(box->IsShown());
        EXPECT_TRUE(net.sent.empty());
        // Putting the stack back leaves its record free: the hold ends without a move being asked
        // for, so there is no server answer to wait for.
        EXPECT_EQ(player.bags[0].slots[0].state, ITEM_FREE);
        EXPECT_TRUE(bags->GetFrame()->visible) << "no window closes";
    }

    // With nothing held the right button and Esc act as ever: the shop is offered the stack, and
    // the bags close.
    rightClick(bags->GetSlotButton(1));
    EXPECT_TRUE(box->IsShown());
    EXPECT_EQ(box->code, MSGBOX_SELL_ITEM);
    // The question is closed first, so that Esc finds the bags and not an open message box.
    box->Show(false);
    escape();
    EXPECT_FALSE(bags->GetFrame()->visible);
}

TEST_F(ItemBagsWindowTest, UseRefusesWhileBusyAndSkillItemsWaitASecond) {
    ItemRecord& first = Put(0, 0, potion, 3, 1);
    ItemRecord& second = Put(0, 1, manaPotion, 3, 1);
    SpellManager* spells = SpellManager::Instance();
    ASSERT_NE(spells, nullptr);
    // Starts the common wait at a known moment; 1001 ms later it has run out, so the refusals
    // below come from their own reasons and not from the wait.
    spells->MarkTick();
    clock.Advance(1001);

    struct Refusal {
        const char* what;
        std::function<void()> set;
        std::function<void()> undo;
    };
    // Each obstacle is set, tried and undone alone. The use that succeeds after the loop shows
    // that every undo worked and that none of them left the item locked.
    const Refusal refusals[] = {
        {"casting", [&] { player.state = STATE_CAST; }, [&] { player.state = STATE_STAND; }},
        {"storage open", [] { StorageUI::GetInstance()->Show(true); }, [] { StorageUI::DestroyInstance(); }},
        {"split pad open", [] { ItemCounterUI::GetInstance()->Show(true); },
         [] { ItemCounterUI::DestroyInstance(); }},
        {"trading", [&] { player.trade.state = Trade::kStateChanged; }, [&] { player.trade.state = 0; }},
        {"locked", [&] { first.state = ITEM_MOVE_WAITING; }, [&] { first.state = ITEM_FREE; }},
    };
    for (const Refusal& r : refusals) {
        r.set();
        EXPECT_FALSE(bags->UseItem(&first, 0, 0)) << r.what;
        r.undo();
    }
    // A valid item without a place in the bags is refused too, since the request has to name a bag
    // and slot.
    EXPECT_FALSE(bags->UseItem(&first, -1, -1));
    EXPECT_TRUE(net.sent.empty());

    ASSERT_TRUE(bags->UseItem(&first, 0, 0));
    EXPECT_EQ(net.sent, std::vector<Bytes>{Use(0, 0)});
    EXPECT_EQ(first.state, ITEM_USE_WAITING);
    // 999 ms after the first use the second is refused, and at 1001 it passes. The two potions
    // have different skills, so the wait is shared between skills. The refused try must not lock
    // its item.
    clock.Advance(999);
    EXPECT_FALSE(bags->UseItem(&second, 0, 1)) << "Skill06: within the second";
    EXPECT_EQ(second.state, ITEM_FREE);
    clock.Advance(2);
    EXPECT_TRUE(bags->UseItem(&second, 0, 1));
    EXPECT_EQ(net.sent.size(), 2u);
}

TEST_F(ItemBagsWindowTest, AUseSweepsItsSkillAndGivesNearlyReadySlotsTheCommonSecond) {
    SpellManager* spells = SpellManager::Instance();
    // Called for its effect, with the result dropped: the skill's record has to be there for the
    // lookup on the next line.
    spells->GetSkillControlerInfo(9001);
    SkillRecord* record = spells->FindSkillRecord(9001);
    ASSERT_NE(record, nullptr);
    record->coolingTime = 6;
    Put(0, 0, potion);
    Put(0, 1, potion);
    Put(0, 2, manaPotion);  // a sweep nearly done
    Put(0, 3, manaPotion);  // a sweep with long to go
    Put(0, 4, sword);       // no skill: never sweeps
    // Two ten-second sweeps to compare: this one starts with 9.5 s gone, so half a second is left;
    // the other starts at 0 with all ten to go. Half a second is less than the common second, so
    // this sweep is replaced and the other is kept.
    bags->coolDowns[2].SetDuration(10.0f);
    bags->coolDowns[2].Start(9500);
    bags->coolDowns[3].SetDuration(10.0f);
    bags->coolDowns[3].Start(0);

    bags->StartItemCooldown(9001);
    for (int32_t slot : {0, 1}) {
        EXPECT_FLOAT_EQ(bags->coolDowns[slot].duration, 6.0f);
        EXPECT_EQ(bags->coolDowns[slot].stepPeriod, 75u) << "6 s / 40 x 0.5 in ms";
        EXPECT_TRUE(bags->coolDowns[slot].IsSweeping());
    }
    EXPECT_FLOAT_EQ(bags->coolDowns[2].duration, 1.0f);
    // The same sum as for the six seconds: 1000 ms / 40 x 0.5 is 12.5, and the fraction is
    // dropped.
    EXPECT_EQ(bags->coolDowns[2].stepPeriod, 12u);
    EXPECT_FLOAT_EQ(bags->coolDowns[3].duration, 10.0f) << "more than a second left keeps its own";
    EXPECT_FALSE(bags->coolDowns[4].IsSweeping());
}

TEST_F(ItemBagsWindowTest, DropsMoveSplitEquipOrTakeOutByWhereTheItemCameFrom) {
    ItemBase unbound = sword;
    // What opening the split pad sends: the source bag and slot at 6 and 8, and -1 in the three
    // fields after them, as no target or amount has been settled yet.
    Bytes splitOpened = Request(MSG_BREAK_ITEM, 16);
    Put16(splitOpened, 6, 0);
    Put16(splitOpened, 8, 0);
    Put16(splitOpened, 10, -1);
    Put16(splitOpened, 12, -1);
    Put16(splitOpened, 14, -1);
    struct Case {
        const char* what;
        std::function<void()> prepare;
        int32_t element;
        bool shift;
        std::vector<Bytes> sent;
        std::function<void()> check;
    };
    // Drops are addressed by GUI element id. A bag slot's id is this base plus its index, so
    // bagSlot + 25 is bag 1, slot 1.
    const int32_t bagSlot = ItemBagsUI::kFirstBagSlot;
    const int32_t weapon = ItemBagsUI::kFirstEquipSlot + EQUIP_MAIN_HAND;
    const Case cases[] = {
        {"bound sword to the weapon position: worn",
         [&] {
             Put(0, 0, sword, 1, 1);
             Hold(0, 0);
         },
         weapon,
         false,
         {Move(EQUIP_MAIN_HAND, -1, 0, 0)},
         [&] { EXPECT_EQ(player.bags[0].slots[0].state, ITEM_USE_WAITING); }},
        {"unbound sword: asked first",
         [&] {
             Put(0, 0, unbound);
             Hold(0, 0);
         },
         weapon,
         false,
         {},
         [&] {
             // Nothing is sent yet, so the box has to carry the wanted position in p4 until the
             // player answers.
             MessageBoxUI* box = MessageBoxUI::Find();
             EXPECT_TRUE(box->IsShown());
             EXPECT_EQ(box->code, MSGBOX_EQUIP_BINDING_ITEM);
             EXPECT_EQ(box->p4, EQUIP_MAIN_HAND);
             EXPECT_FALSE(HandUI::Find()->IsHolding()) << "the question took over from the cursor";
         }},
        {"shift on a stack of 5 to an empty slot: the split pad",
         [&] {
             Put(0, 0, potion, 5);
             Hold(0, 0);
         },
         bagSlot + 3,
         true,
         {splitOpened},
         [&] {
             // Only the source is locked while the pad is open; the target stays free because the
             // split has not been ordered.
             EXPECT_EQ(player.bags[0].slots[0].state, ITEM_MOVE_WAITING);
             EXPECT_EQ(player.bags[0].slots[3].state, ITEM_FREE);
             EXPECT_TRUE(ItemCounterUI::Find()->IsShown());
             EXPECT_FALSE(HandUI::Find()->IsHolding());
         }},
        {"shift on a single item: moved",
         [&] {
             // One piece cannot be divided, so Shift is ignored and the drop becomes an ordinary
             // move.
             Put(0, 0, potion, 1);
             Hold(0, 0);
         },
         bagSlot + 3,
         true,
         {Move(0, 0, 0, 3)},
         [&] {
             // A move locks both ends until the server answers, the empty target included, so
             // nothing else can be dropped there meanwhile.
             EXPECT_EQ(player.bags[0].slots[0].state, ITEM_MOVE_WAITING);
             EXPECT_EQ(player.bags[0].slots[3].state, ITEM_MOVE_WAITING);
         }},
        {"onto its own slot: nothing",
         [&] {
             Put(0, 0, potion, 5);
             Hold(0, 0);
         },
         bagSlot,
         false,
         {},
         [&] { EXPECT_EQ(player.bags[0].slots[0].state, ITEM_FREE); }},
        {"onto a locked slot: nothing",
         [&] {
             Put(0, 0, potion, 5);
             // Any state but free locks a slot: an item put up for sale refuses the drop just as a
             // waiting one would.
             Put(1, 0, potion, 5).state = ITEM_FOR_SALE;
             Hold(0, 0);
         },
         bagSlot + 24,
         false,
         {},
         [] {}},
        {"worn sword onto an empty slot: taken off, nothing locked",
         [&] {
             player.GetEquipment(EQUIP_MAIN_HAND)->base = &sword;
             // For a worn item the slot is -1 and the last argument is the equipment position,
             // which the drop needs to build its request.
             HandUI::Find()->PickItem(-1, HandUI::EquippedItem, player.GetEquipment(EQUIP_MAIN_HAND),
                                      EQUIP_MAIN_HAND);
         },
         bagSlot + 24 + 1,
         false,
         {Move(EQUIP_MAIN_HAND, -1, 1, 1)},
         [&] { EXPECT_EQ(player.GetEquipment(EQUIP_MAIN_HAND)->state, ITEM_FREE); }},
        {"first storage into an empty slot",
         [&] { HandUI::Find()->PickItem(-1, HandUI::FirstStorageItem, nullptr, 7); },
         bagSlot + 5,
         false,
         {Storage(7, 0, 5, 0, 0)},
         [&] { EXPECT_EQ(player.bags[0].slots[5].state, ITEM_STORAGE_WAITING); }},
        {"second storage into an empty slot",
         [&] { HandUI::Find()->PickItem(-1, HandUI::SecondStorageItem, nullptr, 2); },
         bagSlot + 6,
         false,
         {Storage(2, 0, 6, 0, 1)},
         [] {}},
        {"storage onto a filled slot: nothing",
         [&] {
             Put(0, 5, potion);
             HandUI::Find()->PickItem(-1, HandUI::FirstStorageItem, nullptr, 7);
         },
         bagSlot + 5,
         false,
         {},
         [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows reuse the same slots, so bags, weapon, question and split pad all go back to their
        // starting state before the next row prepares its own.
        for (Bag& bag : player.bags)
            for (ItemRecord& item : bag.slots) {
                item = ItemRecord{};
                item.Clear();
            }
        player.GetEquipment(EQUIP_MAIN_HAND)->Clear();
        MessageBoxUI::Find()->Show(false);
        ItemCounterUI::DestroyInstance();
        ItemCounterUI::GetInstance();
        c.prepare();
        net.sent.clear();
        // True means the element is one of the window's, even where the drop does nothing; the two
        // ids after the loop lie just outside its ranges and give false.
        EXPECT_TRUE(bags->DropOnBag(c.element, c.shift));
        EXPECT_EQ(net.sent, c.sent);
        c.check();
    }
    EXPECT_FALSE(bags->DropOnBag(ItemBagsUI::kFirstBagSlot + 96, false));
    EXPECT_FALSE(bags->DropOnBag(ItemBagsUI::kFirstEquipSlot - 1, false));
}

TEST_F(ItemBagsWindowTest, ASlotThatChangedIsReportedOnceWithTheWholeItemCompared) {
    ItemRecord& first = Put(0, 0, potion, 3);
    Put(1, 4, sword);
    // Sets the baseline. UpdatePerFrame compares the live slots with this copy, reports a
    // difference and takes the new contents as the next baseline, which is why a change is
    // reported once.
    bags->TakeSnapshot();
    bags->UpdatePerFrame();
    EXPECT_TRUE(net.sent.empty()) << "nothing changed";

    // Emptied by the server: one report with -4, then silence.
    first = ItemRecord{};
    first.Clear();
    bags->UpdatePerFrame();
    Bytes emptied = Request(MSG_KITBAG_SYNC, 52);
    // The id field holds -4 for an emptied slot. Bag 0 and slot 0 before it are already right as
    // zeros.
    Put32(emptied, 12, -4);
    EXPECT_EQ(net.sent, std::vector<Bytes>{emptied});
    bags->UpdatePerFrame();
    EXPECT_EQ(net.sent.size(), 1u);

    // Another item with the very same fields is still another item.
    net.sent.clear();
    ItemBase twin = sword;
    twin.id = 1002;
    // The base pointer is swapped in place, and level and binding change with it; all three travel
    // in a single report, not one each.
    player.bags[1].slots[4].base = &twin;
    player.bags[1].slots[4].level = 3;
    player.bags[1].slots[4].bind = 1;
    bags->UpdatePerFrame();
    Bytes changed = Request(MSG_KITBAG_SYNC, 52);
    Put32(changed, 4, 1);
    Put32(changed, 8, 4);
    Put32(changed, 12, 1002);
    Put32(changed, 16, 3);
    Put32(changed, 20, 1);
    Put32(changed, 24, 1);
    Put32(changed, 28, 1);
    // The last five fields, at 32, 36, 40, 44 and 48, are -1 for this sword.
    for (size_t at = 32; at < 52; at += 4) Put32(changed, at, -1);
    EXPECT_EQ(net.sent, std::vector<Bytes>{changed});
    bags->UpdatePerFrame();
    EXPECT_EQ(net.sent.size(), 1u);
}

// The automatic fight's script drinks a potion of a kind: the first in the owned bags whose id
// lies in the kind's range, and only once its skill has cooled down.
TEST_F(ItemBagsWindowTest, TheScriptsPotionIsFoundByIdRangeAndUsed) {
    LuaSystem* lua = LuaSystem::Instance();
    lua->Open();
    UI::ScriptGame& game = UI::GetScriptGame();
    // The script game is shared by the process, so a copy is kept and put back at the end.
    const UI::ScriptGame kept = game;
    game.mainPlayer = MainPlayerScriptPiece();
    game.bags = BagsScriptPiece();
    // Registered after the two pieces are in place, so the script functions find a player and bags
    // to work with.
    UI::RegisterGameScriptAPI(lua->GetState());
    ItemBase oil{};
    oil.id = 4030;  // the first of the other kind's range
    oil.use = true;
    oil.skill = 9003;
    oil.slotType = EquipSlotConsumeItem;
    // Three traps for the search: a matching potion in a bag not owned, an item of the other kind
    // in an earlier slot, and that item's id, 4030, standing right at the edge between the ranges.
    Put(3, 0, potion);  // a bag not owned
    Put(1, 7, oil);
    Put(1, 9, potion);
    clock.Advance(2000);

    lua->DoString("AutoFightAPI.UseRemedy(1)");
    // The potion is unbound, yet it is used at once: the script's way does not put the binding
    // question that a right click would.
    EXPECT_EQ(net.sent, std::vector<Bytes>{Use(1, 9)});
    lua->DoString("AutoFightAPI.UseRemedy(2)");
    ASSERT_EQ(net.sent.size(), 1u) << "within the second after the first";
    clock.Advance(1001);
    lua->DoString("AutoFightAPI.UseRemedy(2)");
    ASSERT_EQ(net.sent.size(), 2u);
    EXPECT_EQ(net.sent[1], Use(1, 7));
    game = kept;
    // Released after the script game is restored, so the state that had these functions registered
    // does not reach a later test.
    LuaSystem::Release();
}

}  // namespace

// The bags' copy is taken again after every change their stamp tells of: a slot handed out and
// changed, the cursor's item changed, fewer bags owned, and another main player.
TEST_F(ItemBagsWindowTest, TheSnapshotIsTakenAgainAfterEveryToldChange) {
    Put(0, 0, potion, 3);
    Put(1, 0, sword);
    bags->TakeSnapshot();
    EXPECT_EQ(bags->GetSnapshot(0).count, 3);
    EXPECT_EQ(bags->GetSnapshot(24).base, &sword);

    // GetBagItem hands out a slot that can be written to, so asking for it already counts as a
    // change and the next snapshot copies the bags again.
    player.GetBagItem(0, 0)->count = 4;
    bags->TakeSnapshot();
    EXPECT_EQ(bags->GetSnapshot(0).count, 4);
    Hold(0, 0);
    // Holding the item goes through GetBagItem as well. This snapshot uses up that mark, so the
    // change made through the cursor just below has to be noticed on its own account.
    bags->TakeSnapshot();
    HandUI::Find()->GetItem()->count = 5;
    bags->TakeSnapshot();
    EXPECT_EQ(bags->GetSnapshot(0).count, 5);
    player.SetBagCount(1);
    bags->TakeSnapshot();
    EXPECT_EQ(bags->GetSnapshot(24).base, nullptr) << "a bag no longer owned";

    // A local player: MainPlayer is pointed back before the function ends, as the address would
    // otherwise outlive it.
    CPlayer other;
    other.SetBagCount(2);
    MainPlayer = &other;
    bags->TakeSnapshot();
    EXPECT_EQ(bags->GetSnapshot(0).base, nullptr) << "the other player's empty bags";
    MainPlayer = &player;
    bags->TakeSnapshot();
    // The copy belongs to one player at a time; switching back has to fetch the first player's
    // stack of 5 again, though nothing in those bags changed meanwhile.
    EXPECT_EQ(bags->GetSnapshot(0).count, 5);
}
