// The cursor item on the content tree's "HandWin" and confirmation box, over the fake engine:
// the picture following the mouse, what letting go means by the thing's source, and the box that
// asks before a bag item let go on the ground is destroyed.
#include "windows/services/hand_ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/item_base.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_button.h"
#include "ui/gui_fake_engine.h"
#include "ui/gui_message_box.h"
#include "ui/gui_text.h"
#include "ui/gui_texture.h"
#include "ui/interface_mgr.h"
#include "windows/services/message_box_ui.h"
#include "windows/skills/auto_fight_ui.h"
#include "windows/skills/new_god_skill_ui.h"
#include "windows/skills/new_skill_ui.h"
#include "windows/window_test_support.h"
#include "world/bag.h"
#include "world/player.h"

namespace {

// With two bags, bag 1 is the last one, so cutting the count to one takes the item's bag away.
constexpr int32_t kBag = 1;
constexpr int32_t kSlot = 5;

// The globals point at this fixture's own members, and the base layouts are loaded before the box
// and the hand are initialised. Each test then starts with the sword in its slot and nothing on
// the cursor.
class HandUITest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string root = windowstest::UseContentLocalization();
        g_pGUIManager = fixture.gui;
        g_pNetClient = &net;
        MainPlayer = &player;
        ASSERT_TRUE(windowstest::LoadBaseLayouts(root));
        box = MessageBoxUI::GetInstance();
        ASSERT_TRUE(box->Init());
        hand = HandUI::GetInstance();
        ASSERT_TRUE(hand->Init());
        sword.id = 1001;
        // These two numbers are the corner of the sword's cell on the icon sheet and come back as
        // the picture's texture rectangle.
        sword.icon[0] = 36.0f;
        sword.icon[1] = 144.0f;
        // The bags must exist before item() is used, since it indexes straight into them.
        player.SetBagCount(2);
        item().base = &sword;
    }
    // The windows go before the interface manager, and the globals are cleared before the members
    // they point at are destroyed. The skill and fighting windows are included because the drop
    // test creates them on demand.
    void TearDown() override {
        HandUI::DestroyInstance();
        MessageBoxUI::DestroyInstance();
        NewSkillUI::DestroyInstance();
        NewGodSkillUI::DestroyInstance();
        AutoFightUI::DestroyInstance();
        InterfaceMgr::Release();
        MainPlayer = nullptr;
        g_pNetClient = nullptr;
        g_pGUIManager = nullptr;
    }
    // The slot is looked up on each call instead of being kept as a reference, because tests
    // change the number of bags.
    ItemRecord& item() { return player.bags[kBag].slots[kSlot]; }
    // Returns the hand's own answer: true means the click was taken and goes no further.
    bool Mouse(int32_t kind, int32_t x = 300, int32_t y = 200) {
        UI::GUIEvent event;
        event.type = UI::GUIEventMouse;
        event.mouseKind = kind;
        event.mouseX = x;
        event.mouseY = y;
        return hand->OnEvent(&event);
    }
    // The player's press on the box's OK or Cancel, as the box element reports it before it
    // hides itself.
    bool Press(bool ok) {
        UI::GUIEvent event;
        event.caller = box->GetBox();
        event.guiKind = ok ? UI::MessageBoxOK : UI::MessageBoxCancel;
        const bool answer = box->OnEvent(&event);
        // The box is hidden only after the handler has answered, so the handler still finds it
        // open with its code and values.
        box->Show(false);
        return answer;
    }
    // A bag item let go on the ground: the box asks.
    void AskToDestroy() {
        // The ASSERTs here leave only this helper, so a test that calls it goes on after a
        // failure.
        hand->PickItem(kSlot, HandUI::BagItem, &item(), kBag);
        ASSERT_TRUE(Mouse(UI::MouseLeftDown));
        ASSERT_TRUE(box->IsShown());
        ASSERT_EQ(box->code, MSGBOX_DESTROY_ITEM);
    }
    // Both the picture and its frame must be visible, so hiding either one counts as not shown.
    bool PictureShown() { return hand->GetPicture()->visible && hand->GetFrame()->visible; }

    testsupport::ScopedTempDir dir;
    uitest::GUIFixture fixture;
    FakeNetClient net;
    CPlayer player;
    ItemBase sword{};
    MessageBoxUI* box = nullptr;
    HandUI* hand = nullptr;
};

TEST_F(HandUITest, ALeftClickOnTheWorldDropsByTheSource) {
    // Each case puts something on the cursor and then clicks the world: taken is the click's
    // answer, stillHolding is the state afterwards, and check may be empty when there is nothing
    // more to look at.
    struct Case {
        const char* what;
        std::function<void()> pick;
        bool taken;
        bool stillHolding;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"bag item: the box asks, naming the stack, the picture goes at once",
         [&] {
             item().count = 3;
             hand->PickItem(kSlot, HandUI::BagItem, &item(), kBag);
         },
         true, false,
         [&] {
             EXPECT_TRUE(box->IsShown());
             const std::wstring question = box->GetMainText()->GetText();
             // The stack's size follows the closing bracket in the question, so a stack of three
             // ends in \"]x 3\".
             EXPECT_NE(question.find(L"]x 3"), std::wstring::npos);
             EXPECT_EQ(box->code, MSGBOX_DESTROY_ITEM);
             // The box carries the item's id, its bag and its slot, because the hand has already
             // let go by the time the player answers.
             EXPECT_EQ(box->p1, 1001);
             EXPECT_EQ(box->p2, kBag);
             EXPECT_EQ(box->p3, kSlot);
             EXPECT_TRUE(box->GetBox()->GetOKButton()->visible);
             EXPECT_TRUE(box->GetBox()->GetCancelButton()->visible);
         }},
        {"equipped item stays", [&] { hand->PickItem(0, HandUI::EquippedItem, &item(), 3); }, false, true,
         nullptr},
        {"first storage item stays", [&] { hand->PickItem(-1, HandUI::FirstStorageItem, &item(), 7); }, false,
         true, nullptr},
        {"second storage item stays", [&] { hand->PickItem(-1, HandUI::SecondStorageItem, &item(), 7); },
         false, true, nullptr},
        {"skill bar shortcut empties its slot",
         [&] {
             // A valid skill is put in the slot first, so the -1 found afterwards can only come
             // from the drop.
             NewSkillUI::GetInstance()->slotSkills[2] = 301;
             hand->PickShortcut(-1, 2, 301);
         },
         true, false, [&] { EXPECT_EQ(NewSkillUI::GetInstance()->slotSkills[2], -1); }},
        {"skill window's skill is simply dropped", [&] { hand->PickShortcut(-1, -1, 301); }, true, false,
         nullptr},
        {"god skill empties the bar",
         [&] {
             NewGodSkillUI::GetInstance()->SetSlot(-1, 302);
             hand->PickGodSkill(-1, 302);
         },
         true, false, [&] { EXPECT_EQ(NewGodSkillUI::GetInstance()->slotSkill, -1); }},
        {"automatic fighting shortcut empties its slot",
         [&] {
             AutoFightUI::GetInstance()->slotSkills[4] = 303;
             hand->PickAutoFightSlot(-1, 4, 303);
         },
         true, false, [&] { EXPECT_EQ(AutoFightUI::GetInstance()->slotSkills[4], -1); }},
        {"NPC function dialog item", [&] { hand->PickItem(-1, HandUI::NpcFunctionItem, &item(), 2); }, true,
         false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closing the box and emptying the hand keeps the cases apart; a question left open by one
        // case would make the next bag item go back unasked.
        box->Show(false);
        hand->Clear();
        c.pick();
        ASSERT_TRUE(hand->IsHolding());
        // Checked before the click, so that a pick which never showed its picture does not pass
        // for a drop.
        ASSERT_TRUE(PictureShown());
        EXPECT_EQ(Mouse(UI::MouseLeftDown), c.taken);
        EXPECT_EQ(hand->IsHolding(), c.stillHolding);
        EXPECT_EQ(PictureShown(), c.stillHolding);
        if (c.check) c.check();
    }
    EXPECT_TRUE(net.sent.empty()) << "letting go never asks the server by itself";
}

TEST_F(HandUITest, ABagItemThatIsLockedOrMeetsABusyBoxIsNotAskedAbout) {
    // For a locked item the click is still taken, unlike one with an equipped item, but the item
    // stays held and no question opens.
    item().state = ITEM_MOVE_WAITING;
    hand->PickItem(kSlot, HandUI::BagItem, &item(), kBag);
    EXPECT_TRUE(Mouse(UI::MouseLeftDown));
    EXPECT_TRUE(hand->IsHolding()) << "a locked item stays on the cursor";
    EXPECT_FALSE(box->IsShown());

    // The item is still held from above, so only its state changes and no new pick is needed.
    item().state = ITEM_FREE;
    box->Open(MSGBOX_NOTICE, MSGBOX_OK, L"busy");
    EXPECT_TRUE(Mouse(UI::MouseLeftDown));
    EXPECT_FALSE(hand->IsHolding()) << "with another question open the item just goes back";
    // The open notice must keep its own code; if the destroy question replaced it, the player's OK
    // would answer something else.
    EXPECT_EQ(box->code, MSGBOX_NOTICE);

    // A picture the player cannot see (hidden behind the cursor's back, or never built): the
    // item goes back unasked.
    box->Show(false);
    hand->PickItem(kSlot, HandUI::BagItem, &item(), kBag);
    // Picking shows the picture, so it has to be hidden after the pick and not before.
    hand->GetPicture()->SetVisible(false);
    EXPECT_TRUE(Mouse(UI::MouseLeftDown));
    EXPECT_FALSE(hand->IsHolding());
    EXPECT_FALSE(box->IsShown());
}

TEST_F(HandUITest, PuttingBackLetsGoOfAnything) {
    EXPECT_FALSE(hand->PutBack()) << "nothing held";
    hand->PickItem(0, HandUI::EquippedItem, &item(), 3);
    EXPECT_TRUE(hand->PutBack());
    EXPECT_FALSE(hand->IsHolding());
    EXPECT_EQ(hand->GetSourceKind(), HandUI::Nothing);
    EXPECT_EQ(hand->GetItem(), nullptr);
    EXPECT_FALSE(PictureShown());
    // Where it came from outlives the letting go: the box's question reads it afterwards.
    EXPECT_EQ(hand->GetSourceIndex(), 3);

    // The arguments are an item id, a slot and a skill id; letting go must set all three back to
    // -1.
    hand->PickShortcut(4002, 1, 301);
    EXPECT_TRUE(hand->PutBack());
    EXPECT_FALSE(hand->IsHolding());
    EXPECT_EQ(hand->GetShortcutSlot(), -1);
    EXPECT_EQ(hand->GetSkillId(), -1);
    EXPECT_EQ(hand->GetItemId(), -1);
}

TEST_F(HandUITest, ThePictureHangsSixteenPixelsUpAndLeftOfTheMouseOnlyWhileSomethingIsHeld) {
    UI::GUIText* picture = hand->GetPicture();
    const UI::GUIRect before = picture->GetAbsoluteRect();
    // Moves answer false whether or not something is held, so other windows still receive them.
    EXPECT_FALSE(Mouse(UI::MouseMove, 500, 400));
    EXPECT_EQ(picture->GetAbsoluteRect().left, before.left) << "holding nothing, the picture stays";
    EXPECT_EQ(picture->GetAbsoluteRect().top, before.top);

    hand->PickItem(kSlot, HandUI::BagItem, &item(), kBag);
    EXPECT_FALSE(Mouse(UI::MouseMove, 500, 400));
    const UI::GUIRect moved = picture->GetAbsoluteRect();
    // 500 - 16 = 484 and 400 - 16 = 384; the size stays the same, so the picture is moved and not
    // stretched.
    EXPECT_EQ(moved.left, 484.0f);
    EXPECT_EQ(moved.top, 384.0f);
    EXPECT_EQ(moved.Width(), before.Width());
    EXPECT_EQ(moved.Height(), before.Height());
    // The picture is the item's cell on the icon sheet.
    EXPECT_EQ(picture->textureRect.left, 36.0f);
    EXPECT_EQ(picture->textureRect.top, 144.0f);
}

TEST_F(HandUITest, AnItemsOwnIconTextureGivesWayToTheSheetForTheNextPicture) {
    UI::GUIText* picture = hand->GetPicture();
    ASSERT_NE(picture->texture, nullptr);
    // The sheet's name is kept to prove below that the picture returns to it after an item with
    // its own texture.
    const std::string sheet = picture->texture->name;
    EXPECT_NE(sheet.find("/ui/texture/icon.rvo"), std::string::npos) << sheet;

    // The name is joined to the texture folder and put in lower case, but its backslash stays as
    // it is.
    sword.texture = "Icon\\weapon1.rvo";
    hand->PickItem(kSlot, HandUI::BagItem, &item(), kBag);
    EXPECT_NE(picture->texture->name.find("/ui/texture/icon\\weapon1.rvo"), std::string::npos)
        << picture->texture->name;

    // A shortcut whose item is not in the bags (and no skill table): the sheet's first cell.
    hand->PickShortcut(4002, 1, -1);
    EXPECT_EQ(picture->texture->name, sheet);
    // The left edge was 36 for the sword, so 0 shows that the old cell is not carried over.
    EXPECT_EQ(picture->textureRect.left, 0.0f);
}

TEST_F(HandUITest, ThePictureShowsExactlyWhileSomethingIsHeld) {
    hand->Show(true);
    EXPECT_FALSE(PictureShown()) << "nothing held, nothing shown";
    hand->PickItem(kSlot, HandUI::BagItem, &item(), kBag);
    // Hiding must also let go, or a later click would ask about a thing the player can no longer
    // see.
    hand->Show(false);
    EXPECT_FALSE(hand->IsHolding()) << "hiding the picture lets go of its thing";
    EXPECT_FALSE(Mouse(UI::MouseLeftDown)) << "the ground then asks nothing";
    EXPECT_FALSE(box->IsShown());
}

TEST_F(HandUITest, OKDestroysTheAskedItemOnlyWhileItIsStillFreeInItsSlot) {
    ItemBase other{};
    other.id = 1002;
    // meanwhile runs between the question and the OK. The answer to OK is true only in the case of
    // a locked item, and only an unchanged item sends a request.
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        bool sent;
        bool answer;
    };
    const Case cases[] = {
        {"still there and free", [] {}, true, false},
        {"locked by another request", [&] { item().state = ITEM_USE_WAITING; }, false, true},
        {"moved away", [&] { item().Clear(); }, false, false},
        {"another item moved into the slot", [&] { item().base = &other; }, false, false},
        {"its bag gone", [&] { player.SetBagCount(1); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bag count is restored before item() is touched, because the case that removes a bag
        // leaves no slot there to write to.
        player.SetBagCount(2);
        // A fresh record clears whatever an earlier case left behind, such as a waiting state or
        // another item's base.
        item() = ItemRecord{};
        item().base = &sword;
        net.sent.clear();
        AskToDestroy();
        c.meanwhile();
        EXPECT_EQ(Press(true), c.answer);
        if (!c.sent) {
            EXPECT_TRUE(net.sent.empty());
            continue;
        }
        ASSERT_EQ(net.sent.size(), 1u);
        // The message is 80 bytes long and zero wherever nothing is set below; the whole message
        // is compared, so a stray byte anywhere fails.
        std::vector<unsigned char> expected(80, 0);
        expected[0] = 80;
        // The message number is stored low byte first: 10045 is 0x273D, so byte 2 holds 0x3D and
        // byte 3 holds 0x27.
        expected[2] = 10045 & 0xFF;
        expected[3] = 10045 >> 8;
        expected[8] = kBag;
        expected[10] = kSlot;
        // Four bytes of 0xFF read as -1 in a signed 32-bit field.
        expected[12] = expected[13] = expected[14] = expected[15] = 0xFF;
        EXPECT_EQ(net.sent[0], expected);
    }
}

TEST_F(HandUITest, CancelDestroysNothingAndLetsGoOfWhatIsHeld) {
    AskToDestroy();
    EXPECT_FALSE(Press(false));
    EXPECT_TRUE(net.sent.empty());
    // The record still points at the same base, so Cancel has left the bag untouched.
    EXPECT_EQ(item().base, &sword);

    // Picked again while the box was open: Cancel lets go of it.
    AskToDestroy();
    // The thing now held is not the one the box asks about, yet Cancel lets go of it as well and
    // still sends nothing.
    hand->PickItem(0, HandUI::EquippedItem, &item(), 3);
    EXPECT_FALSE(Press(false));
    EXPECT_FALSE(hand->IsHolding());
    EXPECT_TRUE(net.sent.empty());
}

}  // namespace
