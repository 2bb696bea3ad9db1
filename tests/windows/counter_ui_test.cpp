/*
 * Drives the money pad and the stack-splitting pad through GUI notices and checks the text they
 * show, the bytes they send and the slot states they leave. PadTest builds both windows over a
 * fake engine and a recording net client; its tests press keys by element id, confirm or cancel,
 * then read net.sent. The key arithmetic is also checked alone through PadValueAfterKey. The
 * fixture publishes its own members through MainPlayer, g_pNetClient and g_pGUIManager, so SetUp
 * sets these before the windows are initialised and TearDown clears them after the windows are
 * gone.
 */
#include "windows/items/counter_ui.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "data/item_base.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_check_box.h"
#include "ui/gui_fake_engine.h"
#include "ui/interface_mgr.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/item_counter_ui.h"
#include "windows/window_test_support.h"
#include "world/bag.h"
#include "world/player.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Writes the low 16 bits, low byte first, and drops the rest: 10049 is 0x2741 and becomes 41 27,
// while -1 becomes FF FF. The buffer must already reach offset + 1, since nothing here grows it.
void Put16(Bytes& bytes, size_t offset, int32_t value) {
    bytes[offset] = static_cast<unsigned char>(value & 0xFF);
    bytes[offset + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

// MSG_BREAK_ITEM as the server reads it.
Bytes BreakItem(int32_t operation, int32_t bag, int32_t slot, int32_t targetBag, int32_t targetSlot,
                int32_t count) {
    // Eight 16-bit fields fill the 16 bytes exactly, and the first field holds that same length. A
    // field that does not apply is passed as -1 by the caller and goes out as FF FF.
    Bytes bytes(16, 0);
    Put16(bytes, 0, 16);
    Put16(bytes, 2, 10049);
    Put16(bytes, 4, operation);
    Put16(bytes, 6, bag);
    Put16(bytes, 8, slot);
    Put16(bytes, 10, targetBag);
    Put16(bytes, 12, targetSlot);
    Put16(bytes, 14, count);
    return bytes;
}

// A digit appends one decimal place and key 10 appends two, then the result is held at the cap: 12
// with key 3 gives 123, which a cap of 100 cuts to 100. A cap of zero or below gives 0, so a
// negative cap never shows up as a negative amount.
TEST(PadValueAfterKey, DigitsAndDoubleZeroStopAtTheCap) {
    // The largest 32-bit value, held in 64 bits like the cap field. 214748364 with key 9 would be
    // 2147483649, two above it, and has to come back as the cap.
    constexpr int64_t kNoCap = std::numeric_limits<int32_t>::max();
    const struct {
        int32_t value, key;
        int64_t cap;
        int32_t next;
    } cases[] = {
        {0, 1, 100, 1},
        {1, 2, 100, 12},
        {12, 3, 100, 100},
        {5, 10, kNoCap, 500},
        // 30,000,000 then "00" is three billion: it would have wrapped negative in 32 bits.
        {30000000, 10, kNoCap, 2147483647},
        {214748364, 9, kNoCap, 2147483647},
        {3, 4, 0, 0},
        {3, 4, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " key " << c.key << " cap " << c.cap);
        EXPECT_EQ(PadValueAfterKey(c.value, c.key, c.cap), c.next);
    }
}

// Both pads on their own layouts from the content tree, against a player with money in hand
// and in the storage, and two bags.
class PadTest : public ::testing::Test {
protected:
    // The GUI manager has to be in place before the layouts load into it, and the player before
    // the pads are initialised. A failed ASSERT here makes gtest skip the test body but still run
    // TearDown.
    void SetUp() override {
        const std::string root = windowstest::UseContentLocalization();
        g_pGUIManager = fixture.gui;
        g_pNetClient = &net;
        ASSERT_TRUE(windowstest::LoadBaseLayouts(root));
        // The two purses differ on purpose: a pad that capped a deposit by the stored money, or a
        // withdrawal by the money in hand, would show the wrong number.
        player.money = 100;
        player.storage.money = 5000;
        player.SetBagCount(2);
        MainPlayer = &player;
        // The split test counts the refreshes of this window, so it is created along with the
        // pads.
        ItemBagsUI::GetInstance();
        pad = CounterUI::GetInstance();
        ASSERT_TRUE(pad->Init());
        split = ItemCounterUI::GetInstance();
        ASSERT_TRUE(split->Init());
    }
    void TearDown() override {
        // The windows go before the interface manager and before the globals. The globals point
        // into this test object, so leaving them set would hand the next test dangling pointers.
        CounterUI::DestroyInstance();
        ItemCounterUI::DestroyInstance();
        ItemBagsUI::DestroyInstance();
        InterfaceMgr::Release();
        MainPlayer = nullptr;
        g_pNetClient = nullptr;
        g_pGUIManager = nullptr;
    }

    // A notice of `kind` from the element to its receiver; what the receiver answered.
    static bool Notify(int32_t id, int32_t kind = UI::Clicked) {
        return windowstest::NotifyReceiver(id, kind);
    }
    // The element is used without a null check, so the id has to exist in the loaded layouts.
    static std::wstring Text(int32_t id) { return g_pGUIManager->GetElementById(id, true)->GetText(); }
    // Presses the pad's keys: digits, or 10 for "00".
    static std::vector<std::wstring> Keys(int32_t firstDigit, int32_t valueText,
                                          std::initializer_list<int> keys) {
        // Collects the text after each key rather than only the last one, so a cap that bites
        // midway is visible. The element ids of the keys run on from the first digit, with "00" at
        // firstDigit + 10.
        std::vector<std::wstring> shown;
        for (int key : keys) {
            EXPECT_FALSE(Notify(firstDigit + key)) << "a key's click climbs on";
            shown.push_back(Text(valueText));
        }
        return shown;
    }
    ItemRecord& Slot(int32_t bag, int32_t slot) { return *player.bags[bag].GetSlot(slot); }

    // Declared before the net client and the player, so it is destroyed after both.
    uitest::GUIFixture fixture;
    FakeNetClient net;
    CPlayer player;
    CounterUI* pad = nullptr;
    ItemCounterUI* split = nullptr;
};

// The cap depends on the mode: 100 in hand for a deposit, 5000 in storage for a withdrawal, the
// 32-bit maximum with no request. In the fourth row 6 becomes 600, then 60000, which is held at
// 5000.
TEST_F(PadTest, TheMoneyPadCapsEachModeAsItIsTyped) {
    const struct {
        int32_t mode;
        std::initializer_list<int> keys;
        std::vector<std::wstring> shown;
    } cases[] = {
        {CounterUI::Deposit, {1, 2, 3}, {L"1", L"12", L"100"}},
        {CounterUI::Withdrawal, {4, 9, 10}, {L"4", L"49", L"4900"}},
        {CounterUI::Withdrawal, {6, 10}, {L"6", L"600"}},
        {CounterUI::Withdrawal, {6, 10, 10}, {L"6", L"600", L"5000"}},
        {CounterUI::NoRequest,
         {3, 0, 0, 0, 0, 0, 0, 0, 10},
         {L"3", L"30", L"300", L"3000", L"30000", L"300000", L"3000000", L"30000000", L"2147483647"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        // Each row starts from an empty entry. The last row is not cleared afterwards, because the
        // Back check below starts from its 2147483647.
        pad->Clear();
        pad->SetMode(c.mode);
        EXPECT_EQ(Keys(CounterUI::kFirstDigit, CounterUI::kValueText, c.keys), c.shown);
    }
    // Back drops the last digit by whole division: 2147483647 becomes 214748364. Unlike a digit
    // key, its click is answered with true.
    EXPECT_TRUE(Notify(CounterUI::kBackButton));
    EXPECT_EQ(Text(CounterUI::kValueText), L"214748364");
    pad->Clear();
    // With a single digit left, Back arrives at 0 and shows "0" rather than an empty text.
    Keys(CounterUI::kFirstDigit, CounterUI::kValueText, {7});
    EXPECT_TRUE(Notify(CounterUI::kBackButton));
    EXPECT_EQ(Text(CounterUI::kValueText), L"0");

    // All: what the mode allows; with no request the value stays.
    const struct {
        int32_t mode;
        const wchar_t* shown;
    } all[] = {
        {CounterUI::Deposit, L"100"}, {CounterUI::Withdrawal, L"5000"}, {CounterUI::NoRequest, L"5000"}};
    // The rows build on each other and there is no Clear between them. The last one expects 5000
    // only because the withdrawal row left it there, which also shows that changing the mode keeps
    // the entry.
    for (const auto& c : all) {
        pad->SetMode(c.mode);
        EXPECT_TRUE(Notify(CounterUI::kAllButton));
        EXPECT_EQ(Text(CounterUI::kValueText), std::wstring(c.shown));
    }
}

// The amount 42 lies under both caps, so it goes out as typed, and it fits in one byte of the
// message.
TEST_F(PadTest, OkSendsTheAmountInTheModesDirectionAndCloses) {
    const struct {
        int32_t mode;
        int direction;  // -1: nothing sent
    } cases[] = {{CounterUI::Deposit, 1}, {CounterUI::Withdrawal, 0}, {CounterUI::NoRequest, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        net.sent.clear();
        pad->Clear();
        pad->SetMode(c.mode);
        pad->Show(true);
        Keys(CounterUI::kFirstDigit, CounterUI::kValueText, {4, 2});
        EXPECT_TRUE(Notify(CounterUI::kOkButton));
        // Ok closes the pad and resets the entry in all three modes, also when there is nothing to
        // send.
        EXPECT_FALSE(pad->IsShown());
        EXPECT_EQ(Text(CounterUI::kValueText), L"0");
        if (c.direction < 0) {
            EXPECT_TRUE(net.sent.empty());
            continue;
        }
        ASSERT_EQ(net.sent.size(), 1u);
        // The whole message is compared, so the bytes not written here (10, 11, 13 to 15 and 17 to
        // 19) must be zero. The three fields at 4, 6 and 8 carry -1, the amount starts at 12 and
        // the direction sits at 16.
        Bytes expected(20, 0);
        Put16(expected, 0, 20);
        Put16(expected, 2, 10050);
        Put16(expected, 4, -1);
        Put16(expected, 6, -1);
        Put16(expected, 8, -1);
        expected[12] = 42;
        expected[16] = static_cast<unsigned char>(c.direction);
        EXPECT_EQ(net.sent[0], expected);
    }
    // The last row above sent nothing after its clear, so net.sent is still empty here and the
    // final check covers both Cancel and Close.
    pad->Show(true);
    Keys(CounterUI::kFirstDigit, CounterUI::kValueText, {5});
    EXPECT_TRUE(Notify(CounterUI::kCancelButton));
    EXPECT_FALSE(pad->IsShown());
    EXPECT_EQ(Text(CounterUI::kValueText), L"0");
    pad->Show(true);
    EXPECT_TRUE(Notify(CounterUI::kCloseButton));
    EXPECT_FALSE(pad->IsShown());
    EXPECT_TRUE(net.sent.empty()) << "cancel and close send nothing";
}

// Exactly one of the two boxes is ticked after each notice, starting with the first.
TEST_F(PadTest, TheCheckBoxesActAsAPair) {
    auto* a = dynamic_cast<UI::GUICheckBox*>(g_pGUIManager->GetElementById(CounterUI::kCheckA, true));
    auto* b = dynamic_cast<UI::GUICheckBox*>(g_pGUIManager->GetElementById(CounterUI::kCheckB, true));
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->IsChecked());
    EXPECT_FALSE(b->IsChecked());
    Keys(CounterUI::kFirstDigit, CounterUI::kValueText, {9});
    // Ticking the second clears the first and starts the entry afresh.
    b->SetChecked(true);
    // The box is changed before the notice is delivered, so the handler meets the new tick and has
    // to clear the other box itself.
    EXPECT_TRUE(Notify(CounterUI::kCheckB, UI::CheckChanged));
    EXPECT_FALSE(a->IsChecked());
    EXPECT_TRUE(b->IsChecked());
    EXPECT_EQ(Text(CounterUI::kValueText), L"0");
    // Clicking the ticked one alone keeps it ticked.
    b->SetChecked(false);
    // The handler finds the box unticked and ticks it again. Otherwise neither box would be
    // ticked, as the first one was already cleared.
    EXPECT_TRUE(Notify(CounterUI::kCheckB, UI::CheckChanged));
    EXPECT_TRUE(b->IsChecked());
    EXPECT_FALSE(a->IsChecked());
}

// A split needs an amount above zero and a target that is still empty at Ok. Each other ending
// sends the cancel operation instead and frees the source slot. With a stack of 5, typing 9 is
// held at 4, so one item stays behind.
TEST_F(PadTest, TheSplitPadSplitsOnlyWhatLeavesSomethingBehind) {
    // Static because the bag records keep a pointer to it and the player outlives the test body.
    static const ItemBase potion{};
    enum class Then { Ok, FillTarget, Cancel };
    const struct {
        std::initializer_list<int> keys;
        const wchar_t* shown;
        Then then;
        bool split;
    } cases[] = {
        {{2}, L"2", Then::Ok, true}, {{9}, L"4", Then::Ok, true},  // held at the stack less one
        {{}, L"0", Then::Ok, false}, {{2}, L"2", Then::FillTarget, false}, {{2}, L"2", Then::Cancel, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown << " then " << static_cast<int>(c.then));
        net.sent.clear();
        ItemRecord& source = Slot(0, 3);
        ItemRecord& target = Slot(1, 7);
        source = ItemRecord{};
        source.base = &potion;
        source.count = 5;
        source.state = ITEM_MOVE_WAITING;  // as the drop that opened the pad left it
        target = ItemRecord{};
        split->Open(0, 3, 1, 7);
        EXPECT_TRUE(split->IsShown());
        EXPECT_EQ(Text(ItemCounterUI::kValueText), L"0");
        Keys(ItemCounterUI::kFirstDigit, ItemCounterUI::kValueText, c.keys);
        EXPECT_EQ(Text(ItemCounterUI::kValueText), c.shown);
        // Fills the target while the pad is open, so the pad has to look at the slot again at Ok
        // and not rely on what it saw in Open.
        if (c.then == Then::FillTarget) target.base = &potion;
        // Read before the click, so the check below means exactly one refresh for each ending.
        const int32_t refreshes = ItemBagsUI::GetInstance()->GetRefreshCount();
        EXPECT_TRUE(Notify(c.then == Then::Cancel ? ItemCounterUI::kCancelButton : ItemCounterUI::kOkButton));
        EXPECT_FALSE(split->IsShown());
        EXPECT_EQ(ItemBagsUI::GetInstance()->GetRefreshCount(), refreshes + 1);
        ASSERT_EQ(net.sent.size(), 1u);
        // After a split both slots stay locked, as the request is out and no answer has come. The
        // shown text doubles as the expected count.
        if (c.split) {
            EXPECT_EQ(net.sent[0], BreakItem(2, 0, 3, 1, 7, std::stoi(c.shown)));
            EXPECT_EQ(source.state, ITEM_MOVE_WAITING);
            EXPECT_EQ(target.state, ITEM_MOVE_WAITING);
        } else {
            // Operation 1 names only the source. The target and the count go out as -1, even
            // though the pad was opened with a target.
            EXPECT_EQ(net.sent[0], BreakItem(1, 0, 3, -1, -1, -1));
            EXPECT_EQ(source.state, ITEM_FREE);
            EXPECT_EQ(target.state, ITEM_FREE);
        }
    }
}

// Max takes the stack less one, 30 - 1 = 29, and Back then leaves 29 / 10 = 2.
TEST_F(PadTest, MaxAndBackOnTheSplitPad) {
    static const ItemBase potion{};
    ItemRecord& source = Slot(0, 0);
    source.base = &potion;
    source.count = 30;
    split->Open(0, 0, 0, 1);
    EXPECT_TRUE(Notify(ItemCounterUI::kMaxButton));
    EXPECT_EQ(Text(ItemCounterUI::kValueText), L"29");
    EXPECT_TRUE(Notify(ItemCounterUI::kBackButton));
    EXPECT_EQ(Text(ItemCounterUI::kValueText), L"2");
    // On a stack of one there is nothing to split off: the value is 0, the text stays.
    source.count = 1;
    // Opened again so the pad works with the new count. The cap is now 1 - 1 = 0, so the typed 7
    // is held at 0.
    split->Open(0, 0, 0, 1);
    Keys(ItemCounterUI::kFirstDigit, ItemCounterUI::kValueText, {7});
    EXPECT_EQ(Text(ItemCounterUI::kValueText), L"0");
    EXPECT_TRUE(Notify(ItemCounterUI::kMaxButton));
    EXPECT_EQ(split->GetValue(), 0);
    EXPECT_EQ(Text(ItemCounterUI::kValueText), L"0");
}

}  // namespace
