/*
 * Drives the seller's stall window, its price pad and the buyer's window by GUI notices and direct
 * calls, and compares what they send with packets built by hand. Selling goes from the cursor
 * through PutItem to the pad, whose OK sends the offer. Buying goes from the active row through
 * Buy to a request, or to a confirmation box that holds a bijou request back until its OK. The
 * windows, the players and the fake net client are reached through globals and singletons, so the
 * fixture has to build and release them in order around each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/main_module.h"
#include "data/item_base.h"
#include "data/text_table.h"
#include "handlers/object_info_case.h"
#include "handlers/stall_cases.h"
#include "peer/object_messages.h"
#include "peer/stall_trade_messages.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/module_request.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_check_box.h"
#include "ui/gui_fake_engine.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_message_box.h"
#include "ui/interface_mgr.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/stall_buy_ui.h"
#include "windows/items/stall_counter_ui.h"
#include "windows/items/stall_sell_ui.h"
#include "windows/services/hand_ui.h"
#include "windows/services/message_box_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/window_test_support.h"
#include "world/player.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Writes the low byte first: 10053 is 0x2745 and becomes 45 27. The offset is not checked, so the
// buffer must already reach past both bytes.
void Put16(Bytes& bytes, size_t offset, int32_t value) {
    bytes[offset] = static_cast<unsigned char>(value & 0xFF);
    bytes[offset + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}
// Also low byte first. A negative value keeps its two's complement form, so -1 fills the four
// bytes with FF.
void Put32(Bytes& bytes, size_t offset, int32_t value) {
    for (int b = 0; b < 4; ++b) bytes[offset + b] = static_cast<unsigned char>((value >> (8 * b)) & 0xFF);
}
// Starts a packet with its total size at offset 0 and its type at offset 2. The rest is zero, so a
// test writes just the non-zero fields, and the comparison of whole packets still checks that the
// others were sent as zero.
Bytes Request(int32_t type, size_t size) {
    Bytes bytes(size, 0);
    Put16(bytes, 0, static_cast<int32_t>(size));
    Put16(bytes, 2, type);
    return bytes;
}

constexpr int32_t kOwnId = 100;
constexpr int32_t kSellerId = 300;

// The three stall windows on their own layouts from the content tree, with the main player and
// a seller in the scene, two bags, the cursor, the notice feed and the confirmation box.
class StallWindowsTest : public ::testing::Test {
protected:
    // When an ASSERT fails here, gtest skips the test body but still runs TearDown, so TearDown
    // has to cope with windows that were not yet created.
    void SetUp() override {
        const std::string root = windowstest::UseContentLocalization();
        g_pGUIManager = fixture.gui;
        g_pNetClient = &net;
        ASSERT_TRUE(TextTable::Instance()->Load());
        MainPlayer = GetMainModule().registry.AddPlayer(kOwnId, "Hero", 0.0f, 0.0f, 1);
        seller = GetMainModule().registry.AddPlayer(kSellerId, "Trader", 1.0f, 1.0f, 1);
        // The tests put items into bag 1 and fill both bags in loops, so two bags are the least
        // that works.
        MainPlayer->SetBagCount(2);
        // These two sums are the limits for the purchase test: 1000 money is just enough and 1001
        // is refused, as are 11 bijou.
        MainPlayer->money = 1000;
        MainPlayer->bijou = 10;
        ASSERT_TRUE(windowstest::LoadBaseLayouts(root));
        ASSERT_TRUE(MessageBoxUI::GetInstance()->Init());
        ASSERT_TRUE(HandUI::GetInstance()->Init());
        // Created but not initialised. The test that presses the bags' stall button calls Init
        // itself.
        ItemBagsUI::GetInstance();
        CSpecialMsgUI::GetInstance()->Init();
        sell = StallSellUI::GetInstance();
        ASSERT_TRUE(sell->Init());
        pad = StallCounterUI::GetInstance();
        ASSERT_TRUE(pad->Init());
        buy = StallBuyUI::GetInstance();
        ASSERT_TRUE(buy->Init());
        scroll.id = 4101;
        // A stack of 18 has room for exactly two more scrolls, which the test with full bags
        // relies on.
        scroll.overlap = 20;
        sword.id = 1001;
    }
    // The windows go before the players, because the buyer window keeps a pointer to the seller.
    // The globals are cleared last, when nothing here needs them any more.
    void TearDown() override {
        StallBuyUI::DestroyInstance();
        StallCounterUI::DestroyInstance();
        StallSellUI::DestroyInstance();
        CSpecialMsgUI::DestroyInstance();
        ItemBagsUI::DestroyInstance();
        HandUI::DestroyInstance();
        MessageBoxUI::DestroyInstance();
        InterfaceMgr::Release();
        delete TextTable::Instance();
        GetMainModule().registry.ReleaseAll();
        MainPlayer = nullptr;
        g_pNetClient = nullptr;
        g_pGUIManager = nullptr;
        sbase::SetLocalizationRoot("");
    }

    static bool Notify(int32_t id, int32_t kind = UI::Clicked) {
        return windowstest::NotifyReceiver(id, kind);
    }
    static UI::IGUIElement* Element(int32_t id) { return g_pGUIManager->GetElementById(id, true); }
    static std::wstring Text(int32_t id) { return Element(id)->GetText(); }
    // Gives null when the element is not a check box, so a test asserts the result before it uses
    // it.
    static UI::GUICheckBox* Check(int32_t id) { return dynamic_cast<UI::GUICheckBox*>(Element(id)); }
    static std::wstring Message(const char* key) { return TextTable::Instance()->GetMessage(key); }
    static std::vector<std::wstring> Notices() { return CSpecialMsgUI::Find()->GetLines(); }
    // Looks for the text inside any line of the feed, not just the newest, so a notice from an
    // earlier step of the same test also counts.
    static bool Noticed(const std::wstring& text) {
        for (const std::wstring& line : Notices())
            if (line.find(text) != std::wstring::npos) return true;
        return false;
    }
    // Offsets 0 to 9 type that digit. Offset 10 is the key that appends two zeros, so 1, 2, 3, 10
    // gives 12300.
    void Keys(std::initializer_list<int> keys) {
        for (int key : keys) Notify(StallCounterUI::kFirstKey + key);
    }
    // Resets the whole record first, so state and bind from an earlier case do not leak in. The
    // reference points into the bag itself, which lets a test watch the item's state change. The
    // record keeps a pointer to base, so base must outlive it, as the fixture's scroll and sword
    // do.
    ItemRecord& BagItem(int32_t bag, int32_t slot, const ItemBase& base, int32_t count = 1) {
        ItemRecord& item = *MainPlayer->bags[bag].GetSlot(slot);
        item = ItemRecord{};
        item.base = &base;
        item.count = count;
        return item;
    }
    // The item of a bag slot on the cursor, as a drag from the bags leaves it.
    void Hold(ItemRecord& item, int32_t bag, int32_t slot, int32_t kind = HandUI::BagItem) {
        // PickItem takes the slot first and the bag last, the reverse of the order used by Hold.
        // It gets the address of the bag's own record, which is how PutItem can lock that very
        // item.
        HandUI::Find()->PickItem(slot, kind, &item, bag);
    }
    // An offer of the seller's stall at row `row` of page 0.
    void Offer(int32_t row, const ItemBase& base, int32_t count, int32_t money, int32_t bijou) {
        // The slot points at this record inside the seller's own stall, so the offer needs no bag
        // of his. The serial is derived from the row, 7002 for row 2, so a request that names the
        // wrong row's good shows up in the comparison.
        ItemRecord& item = seller->stall.viewedItems[row];
        item = ItemRecord{};
        item.base = &base;
        item.count = count;
        StallSlot& slot = seller->stall.slots[row];
        slot.item = &item;
        slot.money = money;
        slot.bijou = bijou;
        slot.serial[0] = 7000 + row;
        slot.serial[1] = 9;
    }
    void ViewSeller() {
        // The target is set along with the seller because Refresh hides the window once the seller
        // is no longer the target.
        MainPlayer->SetTarget(seller);
        buy->SetSeller(seller);
        buy->Show(true);
    }

    uitest::GUIFixture fixture;
    FakeNetClient net;
    CPlayer* seller = nullptr;
    StallSellUI* sell = nullptr;
    StallCounterUI* pad = nullptr;
    StallBuyUI* buy = nullptr;
    ItemBase scroll;
    ItemBase sword;
};

TEST_F(StallWindowsTest, ThePricePadTypesMultipliesAndStopsAtTheMaximum) {
    const struct {
        std::initializer_list<int> keys;
        const wchar_t* shown;
    } cases[] = {
        {{1, 2, 3}, L"123"},
        {{1, 2, 3, 10}, L"12300"},
        // 3,000,000 × 100 needs more than 32 bits on the way to the cap.
        {{3, 0, 0, 0, 0, 0, 0, 10}, L"99999999"},
        {{9, 9, 9, 9, 9, 9, 9, 9, 9}, L"99999999"},
        {{0, 0}, L"0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.shown)));
        // Digits pile up from one key to the next, so each case has to start from an empty pad. In
        // the case of nine nines, the first eight already make the maximum and the ninth changes
        // nothing.
        pad->Reset();
        Keys(c.keys);
        EXPECT_EQ(Text(StallCounterUI::kValueText), c.shown);
    }
    EXPECT_TRUE(Notify(StallCounterUI::kMaxButton));
    EXPECT_EQ(pad->GetValue(), 99999999);
    Keys({5});
    EXPECT_EQ(pad->GetValue(), 99999999) << "one digit more keeps the maximum";
    // Back drops the last digit, so it works on the maximum as on any typed price: eight nines
    // become seven.
    EXPECT_TRUE(Notify(StallCounterUI::kBackButton));
    EXPECT_EQ(Text(StallCounterUI::kValueText), L"9999999");
}

TEST_F(StallWindowsTest, TheMoneyAndBijouBoxesAreOneChoice) {
    UI::GUICheckBox* money = Check(StallCounterUI::kMoneyCheck);
    UI::GUICheckBox* bijou = Check(StallCounterUI::kBijouCheck);
    ASSERT_TRUE(money && bijou);
    EXPECT_TRUE(money->IsChecked());
    EXPECT_FALSE(bijou->IsChecked());
    Keys({4, 2});
    // The tick is set before the notice goes out, so the pad finds the new state when it handles
    // CheckChanged.
    bijou->SetChecked(true);
    Notify(StallCounterUI::kBijouCheck, UI::CheckChanged);
    EXPECT_FALSE(money->IsChecked());
    EXPECT_FALSE(pad->IsMoney());
    EXPECT_EQ(Text(StallCounterUI::kValueText), L"0") << "switching resets a typed price";
    // Unticking the chosen box would leave the price without a currency, so the pad ticks it again
    // instead of moving over to money.
    bijou->SetChecked(false);
    Notify(StallCounterUI::kBijouCheck, UI::CheckChanged);
    EXPECT_TRUE(bijou->IsChecked()) << "the only ticked box stays ticked";
    EXPECT_FALSE(money->IsChecked());
}

TEST_F(StallWindowsTest, APricedPutSendsTheOfferInItsCurrency) {
    // Each price goes into the field of its own currency and the other field stays 0.
    const struct {
        bool bijou;
        std::initializer_list<int> keys;
        int32_t money, bijouPrice;
    } cases[] = {{false, {5, 0}, 50, 0}, {true, {7}, 0, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bijou ? "bijou" : "money");
        // The client collects packets over the whole test, so it is emptied to let the count of
        // one below hold for each case.
        net.sent.clear();
        ItemRecord& item = BagItem(1, 3, scroll, 4);
        Hold(item, 1, 3);
        sell->Show(true);
        // Clicking a cell with an item on the cursor puts the item in that row. This locks the
        // item, empties the cursor and opens the pad, but nothing is sent until the pad's OK.
        EXPECT_TRUE(Notify(StallSellUI::kFirstCell + 2));
        EXPECT_EQ(item.state, ITEM_ON_STALL);
        EXPECT_TRUE(pad->IsShown());
        EXPECT_FALSE(HandUI::Find()->IsHolding());
        EXPECT_TRUE(Element(StallSellUI::kFirstCell + 2)->GetChild(0)->visible);
        EXPECT_FALSE(Element(StallSellUI::kStartButton)->IsEnable()) << "no start while an item is priced";
        if (c.bijou) {
            Check(StallCounterUI::kBijouCheck)->SetChecked(true);
            Notify(StallCounterUI::kBijouCheck, UI::CheckChanged);
        }
        Keys(c.keys);
        EXPECT_TRUE(Notify(StallCounterUI::kOkButton));
        EXPECT_FALSE(pad->IsShown());
        // Offset 4 holds the stall row, 12 the bag, 16 the bag slot, 20 the money and 24 the
        // bijou. Offsets 8 and 28 stay zero, and the last two words are -1.
        Bytes expected = Request(10053, 40);
        Put32(expected, 4, 2);
        Put32(expected, 12, 1);
        Put32(expected, 16, 3);
        Put32(expected, 20, c.money);
        Put32(expected, 24, c.bijouPrice);
        Put32(expected, 32, -1);
        Put32(expected, 36, -1);
        ASSERT_EQ(net.sent.size(), 1u);
        EXPECT_EQ(net.sent[0], expected);
        EXPECT_EQ(item.state, ITEM_ON_STALL) << "locked until the server places it";
        EXPECT_FALSE(sell->HasPick());
        EXPECT_TRUE(Element(StallSellUI::kStartButton)->IsEnable());
        // Puts the pad back on money, so that no case depends on the currency chosen by the one
        // before it.
        Check(StallCounterUI::kMoneyCheck)->SetChecked(true);
        Notify(StallCounterUI::kMoneyCheck, UI::CheckChanged);
    }
}

TEST_F(StallWindowsTest, NoPriceOrACancelGivesTheItemBack) {
    // OK belongs in this list because no key was pressed: a price of 0 is not an offer, so OK then
    // acts like Cancel.
    for (int32_t button :
         {StallCounterUI::kOkButton, StallCounterUI::kCancelButton, StallCounterUI::kCloseButton}) {
        SCOPED_TRACE(button);
        ItemRecord& item = BagItem(0, 5, sword);
        Hold(item, 0, 5);
        // Called directly instead of through a click on the cell. Row 0 is free again in each
        // round because the button before it gave the item back.
        sell->PutItem(0);
        ASSERT_EQ(item.state, ITEM_ON_STALL);
        Notify(button);
        EXPECT_EQ(item.state, ITEM_FREE);
        EXPECT_FALSE(pad->IsShown());
        EXPECT_FALSE(sell->HasPick());
        EXPECT_FALSE(Element(StallSellUI::kFirstCell)->GetChild(0)->visible);
        EXPECT_TRUE(Element(StallSellUI::kStartButton)->IsEnable());
    }
    // Closing the stall window while an item is priced gives it back as well.
    ItemRecord& item = BagItem(0, 6, sword);
    Hold(item, 0, 6);
    sell->PutItem(1);
    // Hiding the stall window also has to close the pad, or its OK could still price an item that
    // is free again.
    sell->Show(false);
    EXPECT_EQ(item.state, ITEM_FREE);
    EXPECT_FALSE(pad->IsShown());
    // Nothing was offered in any of these rounds, so the server has nothing to take back.
    EXPECT_TRUE(net.sent.empty());
}

TEST_F(StallWindowsTest, TheBagsStallButtonOpensTheStallAndClosesItAgain) {
    // The fixture only creates the bags window, and its stall button needs Init before it can be
    // pressed.
    ASSERT_TRUE(ItemBagsUI::Find()->Init());
    ItemRecord& item = BagItem(0, 6, sword);
    EXPECT_TRUE(Notify(ItemBagsUI::kStallButton));
    ASSERT_TRUE(sell->IsShown());
    Hold(item, 0, 6);
    sell->PutItem(1);
    ASSERT_EQ(item.state, ITEM_ON_STALL);
    // The same button closes a stall window that is shown, and closing it this way ends the
    // pricing just as hiding the window directly does.
    EXPECT_TRUE(Notify(ItemBagsUI::kStallButton));
    EXPECT_FALSE(sell->IsShown());
    EXPECT_EQ(item.state, ITEM_FREE) << "the item being priced goes back";
    EXPECT_TRUE(Notify(ItemBagsUI::kStallButton));
    EXPECT_TRUE(sell->IsShown());
    EXPECT_TRUE(net.sent.empty());
}

TEST_F(StallWindowsTest, OnlyAFreeUnboundBagItemGoesOnAClosedStall) {
    // The answer is what PutItem returns, not whether the item went in. With the stall open it
    // returns true, yet the item keeps its state, no pad opens and a notice is posted. The other
    // refusals return false.
    const struct {
        const char* what;
        int32_t kind, state, bind;
        uint8_t open;
        bool answer;
    } cases[] = {
        {"equipped", HandUI::EquippedItem, ITEM_FREE, 0, 0, false},
        {"locked", HandUI::BagItem, ITEM_IN_TRADE, 0, 0, false},
        {"bound", HandUI::BagItem, ITEM_FREE, 1, 0, false},
        {"stall open", HandUI::BagItem, ITEM_FREE, 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ItemRecord& item = BagItem(0, 1, sword);
        item.state = c.state;
        item.bind = c.bind;
        MainPlayer->stall.open = c.open;
        Hold(item, 0, 1, c.kind);
        EXPECT_EQ(sell->PutItem(4), c.answer);
        // A refusal must leave the state as it was. A locked item stays ITEM_IN_TRADE and is not
        // freed by the failed attempt.
        EXPECT_EQ(item.state, c.state);
        EXPECT_FALSE(pad->IsShown());
        EXPECT_FALSE(sell->HasPick());
        // Empties the cursor for the next case, and after the last one for the check of an empty
        // cursor below.
        HandUI::Find()->Clear();
    }
    EXPECT_TRUE(Noticed(L"请先解除摆摊"));
    EXPECT_TRUE(sell->PutItem(4)) << "an empty cursor does nothing";
    EXPECT_TRUE(net.sent.empty());
}

// A bag item dragged onto a row goes in wherever on the row it is let go (its price, its
// currency, the row between them), as onto the row's cell.
TEST_F(StallWindowsTest, ABagItemDroppedAnywhereOnARowGoesIn) {
    for (const int32_t target :
         {StallSellUI::kFirstPrice + 2, StallSellUI::kFirstMoneyMarker + 2, StallSellUI::kFirstRow + 2}) {
        SCOPED_TRACE(target);
        ItemRecord& item = BagItem(0, 1, sword);
        Hold(item, 0, 1);
        // The notice names the element under the cursor, not the cell, so the window has to work
        // out row 2 from the ids of three different groups of elements.
        UI::GUIEvent dropped = windowstest::GuiNotice(Element(target), UI::Dropped);
        EXPECT_TRUE(sell->OnEvent(&dropped));
        EXPECT_TRUE(sell->HasPick());
        EXPECT_EQ(sell->selectedSlot, 2);
        EXPECT_EQ(item.state, ITEM_ON_STALL);
        EXPECT_TRUE(pad->IsShown());
        EXPECT_FALSE(HandUI::Find()->IsHolding());
        // Frees the item and the row, so the next target starts with nothing being priced.
        sell->CancelPick();
        EXPECT_EQ(item.state, ITEM_FREE);
    }
}

TEST_F(StallWindowsTest, StartingSendsTheNameOnlyWhenItCanBeSent) {
    // The longest name that fits. Its 31 characters take 62 bytes from offset 10 to 71, and the
    // two zero bytes at 72 end it just before the player's name at 74. A 32nd character would
    // leave no room for that end.
    const std::wstring longest(31, L'摊');
    const struct {
        const char* what;
        std::wstring name;
        int32_t state;
        uint8_t open;
        bool sent;
    } cases[] = {
        {"running", L"Bargains", 1, 0, false},
        {"already open", L"Bargains", 0, 1, false},
        {"32 characters", std::wstring(32, L'a'), 0, 0, false},
        {"31 characters", longest, 0, 0, true},
    };
    // The sending case has to stay last: the client is emptied at the start of each round, and the
    // packet is examined after the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        net.sent.clear();
        MainPlayer->state = c.state;
        MainPlayer->stall.open = c.open;
        // A start that is sent disables the name box, so it is enabled by hand to give each case
        // the same beginning.
        Element(StallSellUI::kNameBox)->SetEnable(true);
        Element(StallSellUI::kNameBox)->SetText(c.name.c_str());
        // Counted before the click, because a sent start adds exactly one notice and a refused one
        // adds none.
        const size_t notices = Notices().size();
        EXPECT_TRUE(Notify(StallSellUI::kStartButton));
        EXPECT_EQ(net.sent.size(), c.sent ? 1u : 0u);
        EXPECT_EQ(Element(StallSellUI::kNameBox)->IsEnable(), !c.sent) << "a refused name stays editable";
        EXPECT_EQ(Notices().size(), notices + (c.sent ? 1 : 0));
    }
    ASSERT_EQ(net.sent.size(), 1u);
    Bytes expected = Request(10052, 108);
    Put32(expected, 4, kOwnId);
    // The flag byte is 1 for a start. Ending the stall sends the same packet type with 0 here.
    expected[8] = 1;
    // The character fits one 16-bit unit, so each takes two bytes at 10 + 2 * i whatever the size
    // of wchar_t.
    for (size_t i = 0; i < 31; ++i) Put16(expected, 10 + 2 * i, L'摊');
    std::memcpy(&expected[74], "Hero", 4);
    EXPECT_EQ(net.sent[0], expected);
    // While the stall is started its goods cannot be taken off; ending it enables the button
    // again.
    EXPECT_FALSE(Element(StallSellUI::kRemoveButton)->IsEnable());
    EXPECT_TRUE(Noticed(Message("StartStall")));

    // Ending: the flag 0 with no names, and the box usable again.
    net.sent.clear();
    // No server answers in this test, so the open flag that the end button needs is set by hand.
    MainPlayer->stall.open = 1;
    EXPECT_TRUE(Notify(StallSellUI::kEndButton));
    Bytes end = Request(10052, 108);
    Put32(end, 4, kOwnId);
    ASSERT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(net.sent[0], end);
    EXPECT_TRUE(Element(StallSellUI::kNameBox)->IsEnable());
    EXPECT_TRUE(Element(StallSellUI::kRemoveButton)->IsEnable());
}

TEST_F(StallWindowsTest, TheOwnStallShowsItsPricesAndRemovesTheActiveRow) {
    const int32_t serial[2] = {-1, -1};
    ItemRecord& scrolls = BagItem(0, 2, scroll, 3);
    scrolls.state = ITEM_ON_STALL;
    ItemRecord& blade = BagItem(0, 4, sword);
    blade.state = ITEM_ON_STALL;
    // Row 1 offers the three scrolls of bag 0, slot 2 for 40 money, and row 3 the sword of slot 4
    // for 6 bijou. The marker shown on each row follows from which of the two prices is set.
    ASSERT_TRUE(MainPlayer->stall.SetOwnItem(0, 1, 0, 2, 40, 0, serial));
    ASSERT_TRUE(MainPlayer->stall.SetOwnItem(0, 3, 0, 4, 0, 6, serial));
    sell->Refresh();
    EXPECT_TRUE(Element(StallSellUI::kFirstMoneyMarker + 1)->visible);
    EXPECT_FALSE(Element(StallSellUI::kFirstBijouMarker + 1)->visible);
    // The price is for the whole stack: three scrolls at 40 show 40, not 120.
    EXPECT_EQ(Text(StallSellUI::kFirstPrice + 1), Message("TotalPrice") + L"40");
    EXPECT_EQ(Text(StallSellUI::kFirstCell + 1), L"3");
    EXPECT_TRUE(Element(StallSellUI::kFirstBijouMarker + 3)->visible);
    EXPECT_FALSE(Element(StallSellUI::kFirstMoneyMarker + 3)->visible);
    EXPECT_EQ(Text(StallSellUI::kFirstPrice + 3), Message("TotalPrice") + L"6");
    // A single item shows no count, while the stack of three shows its number.
    EXPECT_EQ(Text(StallSellUI::kFirstCell + 3), L"");
    EXPECT_EQ(Text(StallSellUI::kFirstPrice + 0), L"");

    // An empty active row sends nothing; a full one frees its item and asks the server.
    auto* list = dynamic_cast<UI::GUIListBox*>(Element(StallSellUI::kList));
    ASSERT_NE(list, nullptr);
    // Rows clicked as the mouse clicks them: the row itself tells of the click.
    list->GetItem(0)->NotifyFresh(UI::ItemClicked);
    ASSERT_EQ(list->GetActive(), 0);
    Notify(StallSellUI::kRemoveButton);
    EXPECT_TRUE(net.sent.empty());
    list->GetItem(3)->NotifyFresh(UI::ItemClicked);
    ASSERT_EQ(list->GetActive(), 3);
    EXPECT_TRUE(Notify(StallSellUI::kRemoveButton));
    Bytes expected = Request(10054, 12);
    // The request names the stall row, not the bag slot the sword lies in. The word at offset 8
    // stays zero.
    Put32(expected, 4, 3);
    ASSERT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(net.sent[0], expected);
    // The item is free as soon as the request is sent, without waiting for an answer. This differs
    // from putting an item in, where it stays locked until the server places it.
    EXPECT_EQ(blade.state, ITEM_FREE);
    EXPECT_FALSE(Element(StallSellUI::kFirstBijouMarker + 3)->visible);
}

TEST_F(StallWindowsTest, BuyingChecksTheSlotTheMoneyAndTheBags) {
    // Full has no free slot and no scroll to add to. FullWithStack has no free slot either, but
    // one stack of scrolls with room left.
    enum class Bags { Room, Full, FullWithStack };
    const struct {
        const char* what;
        int32_t row;
        int32_t money, bijou;
        Bags bags;
        const char* notice;  // null: a purchase goes out or waits for the box
    } cases[] = {
        {"empty row", 5, 0, 0, Bags::Room, "NoItem"},
        {"short money", 0, 1001, 0, Bags::Room, "NotEnoughMoney"},
        {"short bijou", 0, 0, 11, Bags::Room, "NotEnoughBijou"},
        {"full bags", 0, 500, 0, Bags::Full, "ItemFull"},
        {"full bags with a stack", 0, 500, 0, Bags::FullWithStack, nullptr},
        {"money", 0, 1000, 0, Bags::Room, nullptr},
    };
    ViewSeller();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        net.sent.clear();
        // Offers go to row 0 alone, so the case that clicks row 5 finds no good there.
        Offer(0, scroll, 2, c.money, c.bijou);
        // Both bags are emptied first, because an earlier case may have filled them.
        for (Bag& bag : MainPlayer->bags)
            for (ItemRecord& slot : bag.slots) slot = ItemRecord{};
        if (c.bags != Bags::Room) {
            // Swords fill the slots because the scrolls on offer cannot be added to them.
            for (int32_t b = 0; b < 2; ++b)
                for (int32_t s = 0; s < Bag::kSlots; ++s) BagItem(b, s, sword);
        }
        // Replaces one sword with 18 scrolls. The two on offer bring the stack to 20, just its
        // limit, so the purchase goes out although no slot is free.
        if (c.bags == Bags::FullWithStack) BagItem(1, 9, scroll, 18);
        // The row clicked as the mouse clicks it: the row itself tells of the click.
        auto* list = dynamic_cast<UI::GUIListBox*>(Element(StallBuyUI::kList));
        list->GetItem(c.row)->NotifyFresh(UI::ItemClicked);
        ASSERT_EQ(list->GetActive(), c.row);
        EXPECT_TRUE(Notify(StallBuyUI::kBuyButton));
        if (c.notice) {
            EXPECT_TRUE(net.sent.empty());
            ASSERT_FALSE(Notices().empty());
            // Compares the newest line only, so a notice left by an earlier case cannot satisfy
            // this one.
            EXPECT_NE(Notices().back().find(Message(c.notice)), std::wstring::npos);
        } else {
            EXPECT_EQ(net.sent.size(), 1u);
        }
    }
}

TEST_F(StallWindowsTest, ABijouPurchaseWaitsForTheBoxAndSendsTheStoredRequest) {
    ViewSeller();
    Offer(2, sword, 1, 0, 6);
    // A price in bijou does not go out at once. Buy stores the finished request in pendingPurchase
    // and opens the box, whose OK then sends it.
    buy->Buy(2);
    EXPECT_TRUE(net.sent.empty());
    MessageBoxUI* box = MessageBoxUI::Find();
    EXPECT_TRUE(box->IsShown());
    EXPECT_EQ(box->code, MSGBOX_STALL_BIJOU_PURCHASE);
    ASSERT_TRUE(buy->pendingPurchase.has_value());

    // The seller's id and name come before the buyer's, each name in a field of 32 bytes from 12
    // and from 44. The serial of row 2 follows at 80 and 84, and the row itself at 92.
    Bytes expected = Request(10056, 96);
    Put32(expected, 4, kSellerId);
    Put32(expected, 8, kOwnId);
    std::memcpy(&expected[12], "Trader", 6);
    std::memcpy(&expected[44], "Hero", 4);
    Put32(expected, 80, 7002);
    Put32(expected, 84, 9);
    Put32(expected, 92, 2);
    UI::GUIEvent ok;
    // The box recognises its OK by the inner box as caller together with the kind, so both have to
    // be set.
    ok.caller = box->GetBox();
    ok.guiKind = UI::MessageBoxOK;
    box->OnEvent(&ok);
    ASSERT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(net.sent[0], expected);
}

// The seller leaves, or the map changes, while the box asks about his bijou good: the box closes
// and its OK, pressed all the same, buys nothing.
TEST_F(StallWindowsTest, ABijouPurchaseWhoseSellerLeavesClosesTheBoxAndSendsNothing) {
    // The lambdas capture nothing, so that they convert to plain function pointers. They therefore
    // reach the registry through the main module and not through the fixture.
    const struct {
        const char* what;
        void (*leave)();
    } cases[] = {
        {"the seller removed", [] { GetMainModule().registry.RemovePlayer(kSellerId); }},
        {"the map changed", [] { GetMainModule().registry.ClearScene(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before this one took the seller out of the scene, so his old pointer is no
        // longer valid and must be replaced before ViewSeller uses it.
        if (!GetMainModule().registry.FindPlayerById(kSellerId))
            seller = GetMainModule().registry.AddPlayer(kSellerId, "Trader", 1.0f, 1.0f, 1);
        ViewSeller();
        Offer(2, sword, 1, 0, 6);
        buy->Buy(2);
        MessageBoxUI* box = MessageBoxUI::Find();
        ASSERT_TRUE(box->IsShown());

        // The box, the window and the stored request must all be gone when this call returns. No
        // Refresh runs in between to tidy up.
        c.leave();
        EXPECT_FALSE(box->IsShown());
        EXPECT_FALSE(buy->IsShown());
        EXPECT_FALSE(buy->pendingPurchase.has_value());
        UI::GUIEvent ok;
        ok.caller = box->GetBox();
        ok.guiKind = UI::MessageBoxOK;
        // The OK is delivered to a box that is already hidden. With no stored request left it has
        // nothing to send.
        box->OnEvent(&ok);
        EXPECT_TRUE(net.sent.empty());
    }
}

TEST_F(StallWindowsTest, TheBuyerWindowShowsTheTargetsStallAndClosesWithIt) {
    seller->stall.name = L"Bargains";
    Offer(0, scroll, 5, 40, 0);
    Offer(1, sword, 1, 0, 6);
    // The view is opened after the offers are in place, and Refresh then fills the rows from the
    // seller's stall.
    ViewSeller();
    buy->Refresh();
    EXPECT_EQ(Text(StallBuyUI::kNameBox), L"Bargains");
    EXPECT_EQ(Text(StallBuyUI::kFirstPrice), Message("TotalPrice") + L"40");
    EXPECT_EQ(Text(StallBuyUI::kFirstCell), L"5");
    EXPECT_TRUE(Element(StallBuyUI::kFirstBijouMarker + 1)->visible);
    EXPECT_TRUE(Element(StallBuyUI::kFirstCell + 1)->GetChild(0)->visible);

    // Another target: the window hides on its next redraw.
    MainPlayer->SetTarget(nullptr);
    buy->Refresh();
    EXPECT_FALSE(buy->IsShown());

    // Refresh has just hidden the window, so it is opened afresh before its close button is tried.
    ViewSeller();
    EXPECT_TRUE(Notify(StallBuyUI::kCloseButton));
    EXPECT_FALSE(buy->IsShown());
    EXPECT_EQ(buy->GetSeller(), nullptr);
    EXPECT_EQ(seller->stall.slots[0].item, nullptr) << "the viewed goods are freed";
}

// While the box asks about a bijou good, the seller closes his stall, or the slot comes to offer
// another good or the same at another price: the box closes or its OK, pressed all the same,
// buys nothing.
TEST_F(StallWindowsTest, ABijouPurchaseGoesOnlyForTheGoodAndPriceTheBoxAskedAbout) {
    // The first two cases end the stall itself, and the box closes at once. The next three alter
    // only the slot, which leaves the box open, so the difference has to be found when OK is
    // pressed: a box that asked about 6 bijou must not buy at 60.
    const struct {
        const char* what;
        bool boxStays;
        void (*change)(CPlayer& seller);
    } cases[] = {
        {"the stall closed", false,
         [](CPlayer&) {
             // Goes through the packet handler with the flag 0, as a closing stall arrives from
             // the server. The bytes stay in a local that outlives the packet.
             const std::vector<uint8_t> closed = peer::StallState(kSellerId, 0, "");
             OnStall(NetPacket(closed.data(), static_cast<uint16_t>(closed.size())));
         }},
        {"the seller announced again, his stall closed", false,
         [](CPlayer& seller) {
             peer::ScenePlayer again;
             again.id = kSellerId;
             again.name = "Trader";
             // He is announced where he already stands, so his stall is what this packet changes
             // about him.
             again.x = seller.GetPosition().x;
             again.z = seller.GetPosition().z;
             const std::vector<uint8_t> announced = peer::PlayerInfo(again);
             // The handler runs with the main module as the current one. The old value is put back
             // right after it, so that the later cases are not affected.
             const int32_t module = std::exchange(g_nCurModuleID, MODULE_MAIN);
             OnObjectInfo(NetPacket(announced.data(), static_cast<uint16_t>(announced.size())));
             g_nCurModuleID = module;
         }},
        {"another good in the slot", true, [](CPlayer& seller) { seller.stall.slots[2].serial[0] = 8000; }},
        {"a higher price", true, [](CPlayer& seller) { seller.stall.slots[2].bijou = 60; }},
        {"a price in money besides", true, [](CPlayer& seller) { seller.stall.slots[2].money = 1; }},
        {"nothing changed", true, [](CPlayer&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes what the case before did to the stall, such as a changed serial or price. The
        // stall is then marked open, so that the closing cases have something to close.
        seller->stall.Clear();
        seller->stall.open = 1;
        ViewSeller();
        Offer(2, sword, 1, 0, 6);
        net.sent.clear();
        buy->Buy(2);
        MessageBoxUI* box = MessageBoxUI::Find();
        ASSERT_TRUE(box->IsShown());

        c.change(*seller);
        // Checked before the OK is sent, so it shows what the change alone does to the box.
        EXPECT_EQ(box->IsShown(), c.boxStays);
        EXPECT_EQ(buy->IsShown(), c.boxStays) << "the buyer window";
        UI::GUIEvent ok;
        ok.caller = box->GetBox();
        ok.guiKind = UI::MessageBoxOK;
        box->OnEvent(&ok);
        // One packet in the unchanged case proves that the others fail because of their change and
        // not because OK never buys.
        EXPECT_EQ(net.sent.size(), std::string(c.what) == "nothing changed" ? 1u : 0u);
        // The stored request is used up or dropped in each case, so a second OK could not send it
        // again.
        EXPECT_FALSE(buy->pendingPurchase.has_value());
        // Hidden by hand, so that the next case sees the box shown only if its own Buy opened it.
        box->Show(false);
    }
}

}  // namespace
