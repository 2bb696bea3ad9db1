// The warehouse built from the content tree's layout over the fake engine, with the main
// player's two storages: what it shows, and what the cursor, the drops, the right button and the
// money buttons ask of the server. Requests are checked against bytes written from the offsets.
#include "windows/items/storage_ui.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/item_base.h"
#include "data/text_table.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_fake_engine.h"
#include "ui/gui_tab_bar.h"
#include "ui/interface_mgr.h"
#include "windows/items/counter_ui.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/stall_sell_ui.h"
#include "windows/services/hand_ui.h"
#include "windows/window_test_support.h"
#include "world/bag.h"
#include "world/player.h"

namespace {

using Bytes = std::vector<unsigned char>;

// MSG_STORAGE_ITEM as the server reads it.
Bytes StorageRequest(int16_t storageSlot, int16_t bag, int16_t slot, int32_t money, uint8_t into,
                     int16_t storage) {
    // The whole 20 bytes are compared, including the gaps at 10, 11 and 17, which stay zero here;
    // a sender that left its padding unset would fail. The slot numbers are 16-bit at 4, 6 and 8,
    // and the money is 32-bit at 12.
    Bytes m(20, 0);
    const uint16_t size = 20;
    const uint16_t type = MSG_STORAGE_ITEM;
    std::memcpy(m.data(), &size, 2);
    std::memcpy(m.data() + 2, &type, 2);
    std::memcpy(m.data() + 4, &storageSlot, 2);
    std::memcpy(m.data() + 6, &bag, 2);
    std::memcpy(m.data() + 8, &slot, 2);
    std::memcpy(m.data() + 12, &money, 4);
    // 1 when something goes into the storage, as with a bag item or a deposit; 0 for taking out,
    // withdrawing and moving within the storage.
    m[16] = into;
    // 0 names the first storage and 1 the second.
    std::memcpy(m.data() + 18, &storage, 2);
    return m;
}

// Starts each test with the warehouse open, 12 slots in the first storage, 6 in the second and no
// items anywhere. Notices are handed straight to a window's OnEvent() rather than through the
// mouse, and what the windows send collects in net.sent.
class StorageWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string root = windowstest::UseContentLocalization();
        // The engine handles are plain globals pointing at fixture members, so they are set before
        // the first layout or window needs them and cleared in TearDown() before those members
        // die.
        g_pGUIManager = fixture.gui;
        g_pNetClient = &net;
        ASSERT_TRUE(TextTable::Instance()->Load());
        ASSERT_TRUE(windowstest::LoadBaseLayouts(root));
        MainPlayer = &player;
        // Differs from the 4321 in storage, so the money text cannot pass by showing the player's
        // own purse. Both sums cover the 100 that the money test moves.
        player.money = 700;
        player.SetBagCount(2);
        player.storage.slotCount = 12;
        player.storage.money = 4321;
        player.secondStorage.slotCount = 6;
        potion.id = 4002;
        potion.overlap = 99;
        potion.icon[0] = 36.0f;
        // The cursor and the number pad come before the warehouse, since its clicks work through
        // them and the tests dereference their Find() unchecked.
        ASSERT_TRUE(HandUI::GetInstance()->Init());
        ASSERT_TRUE(CounterUI::GetInstance()->Init());
        window = StorageUI::GetInstance();
        ASSERT_TRUE(window->Init());
        // The window is told its slot counts explicitly; they decide how many grid elements are
        // visible.
        window->SetBag1Size(player.storage.slotCount);
        window->SetBag2Size(player.secondStorage.slotCount);
        window->Show(true);
    }
    void TearDown() override {
        StorageUI::DestroyInstance();
        // Only one test creates the bags and one the stall, so DestroyInstance() has to cope with
        // a window that was never made.
        ItemBagsUI::DestroyInstance();
        CounterUI::DestroyInstance();
        HandUI::DestroyInstance();
        StallSellUI::DestroyInstance();
        InterfaceMgr::Release();
        delete TextTable::Instance();
        MainPlayer = nullptr;
        g_pNetClient = nullptr;
        g_pGUIManager = nullptr;
    }

    static UI::IGUIElement* Element(int32_t id) { return g_pGUIManager->GetElementById(id, true); }
    // The result is the window's answer, true when it consumed the notice, which some tests check
    // apart from whether anything was sent.
    bool Notify(int32_t id, int32_t kind) {
        UI::GUIEvent event = windowstest::GuiNotice(Element(id), kind);
        EXPECT_NE(event.caller, nullptr) << id;
        return window->OnEvent(&event);
    }
    // Setting the active tab from code is followed by a hand-made TabChanged notice, since that
    // notice is what the window handles. The tab is set first so that the handler finds the new
    // one.
    void ShowTab(int32_t tab) {
        auto* tabs =
            dynamic_cast<UI::GUITabBar*>(Element(StorageUI::kWindow)->GetChildByName("StorBags", true));
        ASSERT_NE(tabs, nullptr);
        tabs->SetActiveTab(tab);
        UI::GUIEvent event;
        event.type = UI::GUIEventGUI;
        event.guiKind = UI::TabChanged;
        event.caller = tabs;
        EXPECT_TRUE(window->OnEvent(&event));
    }
    // The record is reset before it is filled, so a count or lock state from an earlier use of the
    // slot cannot leak in. The reference points into the player's own storage.
    ItemRecord& Stored(Storage& storage, int32_t slot, int32_t count = 1) {
        ItemRecord& item = storage.items[slot];
        item = ItemRecord{};
        item.base = &potion;
        item.count = count;
        return item;
    }
    // Resets the slot as Stored() does, which lets a loop reuse one slot after a request has left
    // it waiting. The returned reference shows later state changes made by the window.
    ItemRecord& Bagged(int32_t bag, int32_t slot) {
        ItemRecord& item = player.bags[bag].slots[slot];
        item = ItemRecord{};
        item.base = &potion;
        item.count = 3;
        return item;
    }
    // PickItem() takes the slot first and the bag last, the reverse of this helper. The item
    // itself stays in the bag, and the cursor only remembers where it came from.
    void HoldBagItem(int32_t bag, int32_t slot) {
        HandUI::Find()->PickItem(slot, HandUI::BagItem, player.GetBagItem(bag, slot), bag);
    }

    uitest::GUIFixture fixture;
    FakeNetClient net;
    CPlayer player;
    ItemBase potion{};
    StorageUI* window = nullptr;
};

TEST_F(StorageWindowTest, EachGridShowsItsStoragesSlotsAndTheTabRedrawsFromTheOther) {
    Stored(player.storage, 0, 1);
    Stored(player.storage, 3, 20);
    Stored(player.secondStorage, 2, 7);
    window->Refresh();

    // Both grids own elements for all kGridSlots places, and those past the storage's slot count
    // are hidden: 12 stay visible in the first and 6 in the second.
    for (int32_t i = 0; i < StorageUI::kGridSlots; ++i) {
        EXPECT_EQ(Element(StorageUI::kFirstGrid + i)->visible, i < 12) << i;
        EXPECT_EQ(Element(StorageUI::kSecondGrid + i)->visible, i < 6) << i;
    }
    EXPECT_EQ(Element(StorageUI::kMoneyText)->GetText(), L"4321");
    EXPECT_EQ(Element(StorageUI::kFirstGrid)->GetText(), L"") << "a stack of one shows no count";
    // The icon is the grid element's first child, so an occupied slot is told from an empty one by
    // that child and not by the count text.
    EXPECT_TRUE(Element(StorageUI::kFirstGrid)->GetChild(0)->visible);
    EXPECT_EQ(Element(StorageUI::kFirstGrid + 3)->GetText(), L"20");
    EXPECT_FALSE(Element(StorageUI::kFirstGrid + 1)->GetChild(0)->visible);

    ShowTab(1);
    EXPECT_EQ(window->GetShownStorage(), 1);
    EXPECT_EQ(Element(StorageUI::kSecondGrid + 2)->GetText(), L"7");
    EXPECT_TRUE(Element(StorageUI::kSecondGrid + 2)->GetChild(0)->visible);
    EXPECT_EQ(Element(StorageUI::kMoneyText)->GetText(), L"4321") << "the money is always the first's";

    // A slot count beyond the grid shows all forty.
    window->SetBag1Size(48);
    // The last element has index 39, so a count of 48 must be cut to the grid instead of reaching
    // for elements that do not exist.
    EXPECT_TRUE(Element(StorageUI::kFirstGrid + 39)->visible);
}

TEST_F(StorageWindowTest, TheCursorAndTheDropsStoreFreeBagItemsAndMoveStoredOnes) {
    struct Case {
        const char* name;
        int32_t kind;  // the event on the target slot
        bool lockedFirst;
        Bytes sent;  // empty: nothing
        int32_t stateAfter;
        bool cursorKeeps;
    };
    // StorageRequest(4, 1, 5, 0, 1, 0) reads as storage slot 4, from bag 1 slot 5, no money,
    // inwards, first storage. Sending locks the item as waiting and empties the cursor; a locked
    // item sends nothing, keeps its state and stays on the cursor.
    const Case cases[] = {
        {"a bag item clicked onto slot 4", UI::Clicked, false, StorageRequest(4, 1, 5, 0, 1, 0),
         ITEM_STORAGE_WAITING, false},
        {"a bag item dropped onto slot 4", UI::Dropped, false, StorageRequest(4, 1, 5, 0, 1, 0),
         ITEM_STORAGE_WAITING, false},
        {"a locked bag item", UI::Dropped, true, {}, ITEM_MOVE_WAITING, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake client keeps adding to its list, so it is emptied to count this case's requests
        // alone.
        net.sent.clear();
        ItemRecord& item = Bagged(1, 5);
        if (c.lockedFirst) item.state = ITEM_MOVE_WAITING;
        HoldBagItem(1, 5);
        EXPECT_TRUE(Notify(StorageUI::kFirstGrid + 4, c.kind));
        if (c.sent.empty()) {
            EXPECT_TRUE(net.sent.empty());
        } else {
            ASSERT_EQ(net.sent.size(), 1u);
            EXPECT_EQ(net.sent[0], c.sent);
        }
        EXPECT_EQ(item.state, c.stateAfter);
        EXPECT_EQ(HandUI::Find()->IsHolding(), c.cursorKeeps);
        // The locked case leaves the item on the cursor, which would otherwise carry over into the
        // steps below.
        HandUI::Find()->Clear();
    }

    // A stored item picked from slot 0 goes to slot 5, or back onto slot 0 itself.
    Stored(player.storage, 0, 2);
    for (const int32_t target : {5, 0}) {
        net.sent.clear();
        EXPECT_TRUE(Notify(StorageUI::kFirstGrid, UI::DragBegin));
        EXPECT_EQ(HandUI::Find()->GetSourceKind(), HandUI::FirstStorageItem);
        EXPECT_EQ(HandUI::Find()->GetSourceIndex(), 0);
        EXPECT_TRUE(Notify(StorageUI::kFirstGrid + target, UI::Dropped));
        ASSERT_EQ(net.sent.size(), 1u) << target;
        // In a move the first field is the source slot and the bag field carries the target slot,
        // with -1 for the bag slot: 0 to 5 sends 0, 5, -1. A drop onto the source slot is still
        // sent, as 0, 0, -1.
        EXPECT_EQ(net.sent[0], StorageRequest(0, static_cast<int16_t>(target), -1, 0, 0, 0)) << target;
        EXPECT_FALSE(HandUI::Find()->IsHolding());
    }

    // An empty slot picks nothing.
    net.sent.clear();
    // The click counts as handled even though there is nothing to pick up or send.
    EXPECT_TRUE(Notify(StorageUI::kFirstGrid + 1, UI::Clicked));
    EXPECT_FALSE(HandUI::Find()->IsHolding());
    EXPECT_TRUE(net.sent.empty());
}

TEST_F(StorageWindowTest, TheSecondGridLendsItsItemsButTakesNoDrops) {
    Stored(player.secondStorage, 2, 4);
    Bagged(0, 1);
    ShowTab(1);

    // A bag item or a first-storage item put down on the second grid stays on the cursor.
    HoldBagItem(0, 1);
    // Both kinds of notice are consumed, but the item is neither sent nor locked, and the cursor
    // still holds it.
    for (const int32_t kind : {UI::Clicked, UI::Dropped})
        EXPECT_TRUE(Notify(StorageUI::kSecondGrid + 3, kind));
    EXPECT_TRUE(net.sent.empty());
    EXPECT_EQ(HandUI::Find()->GetSourceKind(), HandUI::BagItem);
    EXPECT_EQ(player.bags[0].slots[1].state, ITEM_FREE);
    HandUI::Find()->Clear();

    // Picking up from this grid does work, and the cursor records the second storage as the
    // source, so its slot 2 is not confused with slot 2 of the first.
    EXPECT_TRUE(Notify(StorageUI::kSecondGrid + 2, UI::DragBegin));
    EXPECT_EQ(HandUI::Find()->GetSourceKind(), HandUI::SecondStorageItem);
    EXPECT_EQ(HandUI::Find()->GetSourceIndex(), 2);
    EXPECT_TRUE(Notify(StorageUI::kSecondGrid + 4, UI::Dropped));
    EXPECT_TRUE(net.sent.empty()) << "no move inside the second storage";
}

TEST_F(StorageWindowTest, TheRightButtonTakesOutOfTheShownStorage) {
    Stored(player.storage, 3);
    Stored(player.secondStorage, 1);
    EXPECT_TRUE(Notify(StorageUI::kFirstGrid + 3, UI::RClicked));
    EXPECT_FALSE(Notify(StorageUI::kFirstGrid + 2, UI::RClicked)) << "an empty slot";
    ShowTab(1);
    EXPECT_TRUE(Notify(StorageUI::kSecondGrid + 1, UI::RClicked));
    // Slot 0 of the second storage is empty too, yet here the click is consumed, unlike in the
    // first grid. It sends nothing, so the count below stays at two.
    EXPECT_TRUE(Notify(StorageUI::kSecondGrid + 0, UI::RClicked));
    ASSERT_EQ(net.sent.size(), 2u);
    // -1 for both bag and slot names no destination in the bags; only the storage slot and, in the
    // last field, the storage tell what to take.
    EXPECT_EQ(net.sent[0], StorageRequest(3, -1, -1, 0, 0, 0));
    EXPECT_EQ(net.sent[1], StorageRequest(1, -1, -1, 0, 0, 1));
}

TEST_F(StorageWindowTest, TheMoneyButtonsOpenThePadInTheirModeAndItsOkSends) {
    struct Case {
        int32_t button;
        int32_t mode;
        const char* caption;
        Bytes sent;
    };
    // With -1 in all three slot fields the request concerns money alone. The two differ only in
    // the direction byte, 1 for a deposit and 0 for a withdrawal, and both name the first storage.
    const Case cases[] = {
        {StorageUI::kSaveButton, CounterUI::Deposit, "StorageSave", StorageRequest(-1, -1, -1, 100, 1, 0)},
        {StorageUI::kTakeButton, CounterUI::Withdrawal, "StorageLoad", StorageRequest(-1, -1, -1, 100, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        net.sent.clear();
        EXPECT_TRUE(Notify(c.button, UI::Clicked));
        CounterUI* pad = CounterUI::Find();
        EXPECT_TRUE(pad->IsShown());
        EXPECT_EQ(pad->GetMode(), c.mode);
        EXPECT_EQ(Element(CounterUI::kTitleText)->GetText(), TextTable::Instance()->GetMessage(c.caption));
        // The key for 1 followed by the one ten places past the first digit must make 100, the
        // amount in both expected requests.
        for (const int32_t key : {1, 10}) {
            UI::GUIEvent event;
            event.type = UI::GUIEventGUI;
            event.guiKind = UI::Clicked;
            event.caller = Element(CounterUI::kFirstDigit + key);
            pad->OnEvent(&event);
        }
        UI::GUIEvent ok;
        ok.type = UI::GUIEventGUI;
        ok.guiKind = UI::Clicked;
        ok.caller = Element(CounterUI::kOkButton);
        // The OK goes to the pad and not to the warehouse; the pad turns its mode and amount into
        // the request.
        pad->OnEvent(&ok);
        ASSERT_EQ(net.sent.size(), 1u);
        EXPECT_EQ(net.sent[0], c.sent);
    }
}

// The drop of a dragged bag item reaches the bags, whose slot it left; they hand it on.
TEST_F(StorageWindowTest, ABagItemLetGoOverTheWarehouseIsStored) {
    ASSERT_TRUE(ItemBagsUI::GetInstance()->Init());
    Bagged(0, 2);
    HoldBagItem(0, 2);
    UI::GUIEvent event;
    event.type = UI::GUIEventGUI;
    event.guiKind = UI::Dropped;
    event.caller = Element(StorageUI::kFirstGrid + 7);
    // The notice is given to the bags although its caller is a warehouse element. The request must
    // equal a direct drop's: storage slot 7, from bag 0 slot 2, inwards.
    EXPECT_TRUE(ItemBagsUI::Find()->OnEvent(&event));
    ASSERT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(net.sent[0], StorageRequest(7, 0, 2, 0, 1, 0));
}

TEST_F(StorageWindowTest, AHoverWhileTheOwnStallIsOpenClosesTheWarehouse) {
    StallSellUI::GetInstance()->Show(true);
    // The slot is empty, so the hover alone, not an item under it, triggers the close. The return
    // value is left unchecked because only the window's visibility matters.
    Notify(StorageUI::kFirstGrid, UI::Hovered);
    EXPECT_FALSE(window->IsShown());
}

}  // namespace
