// The prize dial window on the content tree's layout and the sample item table, over the fake
// engine: what the ring shows, the lit frames following the spin, the buttons through a spin and
// its prize, the adds on the add button, closing (and what the bags then show), and opening
// another box from the window.
#include "windows/items/dial_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "state/engine_handles.h"
#include "ui/gui_button.h"
#include "ui/gui_fake_engine.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/interface_mgr.h"
#include "windows/items/item_bags_ui.h"
#include "windows/notice_feed_fixture.h"
#include "windows/possessions_fixture.h"
#include "windows/window_test_support.h"

namespace {

using possessionstest::kHealPotion;
using possessionstest::kSword;

constexpr int32_t kPrizeBox = 4431;
// The prize key does not fit this box; the test of a refused Again relies on that.
constexpr int32_t kFestivalBox = 4432;
constexpr int32_t kPrizeKey = 4433;
constexpr int32_t kCharm = 4434;

// Adds the GUI, the chat, the notice feed and the bags window to the possessions fixture, because
// the dial shows its refusals in the first two feeds and its locks in the bags.
class DialUITest : public possessionstest::PossessionsTest {
protected:
    void SetUp() override {
        PossessionsTest::SetUp();
        // The fake engine must be in place before the layouts are loaded, and the layouts before
        // the bags and the dial are initialised from them.
        g_pGUIManager = fixture.gui;
        g_pNetClient = &net;
        ASSERT_TRUE(windowstest::LoadBaseLayouts(sbase::GetLocalizationRoot()));
        worldtest::MakeChat();
        worldtest::MakeNoticeFeed();
        ASSERT_TRUE(ItemBagsUI::GetInstance()->Init());
        dial = CDialUI::GetInstance();
        ASSERT_TRUE(dial->Init());
        ASSERT_FALSE(dial->IsInert());
        // Slots 0, 1 and 9 and the return slot are filled, and the others stay empty. The counts
        // 5, 1 and 2 cover both sides of the rule that only two or more are written on the
        // picture.
        prizes[0].itemId = kHealPotion;
        prizes[0].count = 5;
        prizes[1].itemId = kSword;
        prizes[1].count = 1;
        prizes[9].itemId = kHealPotion;
        prizes[9].count = 2;
        prizes[CDialUI::kReturnPrize].itemId = kPrizeBox;
        prizes[CDialUI::kReturnPrize].count = 1;
    }
    void TearDown() override {
        // The windows go first, then the feeds and the interface manager, and the base fixture
        // last, since it owns the player whose bags the dial may still hold.
        CDialUI::DestroyInstance();
        ItemBagsUI::DestroyInstance();
        worldtest::DropChat();
        worldtest::DropNoticeFeed();
        InterfaceMgr::Release();
        g_pNetClient = nullptr;
        g_pGUIManager = nullptr;
        PossessionsTest::TearDown();
    }

    static UI::IGUIElement* Element(int32_t id) { return g_pGUIManager->GetElementById(id, true); }
    // Each slot takes three ids in a row, with the picture at +1 and the lit frame at +2. For slot
    // 9 that is kFirstSlot + 28 and kFirstSlot + 29.
    static UI::IGUIElement* Icon(int32_t slot) { return Element(CDialUI::kFirstSlot + 3 * slot + 1); }
    static UI::IGUIElement* Frame(int32_t slot) { return Element(CDialUI::kFirstSlot + 3 * slot + 2); }
    static bool Usable(int32_t id) { return Element(id)->IsEnable(); }
    // The slots whose lit frame shows.
    static std::vector<int32_t> LitFrames() {
        // Collects every lit slot, the return slot included, so a frame that was not put out shows
        // up as a second entry.
        std::vector<int32_t> lit;
        for (int32_t slot = 0; slot < CDialUI::kPrizes; ++slot)
            if (Frame(slot)->visible) lit.push_back(slot);
        return lit;
    }
    // The notice goes straight to the dial and does not pass through the button, so a disabled
    // button does not stop it. The tests therefore check Usable separately.
    bool Click(int32_t id) {
        UI::GUIEvent event = windowstest::GuiNotice(Element(id), UI::Clicked);
        return dial->OnEvent(&event);
    }
    void Put(int32_t bag, int32_t slot, int32_t itemId, int32_t count = 1) {
        const ItemRecord record = Item(itemId, count);
        main->PutBagItem(bag, slot, &record);
    }
    // Gives up after 1000 steps, so a spin that never stops fails its test instead of hanging it.
    int32_t RunToStop() {
        int32_t steps = 0;
        for (; dial->IsRunning() && steps < 1000; ++steps) dial->UpdatePerStep();
        return steps;
    }
    // Byte 4 of each message is its operation. The order of sending is kept, so a test can compare
    // a whole exchange.
    std::vector<uint8_t> Operations() const {
        std::vector<uint8_t> operations;
        for (const auto& sent : net.sent) operations.push_back(sent[4]);
        return operations;
    }
    static std::wstring Message(const char* key) { return TextTable::Instance()->GetMessage(key); }
    // A box of kind 3 opened from the bags' slot 2 with its key in slot 5, and the ring shown.
    void OpenAndStart(int32_t addItemId = 0) {
        Put(0, 2, kPrizeBox, 3);
        Put(0, 5, kPrizeKey, 3);
        // A failure here returns only from this helper, and the test body goes on.
        ASSERT_EQ(dial->OpenBox(0, 2), CDialUI::BoxOpening::Opened);
        // Flat slot 30 is bag 1, slot 6, as 24 + 6 = 30; the prize lands there later.
        dial->Start(addItemId, prizes, 30);
        // Forgets the open message, so a test's list of operations begins with its own first
        // click.
        net.sent.clear();
    }

    uitest::GUIFixture fixture;
    FakeNetClient net;
    CDialUI* dial = nullptr;
    std::array<ItemData, CDialUI::kPrizes> prizes{};
};

TEST_F(DialUITest, TheRingShowsThePrizesWithCountsOfTwoOrMore) {
    EXPECT_FALSE(dial->IsShown());
    OpenAndStart();
    EXPECT_TRUE(dial->IsShown());
    EXPECT_TRUE(Icon(0)->visible);
    EXPECT_EQ(Icon(0)->GetText(), L"5");
    EXPECT_TRUE(Icon(1)->visible);
    EXPECT_EQ(Icon(1)->GetText(), L"") << "a single prize shows no count";
    EXPECT_FALSE(Icon(2)->visible) << "an empty ring slot shows no picture";
    EXPECT_TRUE(Icon(CDialUI::kReturnPrize)->visible);
    EXPECT_EQ(LitFrames(), std::vector<int32_t>{CDialUI::kReturnPrize}) << "the return slot is lit at rest";
    EXPECT_TRUE(Usable(CDialUI::kSpinButton));
    for (int32_t id : {CDialUI::kStopButton, CDialUI::kAgainButton, CDialUI::kAddButton})
        EXPECT_FALSE(Usable(id)) << id;
}

// Follows one spin through its stages: asked, running, claimed and prize taken, with the buttons
// changing at each.
TEST_F(DialUITest, TheLitFrameFollowsTheSpinAndTheButtonsItsSteps) {
    OpenAndStart();
    EXPECT_FALSE(Click(CDialUI::kSpinButton)) << "the dial lets every notice on";
    // The spin button goes dead on the click itself, before any answer, so a second spin cannot be
    // asked for.
    EXPECT_FALSE(Usable(CDialUI::kSpinButton));
    EXPECT_EQ(Operations(), std::vector<uint8_t>{GOLD_BOX_SPIN});

    // Gives the dial its winning slot, as the server's answer would. Only from here on is there a
    // spin to stop.
    ASSERT_TRUE(dial->PutItem(9, 30));
    EXPECT_TRUE(Usable(CDialUI::kStopButton));
    for (int32_t step = 0; step < 14; ++step) dial->UpdatePerStep();
    EXPECT_EQ(LitFrames(), std::vector<int32_t>{0})
        << "the first move lights slot 0 and puts out the return slot";
    // Twelve more steps are enough for the second move, where the first needed fourteen: the spin
    // is already gathering speed.
    for (int32_t step = 0; step < 12; ++step) dial->UpdatePerStep();
    EXPECT_EQ(LitFrames(), std::vector<int32_t>{1}) << "the slot left goes out";

    RunToStop();
    EXPECT_EQ(LitFrames(), std::vector<int32_t>{9});
    EXPECT_EQ(Operations().back(), GOLD_BOX_CLAIM);

    // The claim went out when the spin stopped, but the prize reaches the bag only with this call.
    dial->TakeBackItem();
    ASSERT_NE(main->GetBagItem(1, 6)->base, nullptr);
    EXPECT_EQ(main->GetBagItem(1, 6)->base->id, kHealPotion) << "the won prize takes the dial's bag slot";
    EXPECT_FALSE(Usable(CDialUI::kStopButton));
    EXPECT_TRUE(Usable(CDialUI::kAgainButton));
    EXPECT_FALSE(Usable(CDialUI::kAddButton)) << "without an add item there is no add";
}

TEST_F(DialUITest, TheStopButtonLightsTheWinningSlotAtOnce) {
    OpenAndStart();
    Click(CDialUI::kSpinButton);
    ASSERT_TRUE(dial->PutItem(12, 30));
    // Forty steps leave the spin well under way. The two checks below make sure that slot 12 is
    // not lit yet, so the click alone must light it.
    for (int32_t step = 0; step < 40; ++step) dial->UpdatePerStep();
    ASSERT_EQ(LitFrames().size(), 1u);
    ASSERT_NE(LitFrames()[0], 12);

    Click(CDialUI::kStopButton);
    EXPECT_FALSE(dial->IsRunning());
    EXPECT_EQ(LitFrames(), std::vector<int32_t>{12});
    EXPECT_FALSE(Usable(CDialUI::kStopButton));
    // Stopping early still claims the prize, just as a spin that runs out does.
    EXPECT_EQ(Operations().back(), GOLD_BOX_CLAIM);
}

TEST_F(DialUITest, TheAddButtonCountsTheAddsDownToZero) {
    // One charm more than there are adds, so the button has to go dead because of the count and
    // not for lack of charms.
    for (int32_t slot = 10; slot < 13; ++slot) Put(1, slot, kCharm);
    OpenAndStart(kCharm);
    const std::wstring design = L"追加";
    // The number is put behind the layout's own caption. It has to be rebuilt from that caption
    // each time, or the texts would pile up as "(2)(1)".
    EXPECT_EQ(Element(CDialUI::kAddButton)->GetText(), design + L"(2)");
    // No spin button is pressed here, so the expected operations below start with the claim.
    ASSERT_TRUE(dial->PutItem(0, 30));
    RunToStop();
    dial->TakeBackItem();
    EXPECT_TRUE(Usable(CDialUI::kAddButton));
    Click(CDialUI::kAddButton);
    EXPECT_EQ(Element(CDialUI::kAddButton)->GetText(), design + L"(1)");
    EXPECT_TRUE(Usable(CDialUI::kAddButton));
    Click(CDialUI::kAddButton);
    EXPECT_EQ(Element(CDialUI::kAddButton)->GetText(), design + L"(0)");
    EXPECT_FALSE(Usable(CDialUI::kAddButton));
    EXPECT_EQ(Operations(), (std::vector<uint8_t>{GOLD_BOX_CLAIM, GOLD_BOX_ADD, GOLD_BOX_ADD}));
}

TEST_F(DialUITest, EveryWayTheDialClosesFreesWhatItHeldAndTheBagsShowIt) {
    // The order matters: the steps below compare with >=, so each ending from SpinAsked on
    // includes the ones before it. ByTheCross comes before SpinAsked because it closes without a
    // spin.
    enum Ending { Unspun, ByTheCross, SpinAsked, Running, PrizeTaken, AfterAnAdd };
    // What closing sends depends on how far the opening got. Unspun, the dial is given back. Once
    // a spin was asked for, no close goes out. A running spin is claimed at once, and after the
    // prize was taken nothing more is due. An add begins a new round, so that one is given back
    // again.
    const struct {
        Ending ending;
        std::vector<uint8_t> sent;
    } cases[] = {
        {Unspun, {GOLD_BOX_CLOSE}},
        {ByTheCross, {GOLD_BOX_CLOSE}},
        {SpinAsked, {GOLD_BOX_SPIN}},
        {Running, {GOLD_BOX_SPIN, GOLD_BOX_CLAIM}},
        {PrizeTaken, {GOLD_BOX_SPIN, GOLD_BOX_CLAIM}},
        {AfterAnAdd, {GOLD_BOX_SPIN, GOLD_BOX_CLAIM, GOLD_BOX_ADD, GOLD_BOX_CLOSE}},
    };
    // The box, the key and the add item, all on the bags' first page.
    constexpr int32_t kCharmSlot = 10;
    // All three lie in bag 0, where the flat slot equals the slot, so the same numbers serve for
    // the bag records and for the lock marks.
    const int32_t held[] = {2, 5, kCharmSlot};
    ItemBagsUI* bags = ItemBagsUI::Find();
    bags->Show(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        Put(0, kCharmSlot, kCharm, 2);
        OpenAndStart(kCharm);
        // Brings the locks onto the screen, and the next check proves that one shows. Without it,
        // a hidden mark at the end would prove nothing.
        bags->Refresh();
        ASSERT_TRUE(bags->GetLockMark(2)->visible);
        if (c.ending >= SpinAsked) Click(CDialUI::kSpinButton);
        if (c.ending >= Running) {
            ASSERT_TRUE(dial->PutItem(4, 30));
        }
        if (c.ending >= PrizeTaken) {
            RunToStop();
            dial->TakeBackItem();
        }
        if (c.ending == AfterAnAdd) Click(CDialUI::kAddButton);
        // The window's own close button is a different element from kCloseButton, and both have to
        // end the opening in the same way.
        if (c.ending == ByTheCross) {
            auto* window = dynamic_cast<UI::IGUIWindow*>(dial->GetFrame());
            UI::GUIEvent cross = windowstest::GuiNotice(window->GetCloseButton(), UI::Clicked);
            dial->OnEvent(&cross);
        } else {
            Click(CDialUI::kCloseButton);
        }
        EXPECT_EQ(Operations(), c.sent);
        EXPECT_FALSE(dial->IsShown());
        EXPECT_FALSE(dial->IsRunning());
        for (int32_t slot : held) {
            EXPECT_EQ(main->GetBagItem(0, slot)->state, ITEM_FREE) << slot;
            // The test does not refresh the bags after closing, so the dial has to have done it.
            EXPECT_FALSE(bags->GetLockMark(slot)->visible) << slot;
        }
        // The dial is left ready for the next opening, with the spin button usable and the return
        // slot lit again.
        EXPECT_TRUE(Usable(CDialUI::kSpinButton));
        EXPECT_TRUE(Frame(CDialUI::kReturnPrize)->visible);
        // The server's answer that ends the opening: the prize of a spin, the cancel of a close.
        if (c.ending == SpinAsked || c.ending == Running)
            dial->TakeBackItem();
        else if (c.sent.back() == GOLD_BOX_CLOSE)
            dial->ReturnItem();
        // Each row fills these slots anew, so nothing of this opening may stay behind in them.
        for (int32_t slot : held) main->GetBagItem(0, slot)->Clear();
    }
}

// Two boxes and two keys, each in a stack of its own: the second box right-clicked in the bags
// while the first one's opening is under way stays shut and the player reads why; once the
// dial is closed nothing stays locked. After a prize the other box opens, and what the first
// opening locked is free again even where the server took nothing.
TEST_F(DialUITest, ASecondBoxStaysShutUntilTheFirstIsDone) {
    // Ordered like the endings above: each step includes the earlier ones, which the >= tests
    // below rely on.
    enum Step { Asked, Shown, SpinAsked, Running, Claimed, AddAsked };
    // The reason changes with the step. "DialRun" applies from the asked spin until the prize has
    // been taken back, and "DialOpen" before the spin and again once an add is asked for.
    const struct {
        Step step;
        const char* refusal;
    } cases[] = {{Asked, "DialOpen"},  {Shown, "DialOpen"},  {SpinAsked, "DialRun"},
                 {Running, "DialRun"}, {Claimed, "DialRun"}, {AddAsked, "DialOpen"}};
    // Flat bag slots: the first box and key, the other box and key, the charm.
    constexpr int32_t kBox = 2, kKey = 5, kOtherBox = 48, kOtherKey = 49, kCharmSlot = 10;
    const struct {
        int32_t flat, itemId;
    } filled[] = {{kBox, kPrizeBox},
                  {kKey, kPrizeKey},
                  {kOtherBox, kPrizeBox},
                  {kOtherKey, kPrizeKey},
                  {kCharmSlot, kCharm}};
    // Turns a flat slot back into bag and slot: 49 / 24 is bag 2 and 49 % 24 is slot 1.
    const auto state = [this](int32_t flat) { return main->GetBagItem(flat / 24, flat % 24)->state; };
    ItemBagsUI* bags = ItemBagsUI::Find();
    const auto putAll = [&] {
        for (const auto& f : filled) Put(f.flat / 24, f.flat % 24, f.itemId);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        putAll();
        // Opens through the bags window as a player would, not through OpenBox, so the refusal
        // further down takes the same way.
        ASSERT_TRUE(bags->RightClickSlot(kBox));
        if (c.step >= Shown) dial->Start(kCharm, prizes, 40);
        if (c.step >= SpinAsked) Click(CDialUI::kSpinButton);
        if (c.step >= Running) {
            ASSERT_TRUE(dial->PutItem(4, 40));
        }
        // Stopping sends the claim, but the prize is not taken back yet, so the dial still counts
        // as running.
        if (c.step >= Claimed) Click(CDialUI::kStopButton);
        if (c.step == AddAsked) {
            dial->TakeBackItem();
            Click(CDialUI::kAddButton);
        }
        // Everything up to here belongs to the first opening; what follows must come from the
        // second click alone.
        net.sent.clear();
        // The right click is answered with true although the box stays shut, so the result does
        // not tell whether it opened.
        ASSERT_TRUE(bags->RightClickSlot(kOtherBox));
        EXPECT_TRUE(net.sent.empty()) << "no second opening goes out";
        ASSERT_FALSE(worldtest::NoticeLines().empty());
        EXPECT_EQ(worldtest::NoticeLines().back(), Message(c.refusal));
        EXPECT_EQ(state(kOtherBox), ITEM_FREE);
        EXPECT_EQ(state(kOtherKey), ITEM_FREE);
        // AddAsked is left out because the first prize has already been taken back at that step.
        if (c.step != AddAsked) {
            EXPECT_EQ(state(kKey), ITEM_ON_DIAL) << "the first key stays the dial's";
        }
        Click(CDialUI::kCloseButton);
        // All five slots are free as soon as the dial closes, before the server's answer is fed in
        // below.
        for (const auto& f : filled) EXPECT_EQ(state(f.flat), ITEM_FREE) << f.flat;
        // The server's answer that ends the opening: the prize of a spin, the cancel of a close.
        if (c.step == SpinAsked || c.step == Running || c.step == Claimed)
            dial->TakeBackItem();
        else
            dial->ReturnItem();
        for (const auto& f : filled) main->GetBagItem(f.flat / 24, f.flat % 24)->Clear();
    }

    // The second half shows the allowed case: once the prize has been taken back, the other box
    // opens with its own key. The first box and key are left in the bags on purpose, as if the
    // server had not consumed them.
    putAll();
    ASSERT_TRUE(bags->RightClickSlot(kBox));
    dial->Start(0, prizes, 40);
    Click(CDialUI::kSpinButton);
    ASSERT_TRUE(dial->PutItem(4, 40));
    RunToStop();
    dial->TakeBackItem();
    net.sent.clear();
    ASSERT_TRUE(bags->RightClickSlot(kOtherBox));
    EXPECT_EQ(Operations(), std::vector<uint8_t>{GOLD_BOX_OPEN});
    EXPECT_EQ(state(kOtherBox), ITEM_ON_DIAL);
    EXPECT_EQ(state(kBox), ITEM_FREE) << "the box of the prize is no longer the dial's";
    Click(CDialUI::kCloseButton);
    for (const auto& f : filled) EXPECT_EQ(state(f.flat), ITEM_FREE) << f.flat;
}

// The player closes the dial and opens the next box of the same stacks before the server has
// answered the close: the cancel that answers it, and the first ring when the close overtook it,
// are the first opening's and fill its ring's slot; the second opening keeps its box and key and
// shows its ring. A spin goes on after the dial closes: the next box waits for its prize.
TEST_F(DialUITest, AClosedOpeningsLateAnswersLeaveTheNextOpeningItsLocks) {
    // Flat bag slots: a stack of boxes and one of keys, which both openings take from, and the
    // two rings.
    constexpr int32_t kBox = 2, kKey = 5, kFirstRing = 40, kSecondRing = 41;
    const auto at = [this](int32_t flat) { return main->GetBagItem(flat / 24, flat % 24); };
    // An empty slot reads as -1, so a missing item fails the comparison instead of crashing the
    // test.
    const auto idAt = [&](int32_t flat) { return at(flat)->base != nullptr ? at(flat)->base->id : -1; };
    // The two rounds differ only in whether the first ring arrives before the dial is closed or
    // after the second opening has gone out.
    for (const bool closedOnItsRing : {true, false}) {
        SCOPED_TRACE(closedOnItsRing ? "closed on its ring" : "closed before its ring");
        Put(0, kBox, kPrizeBox, 2);
        Put(0, kKey, kPrizeKey, 2);
        net.sent.clear();
        ASSERT_EQ(dial->OpenBox(0, kBox), CDialUI::BoxOpening::Opened);
        if (closedOnItsRing) dial->Start(0, prizes, kFirstRing);
        dial->Close();
        // Takes the same box and key slots again while the first opening's cancel is still owed.
        // From here on both openings have a claim to the same two slots.
        ASSERT_EQ(dial->OpenBox(0, kBox), CDialUI::BoxOpening::Opened);
        EXPECT_EQ(Operations(), (std::vector<uint8_t>{GOLD_BOX_OPEN, GOLD_BOX_CLOSE, GOLD_BOX_OPEN}));
        if (!closedOnItsRing) {
            dial->Start(0, prizes, kFirstRing);
            EXPECT_FALSE(dial->IsShown()) << "the ring of the opening closed";
            EXPECT_EQ(idAt(kFirstRing), CDialUI::kDialItemId);
        }
        // The answer goes to the older opening. If it were taken for the newer one, it would free
        // the box and key that the second opening has locked.
        dial->ReturnItem();
        EXPECT_EQ(idAt(kFirstRing), kPrizeBox) << "the first box back in its ring's slot";
        EXPECT_EQ(at(kBox)->state, ITEM_ON_DIAL) << "the second opening's box";
        EXPECT_EQ(at(kKey)->state, ITEM_ON_DIAL) << "the second opening's key";
        EXPECT_EQ(dial->GetBoxSlot(), kBox);
        EXPECT_EQ(dial->GetKeySlot(), kKey);

        // This ring belongs to the second opening, so the window does appear.
        dial->Start(0, prizes, kSecondRing);
        EXPECT_TRUE(dial->IsShown());
        net.sent.clear();
        Click(CDialUI::kSpinButton);
        ASSERT_EQ(Operations(), std::vector<uint8_t>{GOLD_BOX_SPIN});
        EXPECT_EQ(net.sent[0][12], kBox) << "the spin names the second box";
        Click(CDialUI::kCloseButton);
        // Here the spin is answered with a cancel and not with a prize, so the box comes back in
        // the second ring's slot.
        dial->ReturnItem();
        EXPECT_EQ(idAt(kSecondRing), kPrizeBox);
        for (int32_t flat : {kBox, kKey, kFirstRing, kSecondRing}) {
            EXPECT_EQ(at(flat)->state, ITEM_FREE) << flat;
            // Both rounds use the same four slots, so they are emptied in between.
            at(flat)->Clear();
        }
    }

    Put(0, kBox, kPrizeBox, 2);
    Put(0, kKey, kPrizeKey, 2);
    ASSERT_EQ(dial->OpenBox(0, kBox), CDialUI::BoxOpening::Opened);
    dial->Start(0, prizes, kFirstRing);
    Click(CDialUI::kSpinButton);
    ASSERT_TRUE(dial->PutItem(9, kFirstRing));
    // The winning slot is already known, so closing only hides the spin; the opening stays
    // unfinished until its prize arrives.
    Click(CDialUI::kCloseButton);
    net.sent.clear();
    // This refusal differs from NoKey and BagsFull: box, key and room are all there, but the
    // earlier spin still waits for its prize.
    EXPECT_EQ(dial->OpenBox(0, kBox), CDialUI::BoxOpening::Running);
    EXPECT_TRUE(net.sent.empty());
    dial->TakeBackItem();
    EXPECT_EQ(idAt(kFirstRing), kHealPotion) << "the prize lands in its ring's slot";
    // Taking the prize back ends the earlier opening, and the same stacks can be used at once.
    EXPECT_EQ(dial->OpenBox(0, kBox), CDialUI::BoxOpening::Opened);
}

TEST_F(DialUITest, AgainOpensTheLastBoxOfTheItemWithAKeyOrSaysWhyNot) {
    OpenAndStart();
    // A second stack of the same box in a later bag, so that Again has two stacks to choose from.
    Put(2, 7, kPrizeBox);
    ASSERT_TRUE(dial->PutItem(3, 30));
    RunToStop();
    // The server took the opened box and its key.
    main->GetBagItem(0, 5)->Clear();
    // One of the three boxes in slot 2 is used up and two remain. The first stack is therefore
    // still a candidate, and the check below shows that the later one is taken.
    ASSERT_TRUE(dial->ConsumeBagItem(0, 2, 1));
    dial->TakeBackItem();
    net.sent.clear();

    // Boxes are left but the only key stack is gone, so Again sends nothing and gives its reason
    // in the chat.
    EXPECT_FALSE(dial->SendRun());
    EXPECT_TRUE(net.sent.empty());
    EXPECT_EQ(worldtest::SystemLines().back(), Message("DialLose"));

    // A key in bag 3, slot 0, flat slot 72, shows that the search for a key covers the bags beyond
    // those of the boxes.
    Put(3, 0, kPrizeKey);
    Click(CDialUI::kAgainButton);
    ASSERT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(net.sent[0][4], GOLD_BOX_OPEN);
    // 2 * 24 + 7 = 55. The message carries this number, and the dial remembers the same one as its
    // box slot.
    EXPECT_EQ(net.sent[0][12], 2 * 24 + 7) << "the last stack of the box's item";
    EXPECT_EQ(dial->GetBoxSlot(), 2 * 24 + 7);
    EXPECT_EQ(dial->GetKeySlot(), 3 * 24);
    EXPECT_EQ(main->GetBagItem(2, 7)->state, ITEM_ON_DIAL);
    EXPECT_EQ(main->GetBagItem(3, 0)->state, ITEM_ON_DIAL);
}

TEST_F(DialUITest, AgainRefusesFullBagsAndAFestivalBoxWithoutKey) {
    Put(0, 0, kFestivalBox, 2);
    Put(0, 1, kPrizeKey);
    // Sets the box to repeat directly, so the refusal can be tested without playing a whole spin
    // first.
    dial->RecordBox(kFestivalBox, 5, 0, CDialUI::kNoSlot);
    EXPECT_FALSE(dial->SendRun());
    EXPECT_EQ(worldtest::SystemLines().back(), Message("ActivityDialLose"));

    // Fills the bags before placing the box and its key over two of the slots, so both are present
    // and only room for the prize is lacking.
    FillBags(*main);
    Put(0, 0, kPrizeBox);
    Put(0, 1, kPrizeKey);
    dial->RecordBox(kPrizeBox, 3, 0, CDialUI::kNoSlot);
    EXPECT_FALSE(dial->SendRun());
    EXPECT_EQ(worldtest::SystemLines().back(), Message("DialFull"));
    EXPECT_TRUE(net.sent.empty());
    // The key was there to be found, but the refusal must leave it unlocked.
    EXPECT_EQ(main->GetBagItem(0, 1)->state, ITEM_FREE);
}

}  // namespace
