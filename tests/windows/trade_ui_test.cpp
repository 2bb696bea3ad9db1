// The player trade window on the content tree's layout and the sample item table, over the fake
// engine: putting bag items in and taking them back, the typed amounts, the lock and cancel
// requests, and what the window draws of both offers.
#include "windows/items/trade_ui.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win/virtual_keys.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "ui/gui_fake_engine.h"
#include "ui/interface_mgr.h"
#include "windows/notice_feed_fixture.h"
#include "windows/possessions_fixture.h"
#include "windows/services/hand_ui.h"
#include "windows/window_test_support.h"

namespace {

using possessionstest::kSword;
using possessionstest::kTownScroll;
using Bytes = std::vector<unsigned char>;

// Copies the four bytes out rather than casting the pointer, because an offset into a byte buffer
// need not be aligned for an int32_t. Nothing checks the range, so the tests assert the size of a
// message, or that it was sent at all, before they read numbers from it.
int32_t I32At(const Bytes& bytes, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}
// The type sits in bytes 2 and 3, low byte first: 0x34 then 0x12 gives 0x1234. The shift binds
// tighter than the or, and the message must have at least four bytes.
uint16_t TypeOf(const Bytes& bytes) { return static_cast<uint16_t>(bytes[2] | bytes[3] << 8); }
// The length stops at the first zero byte or at width, so a name that fills its field is read
// without running into the next one.
std::string TextAt(const Bytes& bytes, size_t offset, size_t width) {
    const char* field = reinterpret_cast<const char*>(bytes.data() + offset);
    return std::string(field, strnlen(field, width));
}

// Two players face each other in an open trade: main is the player whose window is tested, other
// the partner. Notices and keys go straight into the window's OnEvent, and results are read from
// three places: the trade state of both players, the elements of the window and the bytes kept by
// the fake net client.
class TradeUITest : public possessionstest::PossessionsTest {
protected:
    void SetUp() override {
        PossessionsTest::SetUp();
        // Both globals point at this test's own objects before a layout is loaded or a window
        // made. TearDown sets them back to null, since the objects end with the fixture.
        g_pGUIManager = fixture.gui;
        g_pNetClient = &net;
        // The base and template layouts have to be in before either Init, because the windows' own
        // layouts build on them.
        ASSERT_TRUE(windowstest::LoadBaseLayouts(sbase::GetLocalizationRoot()));
        hand = HandUI::GetInstance();
        ASSERT_TRUE(hand->Init());
        window = TradeUI::GetInstance();
        ASSERT_TRUE(window->Init());
        // The table of typed amounts is built around these balances: 1000 and 30 are the highest
        // offers accepted, 1001 and 31 the first ones refused.
        main->money = 1000;
        main->bijou = 30;
        main->trade.owner = main;
        other->trade.owner = other;
        // The link is made from both sides, since a changed offer is expected to drop the lock of
        // the partner as well as the player's own.
        main->trade.SetPartner(other);
        other->trade.SetPartner(main);
        // Both sides start unlocked. Unlocked() compares with this same state, so a test that
        // wants to see locks dropped must call Lock() first.
        main->trade.state = other->trade.state = Trade::kStateChanged;
        window->Show(true);
    }
    void TearDown() override {
        // The windows go first, while the layouts, the net client and the GUI they were made with
        // are still there; the players of the base fixture go last.
        TradeUI::DestroyInstance();
        HandUI::DestroyInstance();
        InterfaceMgr::Release();
        g_pNetClient = nullptr;
        g_pGUIManager = nullptr;
        PossessionsTest::TearDown();
    }

    // Skips mouse routing and hands the notice to the window itself. The result is the window's
    // own answer, true when it took the event.
    bool Send(UI::GUIEventKind kind, UI::IGUIElement* caller) {
        UI::GUIEvent event = windowstest::GuiNotice(caller, kind);
        return window->OnEvent(&event);
    }
    // The local record ends with this call, so the caller gets the pointer the bag gives out.
    // Tests compare that pointer with the trade slot and read the item's state through it.
    ItemRecord* Bagged(int32_t slot, int32_t id, int32_t count = 1) {
        const ItemRecord record = Item(id, count);
        main->PutBagItem(1, slot, &record);
        return main->GetBagItem(1, slot);
    }
    // The bag item taken on the cursor and let go on own trade slot `tradeSlot`.
    void Put(int32_t bagSlot, int32_t tradeSlot) {
        // The pick names bag 1 and the slot within it; the window has to remember both, because
        // the add message carries them to the server.
        hand->PickItem(bagSlot, HandUI::BagItem, main->GetBagItem(1, bagSlot), 1);
        Send(UI::Dropped, window->GetOwnSlot(tradeSlot));
    }
    // Text typed into a box: each change notifies the window, as the box does.
    void Type(UI::GUIEdit* entry, const wchar_t* text) {
        // The text is in place before the notice, so the window finds the new text when told of
        // it. EditEnter stands for a changed text here, not for the Enter key, which PressEnter
        // sends as a key event.
        entry->SetText(text);
        Send(UI::EditEnter, entry);
    }
    // Enter in the focused box, which passes the key on to the window.
    void PressEnter(UI::GUIEdit* entry) {
        // The key event names no caller, so the focus is what ties the Enter to this box.
        entry->SetFocus(true);
        UI::GUIEvent event;
        event.type = UI::GUIEventKey;
        event.keyCode = platform::VK_RETURN;
        event.keyDown = 1;
        window->OnEvent(&event);
    }
    // Gives copies in the order of sending, so a result stays usable after net.sent is cleared. An
    // empty result means no message of the type went out.
    std::vector<Bytes> Sent(uint16_t type) const {
        std::vector<Bytes> found;
        for (const auto& message : net.sent)
            if (TypeOf(message) == type) found.push_back(message);
        return found;
    }
    // Sets the states directly: nothing is sent and nothing is redrawn. The lock pictures follow
    // only when the window refreshes.
    void Lock() { main->trade.state = other->trade.state = Trade::kStateLocked; }
    bool Unlocked() const {
        return main->trade.state == Trade::kStateChanged && other->trade.state == Trade::kStateChanged;
    }
    // Expected notices come from the same text table as the game's, so a reworded text does not
    // break the tests.
    static std::wstring Message(const char* key) { return TextTable::Instance()->GetMessage(key); }

    uitest::GUIFixture fixture;
    FakeNetClient net;
    // Both point at singletons that TearDown releases through their classes; the fixture must not
    // delete them.
    HandUI* hand = nullptr;
    TradeUI* window = nullptr;
};

// The offer marks the bag item and puts its pointer in the trade slot, and the server is told
// where the item lies. Bag slot 4 and trade slot 3 differ so that swapped fields in the message
// would show.
TEST_F(TradeUITest, APutOffersTheCursorsBagItemAndDropsBothLocks) {
    ItemRecord* scrolls = Bagged(4, kTownScroll, 20);
    Lock();
    Put(4, 3);

    EXPECT_EQ(main->trade.items[3], scrolls);
    EXPECT_EQ(scrolls->state, Trade::kOffered);
    EXPECT_TRUE(Unlocked()) << "new goods under a lock must be looked at again";
    EXPECT_FALSE(hand->IsHolding());
    const auto added = Sent(MSG_TRADE_ADDITEM);
    ASSERT_EQ(added.size(), 1u);
    // 84 bytes are 4 of head, four 32-bit numbers at 4, 8, 12 and 16, and a name field of 64 from
    // offset 20.
    ASSERT_EQ(added[0].size(), 84u);
    EXPECT_EQ(I32At(added[0], 4), 7);
    EXPECT_EQ(I32At(added[0], 8), 3) << "trade slot";
    EXPECT_EQ(I32At(added[0], 12), 1) << "bag";
    EXPECT_EQ(I32At(added[0], 16), 4) << "bag slot";
    EXPECT_EQ(TextAt(added[0], 20, 64), "Hero");
    UI::GUIButton* slot = window->GetOwnSlot(3);
    // The count of a stack is the slot's own text, while the slot's first child is visible as long
    // as the slot is filled.
    EXPECT_EQ(slot->text, L"20");
    EXPECT_TRUE(slot->GetChild(0)->visible);
    EXPECT_FALSE(window->GetOwnLock()->visible);
    EXPECT_FALSE(window->GetPartnerLock()->visible);
}

TEST_F(TradeUITest, APutIsRefusedForABoundItemAndIgnoredWithoutABagItem) {
    ItemRecord* sword = Bagged(0, kSword);
    sword->bind = 1;
    Put(0, 0);
    EXPECT_EQ(main->trade.items[0], nullptr);
    EXPECT_TRUE(Sent(MSG_TRADE_ADDITEM).empty());
    ASSERT_FALSE(worldtest::NoticeLines().empty());
    // Searches within the line instead of comparing it whole, so the feed may put other text
    // around the message.
    EXPECT_NE(worldtest::NoticeLines().back().find(Message("CanNotTrade")), std::wstring::npos);

    // An empty cursor, or an item from somewhere else than the bags, puts nothing.
    hand->Clear();
    // The refusal above has already added a line, so the silent cases are measured from the count
    // as it is now.
    const size_t notices = worldtest::NoticeLines().size();
    Send(UI::Clicked, window->GetOwnSlot(1));
    // This second sword is not bound, so only its origin, an equipment slot, can keep it out of
    // the trade.
    ItemRecord* free = Bagged(1, kSword);
    hand->PickItem(0, HandUI::EquippedItem, free, 0);
    Send(UI::Clicked, window->GetOwnSlot(1));
    EXPECT_EQ(main->trade.items[1], nullptr);
    // The list is not cleared in this test, so this covers the refused put as well as the two
    // ignored ones.
    EXPECT_TRUE(net.sent.empty());
    EXPECT_EQ(worldtest::NoticeLines().size(), notices);
}

TEST_F(TradeUITest, ATakeBackFreesTheItemAndDropsBothLocks) {
    ItemRecord* sword = Bagged(0, kSword);
    Put(0, 5);
    Lock();
    // Lock() changed the states only; the refresh makes both pictures visible, so that hiding them
    // later proves something.
    window->Refresh();
    EXPECT_TRUE(window->GetOwnLock()->visible);
    EXPECT_TRUE(window->GetPartnerLock()->visible);
    // Drops the add message of Put, leaving the list empty for the checks below.
    net.sent.clear();

    // An empty own slot and any partner slot take nothing back.
    Send(UI::RClicked, window->GetOwnSlot(4));
    // The partner's slot 5 has the same index as the filled own slot, so a mix-up of the two sides
    // would take the sword back here.
    Send(UI::RClicked, window->GetPartnerSlot(5));
    EXPECT_TRUE(net.sent.empty());

    Send(UI::RClicked, window->GetOwnSlot(5));
    EXPECT_EQ(main->trade.items[5], nullptr);
    EXPECT_EQ(main->trade.itemCount, 0);
    EXPECT_EQ(sword->state, 0);
    EXPECT_TRUE(Unlocked());
    EXPECT_FALSE(window->GetOwnLock()->visible);
    EXPECT_FALSE(window->GetPartnerLock()->visible);
    EXPECT_FALSE(window->GetOwnSlot(5)->GetChild(0)->visible);
    const auto removed = Sent(MSG_TRADE_REMOVEITEM);
    ASSERT_EQ(removed.size(), 1u);
    // 76 bytes are 4 of head, two numbers at 4 and 8, and the 64-byte name from 12. The trade slot
    // alone names the item; no bag position is sent.
    ASSERT_EQ(removed[0].size(), 76u);
    EXPECT_EQ(I32At(removed[0], 4), 7);
    EXPECT_EQ(I32At(removed[0], 8), 5);
    EXPECT_EQ(TextAt(removed[0], 12, 64), "Hero");
}

// An amount counts only from 1 up to the balance. Anything else sets the offer to 0 instead of
// keeping the old one, and a notice appears only when the amount is too high, not for zero, a
// negative number or text.
TEST_F(TradeUITest, TypedAmountsOutsideTheBalanceOfferNothing) {
    struct Case {
        const wchar_t* typed;
        bool bijou;
        int32_t offered;
        const char* notice;  // null: none
    };
    // 2147483648 is one more than an int32_t holds and the number of twenty nines does not fit 64
    // bits either. Both must count as too much: wrapped to a negative value they would pass
    // silently, as -5 does.
    const Case cases[] = {
        {L"0", false, 0, nullptr},
        {L"gold", false, 0, nullptr},
        {L"1000", false, 1000, nullptr},
        {L"1001", false, 0, "NotEnoughMoney"},
        {L"-5", false, 0, nullptr},
        {L"2147483648", false, 0, "NotEnoughMoney"},
        {L"99999999999999999999", false, 0, "NotEnoughMoney"},
        {L"30", true, 30, nullptr},
        {L"31", true, 0, "NotEnoughBijou"},
    };
    for (const Case& c : cases) {
        // The typed texts are plain ASCII, so narrowing them character by character loses nothing.
        SCOPED_TRACE(testing::Message() << std::string(c.typed, c.typed + std::wcslen(c.typed)));
        // Every case starts from an offer of 50 of both, both sides locked.
        main->trade.money = main->trade.bijou = 50;
        // The offer of 50 makes even a result of 0 a change that has to be sent, and changed
        // starts from 0 so its value after the send can be checked.
        main->trade.changed = 0;
        Lock();
        net.sent.clear();
        const size_t notices = worldtest::NoticeLines().size();
        UI::GUIEdit* entry = c.bijou ? window->GetBijouEntry() : window->GetMoneyEntry();
        Type(entry, c.typed);
        PressEnter(entry);

        EXPECT_EQ(c.bijou ? main->trade.bijou : main->trade.money, c.offered);
        EXPECT_TRUE(Unlocked());
        // An accepted amount stays in the box as typed; a refused or zero one leaves the box
        // empty.
        EXPECT_EQ(entry->text, c.offered == 0 ? L"" : std::wstring(c.typed));
        const auto money = Sent(MSG_TRADE_MONEY);
        ASSERT_EQ(money.size(), 1u) << "the offer changed from 50";
        // 80 bytes are 4 of head, three numbers and the 64-byte name from 16. Money at 8 and bijou
        // at 12 travel together, whichever box was typed in.
        ASSERT_EQ(money[0].size(), 80u);
        EXPECT_EQ(I32At(money[0], 8), main->trade.money);
        EXPECT_EQ(I32At(money[0], 12), main->trade.bijou);
        EXPECT_EQ(TextAt(money[0], 16, 64), "Hero");
        EXPECT_EQ(main->trade.changed, 0);
        if (c.notice) {
            // Exactly one notice, although the window was told twice, by the changed text and by
            // the key.
            ASSERT_EQ(worldtest::NoticeLines().size(), notices + 1);
            EXPECT_NE(worldtest::NoticeLines().back().find(Message(c.notice)), std::wstring::npos);
        } else {
            EXPECT_EQ(worldtest::NoticeLines().size(), notices);
        }
    }
    // The same amount again changes nothing and sends nothing.
    net.sent.clear();
    // The last case, 31 out of 30, left the bijou offer at 0, so a typed 0 is no change.
    Type(window->GetBijouEntry(), L"0");
    PressEnter(window->GetBijouEntry());
    EXPECT_TRUE(net.sent.empty());
}

// Digits typed one by one offer nothing and leave both locks; the amount goes once, on Enter, when
// the box loses the focus, or before the lock it is locked with.
TEST_F(TradeUITest, AnAmountIsOfferedOnceWhenTypedNotAtEveryDigit) {
    main->trade.money = main->trade.bijou = 0;
    main->trade.changed = 0;
    Lock();
    net.sent.clear();
    UI::GUIEdit* money = window->GetMoneyEntry();
    // While the box has the focus, a frame update must treat its text as unfinished.
    money->SetFocus(true);
    for (const wchar_t* typed : {L"1", L"12", L"123"}) Type(money, typed);
    window->UpdatePerFrame();
    EXPECT_TRUE(net.sent.empty()) << "still typing";
    EXPECT_EQ(main->trade.state, Trade::kStateLocked);
    PressEnter(money);
    ASSERT_EQ(Sent(MSG_TRADE_MONEY).size(), 1u);
    EXPECT_EQ(I32At(Sent(MSG_TRADE_MONEY)[0], 8), 123);
    EXPECT_TRUE(Unlocked());
    // After the Enter no amount is waiting, so neither a further frame nor a second Enter sends it
    // again.
    window->UpdatePerFrame();
    PressEnter(money);
    EXPECT_EQ(net.sent.size(), 1u) << "offered once";

    // Typed, then the focus goes elsewhere: offered at the next frame.
    net.sent.clear();
    UI::GUIEdit* bijou = window->GetBijouEntry();
    bijou->SetFocus(true);
    Type(bijou, L"2");
    Type(bijou, L"20");
    window->UpdatePerFrame();
    EXPECT_TRUE(net.sent.empty());
    bijou->SetFocus(false);
    window->UpdatePerFrame();
    ASSERT_EQ(Sent(MSG_TRADE_MONEY).size(), 1u);
    EXPECT_EQ(I32At(Sent(MSG_TRADE_MONEY)[0], 12), 20);
    window->UpdatePerFrame();
    EXPECT_EQ(net.sent.size(), 1u);

    // Typed and locked at once: the amount goes before the lock.
    net.sent.clear();
    money->SetFocus(true);
    Type(money, L"500");
    // The money box still has the focus and 500 has not been offered. Since a changed amount drops
    // both locks, sending it after the lock request would undo the lock.
    Send(UI::Clicked, fixture.gui->GetElementById(TradeUI::kLockButton, true));
    // Read by position instead of through Sent(), because the order of the two messages is the
    // point.
    ASSERT_EQ(net.sent.size(), 2u);
    EXPECT_EQ(TypeOf(net.sent[0]), MSG_TRADE_MONEY);
    EXPECT_EQ(I32At(net.sent[0], 8), 500);
    EXPECT_EQ(TypeOf(net.sent[1]), MSG_TRADE);
}

TEST_F(TradeUITest, LockAndCancelGoToThePartnerAndNowhereWithoutOne) {
    UI::IGUIElement* close = fixture.gui->GetElementByName("CloseBtn", true);
    struct Case {
        UI::IGUIElement* button;
        int32_t operation;
    };
    // Operation 2 asks for the lock and 4 cancels; the close button has to send the same cancel as
    // the cancel button.
    const Case cases[] = {
        {fixture.gui->GetElementById(TradeUI::kLockButton, true), 2},
        {fixture.gui->GetElementById(TradeUI::kCancelButton, true), 4},
        {close, 4},
    };
    for (const Case& c : cases) {
        net.sent.clear();
        EXPECT_TRUE(Send(UI::Clicked, c.button));
        const auto trade = Sent(MSG_TRADE);
        ASSERT_EQ(trade.size(), 1u);
        // 148 bytes are 4 of head, four numbers from 4 to 19, and two name fields of 64 at 20 and
        // 84, own name first.
        ASSERT_EQ(trade[0].size(), 148u);
        EXPECT_EQ(I32At(trade[0], 4), 7);
        EXPECT_EQ(I32At(trade[0], 8), 300);
        EXPECT_EQ(I32At(trade[0], 12), c.operation);
        EXPECT_EQ(I32At(trade[0], 16), 0);
        EXPECT_EQ(TextAt(trade[0], 20, 64), "Hero");
        EXPECT_EQ(TextAt(trade[0], 84, 64), "Trader");
    }
    net.sent.clear();
    window->SendCancel();
    ASSERT_EQ(Sent(MSG_TRADE).size(), 1u);
    EXPECT_EQ(I32At(Sent(MSG_TRADE)[0], 12), 4);

    // Without a partner the same clicks are not consumed and send nothing, nor does a direct
    // SendCancel.
    main->trade.SetPartner(nullptr);
    net.sent.clear();
    for (const Case& c : cases) EXPECT_FALSE(Send(UI::Clicked, c.button));
    window->SendCancel();
    EXPECT_TRUE(net.sent.empty());
}

TEST_F(TradeUITest, TheWindowDrawsThePartnersOfferAndABoundedName) {
    const ItemRecord one = Item(kSword);
    const ItemRecord stack = Item(kTownScroll, 20);
    ItemRecord partnerItems[2] = {one, stack};
    other->trade.PutItem(&partnerItems[0], 0);
    // Slots 0 and 11 are filled so that the loop over 1 to 10 can show the ones between stay
    // empty.
    other->trade.PutItem(&partnerItems[1], 11);
    other->trade.money = 120;
    other->trade.bijou = 3;
    other->trade.state = Trade::kStateLocked;
    // A name that fills its whole field leaves no terminator there.
    std::memset(other->name, 'N', sizeof other->name);
    window->Refresh();

    EXPECT_EQ(window->GetPartnerSlot(0)->text, L"") << "a single item shows no count";
    EXPECT_TRUE(window->GetPartnerSlot(0)->GetChild(0)->visible);
    EXPECT_EQ(window->GetPartnerSlot(11)->text, L"20");
    for (int32_t i = 1; i < 11; ++i) EXPECT_FALSE(window->GetPartnerSlot(i)->GetChild(0)->visible) << i;
    EXPECT_EQ(fixture.gui->GetElementById(TradeUI::kPartnerMoney, true)->text, L"120");
    EXPECT_EQ(fixture.gui->GetElementById(TradeUI::kPartnerBijou, true)->text, L"3");
    // With no terminator in the field, the shown name must end by count, at kShownNameLength
    // characters.
    EXPECT_EQ(fixture.gui->GetElementById(TradeUI::kPartnerName, true)->text,
              std::wstring(TradeUI::kShownNameLength, L'N'));
    EXPECT_EQ(fixture.gui->GetElementById(TradeUI::kOwnName, true)->text, L"Hero");
    EXPECT_TRUE(window->GetPartnerLock()->visible);
    EXPECT_FALSE(window->GetOwnLock()->visible);
}

// The partner leaves the scene mid-trade: the window closes, its boxes empty, and drawn again it
// shows nobody; the lock and cancel then name nobody either.
TEST_F(TradeUITest, APartnerWhoLeavesClosesTheWindowAndLeavesNoNameBehind) {
    other->trade.money = 120;
    other->trade.state = Trade::kStateLocked;
    // Set without a notice: the text is only there so that closing the window can be seen to empty
    // the box.
    window->GetMoneyEntry()->SetText(L"40");
    window->Refresh();
    // The name must be on show first, or finding it empty later would prove nothing.
    ASSERT_EQ(fixture.gui->GetElementById(TradeUI::kPartnerName, true)->text, L"Trader");

    // Only the registry is told. The window has to close by itself, and from here on the test no
    // longer reads other.
    GetMainModuleState().registry.RemovePlayer(300);
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(window->GetMoneyEntry()->text, L"");
    window->Refresh();
    for (int32_t id : {TradeUI::kPartnerName, TradeUI::kPartnerMoney, TradeUI::kPartnerBijou})
        EXPECT_EQ(fixture.gui->GetElementById(id, true)->text, L"") << id;
    EXPECT_FALSE(window->GetPartnerLock()->visible);
    net.sent.clear();
    EXPECT_FALSE(Send(UI::Clicked, fixture.gui->GetElementById(TradeUI::kLockButton, true)));
    window->SendCancel();
    EXPECT_TRUE(net.sent.empty());
}

// The server is gone mid-trade: no cancel can reach it, so the trade ends on the client's side
// at once, the offered items free in the bags and the purse as it was.
TEST_F(TradeUITest, ALostConnectionEndsTheTradeHereAndGivesTheOfferBack) {
    ItemRecord* sword = Bagged(0, kSword);
    Put(0, 2);
    Type(window->GetMoneyEntry(), L"40");
    PressEnter(window->GetMoneyEntry());
    // The offer has to stand at 40 first, so that the 0 after the loss means it was given up.
    ASSERT_EQ(main->trade.money, 40);
    other->trade.money = 120;
    Lock();
    net.sent.clear();

    WorldEvents().Raise(ConnectionLost{});
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(sword->state, 0);
    // The same pointer is still in its bag slot: an offer marks the item and does not move it out
    // of the bag.
    EXPECT_EQ(main->GetBagItem(1, 0), sword);
    EXPECT_FALSE(main->trade.HasPartner());
    EXPECT_EQ(main->trade.items[2], nullptr);
    EXPECT_EQ(main->trade.money, 0);
    EXPECT_EQ(main->trade.state, Trade::kStateNone);
    EXPECT_EQ(other->trade.money, 0);
    EXPECT_EQ(main->money, 1000);
    EXPECT_EQ(window->GetMoneyEntry()->text, L"");
    EXPECT_TRUE(net.sent.empty());
}

}  // namespace
