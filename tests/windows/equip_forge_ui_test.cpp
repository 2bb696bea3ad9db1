// The forge window on the content tree's layout and the sample item and forge tables, over the
// fake engine: what goes where on each page, the requests that mirror it, the gem fill, the rate
// and the cost, the forge request and the page switch.
#include "windows/items/equip_forge_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/item_base.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "state/engine_handles.h"
#include "ui/gui_button.h"
#include "ui/gui_fake_engine.h"
#include "ui/gui_tab.h"
#include "ui/gui_tab_bar.h"
#include "ui/gui_window.h"
#include "ui/interface_mgr.h"
#include "windows/items/storage_ui.h"
#include "windows/possessions_fixture.h"
#include "windows/services/hand_ui.h"
#include "windows/services/suspend_win.h"
#include "windows/status/hot_key.h"
#include "windows/window_test_support.h"

namespace {

using possessionstest::kHealPotion;
using possessionstest::kIronOre;
using possessionstest::kSilverOre;
using possessionstest::kSword;
constexpr int32_t kForgeSpark = 5004;  // the extra material
constexpr int32_t kGuardCharm = 5005;  // the protection charm

using Bytes = std::vector<unsigned char>;

// Reads four bytes, lowest first: E9 03 00 00 gives 1001. The top byte is made unsigned before the
// shift, since a value from 0x80 up would otherwise run into the sign bit of int. The offset is
// not checked, so the message must have at least offset + 4 bytes.
int32_t I32At(const Bytes& bytes, size_t offset) {
    return static_cast<int32_t>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                                static_cast<uint32_t>(bytes[offset + 3]) << 24);
}
// The type stands in bytes 2 and 3, after the two bytes of length; 6D 27 reads as 0x276D.
uint16_t TypeOf(const Bytes& bytes) { return static_cast<uint16_t>(bytes[2] | bytes[3] << 8); }

// Plays a user's actions against the real window: an item is taken on the cursor, a click notice
// goes to the window, and the outcome is read from the forge's slots, the notices, the element
// texts and the messages kept by the fake net client.
class EquipForgeUITest : public possessionstest::PossessionsTest {
protected:
    void SetUp() override {
        PossessionsTest::SetUp();
        // The GUI manager and the net client are set before the layouts and windows are brought
        // up, because those reach them through these globals.
        g_pGUIManager = fixture.gui;
        g_pNetClient = &net;
        ASSERT_TRUE(windowstest::LoadBaseLayouts(sbase::GetLocalizationRoot()));
        ASSERT_TRUE(CSuspendWin::GetInstance()->Init());
        hand = HandUI::GetInstance();
        ASSERT_TRUE(hand->Init());
        window = EquipForgeUI::GetInstance();
        ASSERT_TRUE(window->Init());
        // The words around the numbers, as the layout's fonts would hold them; the fake engine
        // has no fonts, so the layout's texts stay empty.
        Named("ProText")->SetText(L"成功率：");
        Named("ProText2")->SetText(L"%");
        Named("GoldText")->SetText(L"费用：");
        Named("GoldNText")->SetText(L" 金币");
        window->Show(true);
        // Drops whatever the opening sent, so each test starts with an empty message list.
        net.sent.clear();
    }
    // The windows go first, while the GUI manager and the net client are still set; the player and
    // tables of the base fixture go last. StorageUI is taken down here too, since some tests open
    // it.
    void TearDown() override {
        EquipForgeUI::DestroyInstance();
        HandUI::DestroyInstance();
        CSuspendWin::DestroyInstance();
        StorageUI::DestroyInstance();
        InterfaceMgr::Release();
        g_pNetClient = nullptr;
        g_pGUIManager = nullptr;
        PossessionsTest::TearDown();
    }

    UI::IGUIElement* Named(const char* name) { return fixture.gui->GetElementByName(name, true); }
    UI::GUITabBar* Tabs() { return dynamic_cast<UI::GUITabBar*>(Named("Bags")); }
    // Slots are looked up below their own tab, because the pages use the same names: Item0 exists
    // on each page the tests drop on.
    UI::IGUIElement* Slot(int32_t page, int32_t item) {
        return Tabs()->GetTab(page)->GetChildByName("Item" + std::to_string(item), true);
    }
    // Hands the notice straight to the window and returns whether it was taken, without a pass
    // through the GUI manager's own input handling.
    bool Send(UI::GUIEventKind kind, UI::IGUIElement* caller) {
        UI::GUIEvent event = windowstest::GuiNotice(caller, kind);
        return window->OnEvent(&event);
    }
    // A page switch can send a cancel, so the list is cleared after it. A test about the switch
    // itself must call SetActiveTab directly.
    void Page(int32_t page) {
        Tabs()->SetActiveTab(page);
        net.sent.clear();
    }
    // Overwrites whatever the bag slot held and returns the record in the bag, which is the one
    // the forge slots are compared with.
    ItemRecord* Bagged(int32_t slot, int32_t id, int32_t count = 1, int32_t level = 1) {
        const ItemRecord record = Item(id, count, level);
        main->PutBagItem(0, slot, &record);
        return main->GetBagItem(0, slot);
    }
    // The bag item taken on the cursor and let go on a slot element.
    void Drop(int32_t bagSlot, int32_t page, int32_t item) {
        // The pick has to come first: the click on the slot places what the cursor holds. The page
        // given should be the active one.
        hand->PickItem(bagSlot, HandUI::BagItem, main->GetBagItem(0, bagSlot), 0);
        Send(UI::Clicked, Slot(page, item));
    }
    // Returns copies in the order they were sent, so a result stays valid after the list is
    // cleared.
    std::vector<Bytes> Sent(uint16_t type) const {
        std::vector<Bytes> found;
        for (const auto& message : net.sent)
            if (TypeOf(message) == type) found.push_back(message);
        return found;
    }
    std::wstring Text(const char* name) { return Named(name)->text; }

    // The fixture and the net client are members, so they outlive TearDown, which resets the
    // globals that point at them.
    uitest::GUIFixture fixture;
    FakeNetClient net;
    HandUI* hand = nullptr;
    EquipForgeUI* window = nullptr;
};

TEST_F(EquipForgeUITest, PutsGoByPageMaterialTypeAndSlot) {
    struct Case {
        const char* name;
        int32_t page, id, item;
        int32_t forgeSlot;   // -1: nothing goes in
        const char* notice;  // null: none
    };
    // The page decides which kinds of item are welcome, then the material type decides the slot. A
    // refusal normally brings a notice, but a stone dropped beside its slot is ignored silently,
    // so that row has neither a slot nor a notice.
    const Case cases[] = {
        {"equipment on the first slot", 0, kSword, 0, 0, nullptr},
        {"equipment as a material", 0, kSword, 1, -1, "EquipInfo1"},
        {"no forge record, equipment page", 0, kHealPotion, 0, -1, "EquipInfo2"},
        {"no forge record, append page", 2, kHealPotion, 0, -1, "EquipInfo3"},
        {"equipment on any slot of the append page", 2, kSword, 3, 3, nullptr},
        {"a stone on its slot", 0, kIronOre, 1, 1, nullptr},
        {"a stone beside its slot", 0, kIronOre, 2, -1, nullptr},
        {"an extra material on an extra slot", 0, kForgeSpark, 4, 4, nullptr},
        {"an extra material on the stone's slot", 0, kForgeSpark, 1, -1, "EquipInfo2"},
        {"the charm on its slot", 0, kGuardCharm, 2, 2, nullptr},
        {"the charm elsewhere", 0, kGuardCharm, 3, -1, "EquipInfo2"},
        {"a stone as a gem", 1, kIronOre, 4, 4, nullptr},
        {"an extra material as a gem", 1, kForgeSpark, 0, -1, "EquipInfo2"},
        {"equipment as a gem", 1, kSword, 0, -1, "EquipInfo2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page(c.page);
        // Notices pile up over the rows, so each row compares with the list as it was before its
        // own drop.
        const auto before = Notices();
        ItemRecord* item = Bagged(3, c.id, 3);
        Drop(3, c.page, c.item);
        const auto puts = Sent(MSG_EQUPFORGE_PUTITEM);
        if (c.forgeSlot < 0) {
            EXPECT_TRUE(puts.empty());
            EXPECT_EQ(item->state, ITEM_FREE);
        } else {
            EXPECT_EQ(main->equipForge.slots[c.forgeSlot], item);
            EXPECT_EQ(item->state, ITEM_IN_FORGE);
            ASSERT_EQ(puts.size(), 1u);
            // Offset 12 holds the forge slot and offset 16 the kind, which equals the page number.
            EXPECT_EQ(I32At(puts[0], 12), c.forgeSlot);
            EXPECT_EQ(I32At(puts[0], 16), c.page);
            EXPECT_FALSE(hand->IsHolding());
        }
        const auto notices = Notices();
        if (c.notice) {
            ASSERT_NE(notices, before);
            EXPECT_EQ(notices.back(), TextTable::Instance()->GetMessage(c.notice));
        } else {
            EXPECT_EQ(notices, before);
        }
        // Both are emptied so that no row begins with an item on the cursor or in the forge,
        // whether its drop was taken or refused.
        hand->Clear();
        window->Reset();
    }
}

TEST_F(EquipForgeUITest, APutTellsTheServerTheWholeItemAndCountedUnitsFollow) {
    // Bag slot 7, level 3 and the bind flag are chosen to differ from neighbouring fields, so a
    // swapped field would show in the bytes.
    ItemRecord* sword = Bagged(7, kSword, 1, 3);
    sword->bind = 1;
    Drop(7, 0, 0);
    ItemRecord* sparks = Bagged(8, kForgeSpark, 4);
    Drop(8, 0, 5);
    const auto puts = Sent(MSG_EQUPFORGE_PUTITEM);
    // The sword sends one message and the sparks two: the whole item first, then the count form
    // for the one unit marked by the drop.
    ASSERT_EQ(puts.size(), 3u);
    // Fields are four bytes each from offset 4: slot at 8, id at 20, level at 24, append level at
    // 28, count at 32 and bind at 36. The five appends fill offsets 40 to 59, each -1 when there
    // is none.
    const Bytes swordPut = {60,   0,    0x6D, 0x27, 0,    0,    0,    0,    7,    0,    0,
                            0,    0,    0,    0,    0,    0,    0,    0,    0,  // bag, slot, forge slot, kind
                            0xE9, 3,    0,    0,    3,    0,    0,    0,    1,    0,    0,
                            0,    1,    0,    0,    0,    1,    0,    0,    0,  // id, levels, count, bind
                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(puts[0], swordPut);
    EXPECT_EQ(I32At(puts[1], 12), 5);
    EXPECT_EQ(I32At(puts[1], 20), kForgeSpark);
    EXPECT_EQ(I32At(puts[1], 32), 4);
    // The count form: only bag, slot, 88 and the kind.
    Bytes countForm(60, 0);
    // Length and type are those of a full put, so what tells the two apart is the 88 where the
    // forge slot would stand, with the id and all later fields left at zero.
    countForm[0] = 60;
    countForm[2] = 0x6D;
    countForm[3] = 0x27;
    countForm[8] = 8;
    countForm[12] = 88;
    EXPECT_EQ(puts[2], countForm);
    // The stack has four sparks, but one drop marks one unit, and the slot shows the marks and not
    // the stack size.
    EXPECT_EQ(sparks->forgeMarks, 1);
    EXPECT_EQ(Slot(0, 5)->text, L"1");
}

TEST_F(EquipForgeUITest, TheGemPageTakesOneMaterialAndFillsOnlyFromAStackStillThere) {
    Page(1);
    Bagged(0, kIronOre, 2);
    Bagged(1, kSilverOre, 9);
    // Each drop uses one gem of the stack, so the third finds none left. It is refused without a
    // message and without a notice, which is why the next drop's notice must be the only one.
    Drop(0, 1, 0);
    Drop(0, 1, 1);
    Drop(0, 1, 2);
    EXPECT_EQ(Sent(MSG_EQUPFORGE_PUTITEM).size(), 2u) << "a stack of 2 goes into two slots at most";
    Drop(1, 1, 3);
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0], TextTable::Instance()->GetMessage("EquipInfo3"));

    struct Case {
        const char* name;
        int32_t count;
        bool replaced;
        size_t puts;
    };
    // Six slots need six gems, so 6 is the smallest stack that fills them and 5 fills nothing, not
    // even partly. In the last row the drop sees 9 gems, but the fill has to go by the 5 that are
    // there when the button is clicked.
    const Case cases[] = {
        {"a stack of 6 fills all six", 6, false, 6},
        {"a stack of 5 fills nothing", 5, false, 0},
        {"a stack that went down to 5 fills nothing", 9, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->Reset();
        ItemRecord* stack = Bagged(4, kIronOre, c.count);
        // The first gem goes in by hand, which makes the window remember bag slot 4 as the source
        // for the fill.
        Drop(4, 1, 0);
        // The remembered place now holds another record: a smaller stack.
        if (c.replaced) stack = Bagged(4, kIronOre, 5);
        // The drop sent a put of its own; without this the full stack would seem to send seven.
        net.sent.clear();
        Send(UI::Clicked, Named("FillGems"));
        const auto puts = Sent(MSG_EQUPFORGE_PUTITEM);
        // Stops the row on a wrong number, because the loop below uses each index as a forge slot
        // as well.
        ASSERT_EQ(puts.size(), c.puts);
        for (size_t k = 0; k < puts.size(); ++k) {
            EXPECT_EQ(I32At(puts[k], 8), 4);
            // The fill starts again at slot 0, though the drop already put a gem there, and goes
            // up to slot 5 with the same record.
            EXPECT_EQ(I32At(puts[k], 12), static_cast<int32_t>(k));
            EXPECT_EQ(main->equipForge.slots[k], stack);
        }
        net.sent.clear();
        // A second click does nothing in any row, so a fill always needs a fresh drop before it.
        Send(UI::Clicked, Named("FillGems"));
        EXPECT_TRUE(Sent(MSG_EQUPFORGE_PUTITEM).empty()) << "the stack is forgotten after a fill";
    }
}

TEST_F(EquipForgeUITest, TheRateAndCostShowOnlyForAForgeThatCanSucceed) {
    struct Case {
        const char* name;
        int32_t level, stone;
        const wchar_t* rate;  // null: "ProbabilityError"
        const wchar_t* cost;
    };
    // Level 7 is the last that a level stone can raise, so the row for level 8 has no rate to show
    // and keeps the button disabled.
    const Case cases[] = {
        // Probability 60 and the stone's 5, the first money value; level 7's rate 42 and the
        // stone's 10, level 7's money.
        {"an upgrade", 1, kIronOre, L"成功率：65%", L"费用：100 金币"},
        {"a level stone on level 7", 7, kSilverOre, L"成功率：52%", L"费用：800 金币"},
        {"a level stone on level 8", 8, kSilverOre, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->Reset();
        Bagged(0, kSword, 1, c.level);
        Bagged(1, c.stone, 1);
        // The equipment goes in before the stone; the rate and cost are read once both are there.
        Drop(0, 0, 0);
        Drop(1, 0, 1);
        UI::IGUIElement* forge = Named("Forge");
        if (c.rate) {
            // The text is put together from the words set in SetUp with the number between them:
            // 60 + 5 gives 65 for the upgrade.
            EXPECT_EQ(Text("ProVText"), c.rate);
            EXPECT_EQ(Text("GoldVText"), c.cost);
            EXPECT_TRUE(Named("GoldVText")->visible);
            EXPECT_TRUE(forge->enabled);
        } else {
            // The rate's place shows the error text instead of a number, and it stays visible so
            // the player can read it.
            EXPECT_EQ(Text("ProVText"), TextTable::Instance()->GetMessage("ProbabilityError"));
            EXPECT_FALSE(forge->enabled);
        }
        EXPECT_TRUE(Named("ProVText")->visible);
    }
}

TEST_F(EquipForgeUITest, TheForgeRequestWaitsForItsAnswerAndRefusalsAreNoticed) {
    struct Case {
        const char* name;
        int32_t money;
        bool storageOpen;
        bool bagsFull;
        const char* notice;  // null: the request goes out
    };
    // Each refused row has a single obstacle, as the upgrade costs exactly 100. The row that
    // succeeds has to stay last: it leaves the window waiting, and the checks after the loop build
    // on that.
    const Case cases[] = {
        {"money short", 99, false, false, "MoneyNotEnough"},
        {"the storage open", 100, true, false, "EquipInfo3"},
        {"no free bag slot", 100, false, true, "EquipInfo4"},
        {"ready", 100, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = Notices();
        window->Reset();
        main->money = c.money;
        // Called with false as well, which closes the storage again after the row that opened it.
        StorageUI::GetInstance()->Show(c.storageOpen);
        // The bags are filled before the sword and the stone go in. These two then replace records
        // in slots 0 and 1, so no slot becomes free.
        if (c.bagsFull) FillBags(*main);
        Bagged(0, kSword);
        Bagged(1, kIronOre);
        Drop(0, 0, 0);
        Drop(1, 0, 1);
        net.sent.clear();
        Send(UI::Clicked, Named("Forge"));
        const auto forges = Sent(MSG_EQUPFORGE);
        if (c.notice) {
            EXPECT_TRUE(forges.empty());
            ASSERT_NE(Notices(), before);
            EXPECT_EQ(Notices().back(), TextTable::Instance()->GetMessage(c.notice));
            EXPECT_FALSE(window->IsWaiting());
        } else {
            ASSERT_EQ(forges.size(), 1u);
            EXPECT_EQ(forges[0].size(), 40u);
            EXPECT_EQ(I32At(forges[0], 8), 0);
            // The rate is stored in the forge when the request goes out: 60 + 5 for this sword and
            // stone.
            EXPECT_EQ(main->equipForge.successRate, 65);
            EXPECT_TRUE(window->IsWaiting());
            // The rate text is blanked while the answer is awaited.
            EXPECT_EQ(Text("ProVText"), L"");
        }
        // The filled bags are emptied again, or the next row would be refused for the same reason.
        if (c.bagsFull)
            for (int32_t bag = 0; bag < CPlayer::kBagCount; ++bag)
                for (int32_t slot = 0; slot < Bag::kSlots; ++slot) main->GetBagItem(bag, slot)->Clear();
    }
    // While the answer waits, neither the key nor a close changes anything.
    net.sent.clear();
    HotKey::RunAction("EquipForge");
    window->Show(false);
    EXPECT_TRUE(window->IsShown());
    EXPECT_TRUE(net.sent.empty());
    // Once the wait is over the same key closes the window, and closing tells the server with
    // exactly one cancel.
    window->SetWaiting(false);
    HotKey::RunAction("EquipForge");
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(Sent(MSG_EQUPFORGE_CANCEL).size(), 1u);
}

TEST_F(EquipForgeUITest, SwitchingPagesEmptiesTheForgeOnBothSides) {
    ItemRecord* sword = Bagged(0, kSword);
    Drop(0, 0, 0);
    ASSERT_EQ(sword->state, ITEM_IN_FORGE);
    net.sent.clear();
    // Page() would clear the sent messages, and the cancel caused by the switch is what is being
    // tested.
    Tabs()->SetActiveTab(1);
    // A bare header: length 4 and type 0x2771, with no fields after it.
    const Bytes cancel = {4, 0, 0x71, 0x27};
    ASSERT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(net.sent[0], cancel);
    EXPECT_EQ(sword->state, ITEM_FREE);
    EXPECT_EQ(main->equipForge.slots[0], nullptr);
    // The icon is gone from the page just left, so nothing stale shows on return.
    EXPECT_EQ(Slot(0, 0)->texture, nullptr);
    EXPECT_EQ(window->GetKind(), 1);
    // Each page has its own buttons and help texts, so the switch must hide those of page 0 as
    // well as show those of page 1.
    EXPECT_FALSE(Named("Forge")->visible);
    EXPECT_TRUE(Named("Combine")->visible);
    EXPECT_TRUE(Named("FillGems")->visible);
    EXPECT_FALSE(Named("ReadmeText1")->visible);
    EXPECT_TRUE(Named("ReadmeText7")->visible);
    EXPECT_FALSE(Named("ReadmeText13")->visible);
}

TEST_F(EquipForgeUITest, AWindowThatExcludesTheForgeClosesItOnTheNextHover) {
    Bagged(0, kSword);
    Drop(0, 0, 0);
    EXPECT_TRUE(Send(UI::Hovered, Slot(0, 1))) << "an empty slot explains itself";
    // Opening the storage does not close the forge by itself; the window notices the conflict when
    // it handles its next hover, and then also empties its slots.
    StorageUI::GetInstance()->Show(true);
    Send(UI::Hovered, Slot(0, 1));
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(main->equipForge.slots[0], nullptr);
}

// The frame's close button empties the forge and closes the window.
TEST_F(EquipForgeUITest, TheFramesCloseButtonEmptiesAndClosesTheForge) {
    Bagged(0, kSword);
    Drop(0, 0, 0);
    auto* frame = dynamic_cast<UI::GUIWindow*>(window->GetFrame());
    // Checked before use, since the cast gives null if the frame is not a GUIWindow, and the click
    // needs an actual button as its caller.
    ASSERT_TRUE(frame != nullptr && frame->GetCloseButton() != nullptr);
    EXPECT_TRUE(Send(UI::Clicked, frame->GetCloseButton()));
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(main->equipForge.slots[0], nullptr);
}

}  // namespace
