// The bags as a player meets them, the peer answering every item request from the bags the role
// entered with: B opens the bags; the sword dragged onto the weapon slot asks first and is worn
// once OK is clicked; a Shift-drop of five stones opens the split pad, whose keys split off two;
// a right click drinks a potion; the forge opens from the system bar, takes the second sword and
// a stone by right clicks and forges the sword. The peer's records match the requests byte for
// byte, the notices show, and the bags look as their picture after forging. A prize box opened on
// the dial uses up a box and a key and leaves nothing locked.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "data/item_base.h"
#include "data/text_table.h"
#include "e2e/client_fixture.h"
#include "e2e/request_records.h"
#include "e2e/screen_points.h"
#include "peer/dial_scenario.h"
#include "peer/game_messages.h"
#include "peer/item_messages.h"
#include "peer/item_scenario.h"
#include "peer/request_recorder.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/gui_button.h"
#include "ui/gui_manager.h"
#include "ui/gui_message_box.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "windows/items/dial_ui.h"
#include "windows/items/equip_forge_ui.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/item_counter_ui.h"
#include "windows/items/pickup_drops_ui.h"
#include "windows/services/hand_ui.h"
#include "windows/services/message_box_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/status/personal_info_ui.h"
#include "windows/status/system_bar.h"
#include "world/bag.h"
#include "world/monster.h"
#include "world/player.h"

namespace {

using e2e::Bytes;
using e2e::OfTypes;
using e2e::Put16;
using e2e::Put32;
using e2e::Request;
using peer::ItemScenario;

constexpr uint16_t kUseOrEquip = 10044;
constexpr uint16_t kMoveItem = 10045;
constexpr uint16_t kBreakItem = 10049;
constexpr uint16_t kForge = 10092;
constexpr uint16_t kForgePut = 10093;
constexpr uint16_t kKitbagSync = 10095;
constexpr uint16_t kGoldBox = 10098;
// The bag slots the role entered with (bag 0), and the empty slot the split fills.
constexpr int32_t kPotionSlot = 0, kWornSword = 2, kStoneSlot = 3, kForgedSword = 4, kSplitSlot = 5;
constexpr int32_t kForgedId = 1002;
// The prize boxes, their keys and the charms of the full world's bags.
constexpr int32_t kBoxSlot = 5, kKeySlot = 6, kCharmSlot = 7;

using e2e::CentreOf;
using e2e::NoticeShows;
using e2e::PartOf;
using e2e::Point;

class BagsTest : public e2e::ClientFixture {
protected:
    static UI::IGUIElement* BagSlot(int32_t slot) { return ById(ItemBagsUI::kFirstBagSlot + slot); }
    static int32_t CountAt(int32_t slot) { return IdAt(slot) == -1 ? 0 : BagItem(slot)->count; }
    static bool Locked(int32_t slot) { return Shown(ItemBagsUI::Find()->GetLockMark(slot)); }
    // The full world's bags, their two prize boxes in kBoxSlot and two keys in kKeySlot, open by B.
    void OpenBagsWithPrizeBoxes() {
        peer::PeerSettings settings = PeerDefaults();
        settings.items = peer::ItemPlay::kForgeWorks;
        settings.prizeBox = true;
        settings.dial = peer::DialPlay::kOn;
        ASSERT_NO_FATAL_FAILURE(ReachTheWorld(settings));
        ASSERT_TRUE(WaitUntil("the bags filled", [] { return CountAt(kKeySlot) == 2; }));
        Press(SDLK_b);
    }
    // B, then a right click on the sword the server filled the bags with (OK to a binding
    // question): the sword is worn.
    void WearTheSwordByARightClick() {
        Press(SDLK_b);
        RightClick(BagSlot(kWornSword));
        MessageBoxUI* box = MessageBoxUI::Find();
        if (box->IsShown()) Click(box->GetBox()->GetOKButton());
        ASSERT_TRUE(WaitUntil("the sword worn", [] {
            const ItemRecord* worn = MainPlayer->GetEquipment(EQUIP_MAIN_HAND);
            return worn != nullptr && worn->base != nullptr && worn->base->id == ItemScenario::kSword;
        }));
    }
    // A right click on the prize box of kBoxSlot, then the frames until the dial shows its ring.
    void OpenTheBox() {
        RightClick(BagSlot(kBoxSlot));
        ASSERT_TRUE(WaitUntil("the ring", [] { return CDialUI::Find()->IsShown(); }));
    }
    // Each slot's item is free of the dial, and the bags show no lock on it.
    static void ExpectFree(std::initializer_list<int32_t> slots) {
        for (int32_t slot : slots) {
            EXPECT_EQ(BagItem(slot)->state, ITEM_FREE) << slot;
            EXPECT_FALSE(Locked(slot)) << slot;
        }
    }
    std::vector<std::string> ItemRecords() const {
        return OfTypes(Records(), {kUseOrEquip, kMoveItem, kBreakItem, kForgePut, kForge});
    }
    // The equipment positions lit for the held item.
    static std::vector<int32_t> LitPositions() {
        std::vector<int32_t> lit;
        for (int32_t e = 0; e < ItemBagsUI::kEquipSlots; ++e)
            if (ItemBagsUI::Find()->GetEquipButton(e)->GetState() == UI::ButtonHovered) lit.push_back(e);
        return lit;
    }
    // Where a top-level element is drawn: its layer, then its place in the layer (later is
    // drawn over earlier).
    static std::pair<int, size_t> DrawOrder(const UI::IGUIElement* element) {
        const UI::GUIManager* gui = UI::GUIManager::Instance();
        for (int layer = 0; layer < UI::GUIManager::kLayers; ++layer) {
            const auto& elements = gui->GetLayer(layer);
            for (size_t i = 0; i < elements.size(); ++i)
                if (elements[i] == element) return {layer, i};
        }
        return {-1, 0};
    }
};

TEST_F(BagsTest, TheBagsWearSplitDrinkAndForgeByThePlayersInput) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorldWithFilledBags());
    ItemBagsUI* bags = ItemBagsUI::Find();
    ASSERT_NE(bags, nullptr);
    ASSERT_EQ(IdAt(kWornSword), ItemScenario::kSword);
    ASSERT_EQ(CountAt(kStoneSlot), 5);

    // B opens the bags.
    Press(SDLK_b);
    ASSERT_TRUE(bags->IsShown());

    // The sword onto the weapon slot: an unbound item asks first; OK wears it.
    const Point sword = CentreOf(BagSlot(kWornSword));
    const Point weapon = CentreOf(ById(ItemBagsUI::kFirstEquipSlot + EQUIP_MAIN_HAND));
    Drag(sword.x, sword.y, weapon.x, weapon.y);
    MessageBoxUI* box = MessageBoxUI::Find();
    ASSERT_TRUE(box->IsShown());
    Click(box->GetBox()->GetOKButton());
    ASSERT_TRUE(WaitUntil("the sword worn", [] {
        const ItemRecord* worn = MainPlayer->GetEquipment(EQUIP_MAIN_HAND);
        return worn != nullptr && worn->base != nullptr && worn->base->id == ItemScenario::kSword;
    }));
    Bytes wear = Request(kMoveItem, 80);
    Put16(wear, 8, EQUIP_MAIN_HAND);
    Put16(wear, 10, -1);
    Put16(wear, 12, 0);
    Put16(wear, 14, kWornSword);

    // Shift held over the drop of the five stones onto an empty slot: the pad, 2 and OK.
    const Point stones = CentreOf(BagSlot(kStoneSlot));
    const Point empty = CentreOf(BagSlot(kSplitSlot));
    HoldKey(SDLK_LSHIFT, true);
    Drag(stones.x, stones.y, empty.x, empty.y);
    HoldKey(SDLK_LSHIFT, false);
    ItemCounterUI* pad = ItemCounterUI::Find();
    ASSERT_TRUE(pad != nullptr && pad->IsShown());
    Click(ById(ItemCounterUI::kFirstDigit + 2));
    Click(ById(ItemCounterUI::kOkButton));
    ASSERT_TRUE(WaitUntil("the stones split", [] { return CountAt(kSplitSlot) == 2; }));
    EXPECT_EQ(CountAt(kStoneSlot), 3);
    Bytes opened = Request(kBreakItem, 16);
    Put16(opened, 6, 0);
    Put16(opened, 8, kStoneSlot);
    Put16(opened, 10, -1);
    Put16(opened, 12, -1);
    Put16(opened, 14, -1);
    Bytes split = Request(kBreakItem, 16);
    Put16(split, 4, 2);
    Put16(split, 8, kStoneSlot);
    Put16(split, 12, kSplitSlot);
    Put16(split, 14, 2);

    // A right click drinks a potion.
    RightClick(BagSlot(kPotionSlot));
    ASSERT_TRUE(WaitUntil("a potion drunk", [] { return CountAt(kPotionSlot) == 19; }));
    Bytes drink = Request(kUseOrEquip, 80);

    // The forge from the bar; the second sword and a stone by right clicks; then the forge.
    Click(ById(SystemBar::kForgeButton));
    EquipForgeUI* forge = EquipForgeUI::Find();
    ASSERT_TRUE(forge->IsShown());
    RightClick(BagSlot(kForgedSword));
    RightClick(BagSlot(kStoneSlot));
    ASSERT_EQ(MainPlayer->equipForge.slots[0], BagItem(kForgedSword));
    ASSERT_EQ(MainPlayer->equipForge.slots[1], BagItem(kStoneSlot));
    EXPECT_EQ(Element("ProVText")->text, L"成功率：65%");
    Click(ById(EquipForgeUI::kForgeButton));
    ASSERT_TRUE(WaitUntil("the sword forged", [] { return IdAt(kForgedSword) == kForgedId; }));
    EXPECT_EQ(CountAt(kStoneSlot), 2) << "one stone used up";
    EXPECT_EQ(MainPlayer->money, ItemScenario::kEntryMoney - 100);
    EXPECT_FALSE(forge->IsWaiting());
    Bytes putSword = Request(kForgePut, 60);
    Put32(putSword, 8, kForgedSword);
    Put32(putSword, 20, ItemScenario::kSword);
    Bytes putStone = Request(kForgePut, 60);
    Put32(putStone, 8, kStoneSlot);
    Put32(putStone, 12, 1);
    Put32(putStone, 20, ItemScenario::kStone);
    Put32(putStone, 32, 3);
    for (Bytes* put : {&putSword, &putStone}) {
        Put32(*put, 24, 1);
        Put32(*put, 28, 1);
        if (put == &putSword) Put32(*put, 32, 1);
        for (size_t k = 0; k < 5; ++k) Put32(*put, 40 + 4 * k, 0xFFFFFFFF);
    }
    const Bytes forgeRequest = Request(kForge, 40);

    EXPECT_EQ(ItemRecords(),
              (std::vector<std::string>{GameLine(wear), GameLine(opened), GameLine(split), GameLine(drink),
                                        GameLine(putSword), GameLine(putStone), GameLine(forgeRequest)}));
    EXPECT_TRUE(NoticeShows(TextTable::Instance()->GetMessage("ForgeSuccess")));

    // The bags after forging, the forge closed by its key.
    Press(SDLK_e);
    ASSERT_FALSE(forge->IsShown());
    Frames(5);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/bags_after_forging.png",
                                           PartOf(Capture(), {ById(ItemBagsUI::kWindow)}), 8));
    EXPECT_TRUE(boxes.boxes.empty());
}

// A Warrior (the peer's first role, profession 0) wears the sword, a Warriors' weapon, by a right
// click in the bags: the use request goes out and its answer puts the sword on the avatar.
TEST_F(BagsTest, ARightClickWearsAWeaponOfThePlayersClass) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorldWithFilledBags());
    ASSERT_EQ(MainPlayer->playerClass, 0);
    ASSERT_NO_FATAL_FAILURE(WearTheSwordByARightClick());
    EXPECT_EQ(IdAt(kWornSword), -1);
    Bytes use = Request(kUseOrEquip, 80);
    Put16(use, 10, kWornSword);
    EXPECT_EQ(ItemRecords(), std::vector<std::string>{GameLine(use)});
}

// The sword the server filled the bags with is worn by a right click: the slot it leaves is told to
// the server once, as emptied, and not again in the frames after.
TEST_F(BagsTest, TheSlotAWornSwordLeavesIsReportedOnceAsEmptied) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorldWithFilledBags());
    Frames(5);
    ASSERT_EQ(OfTypes(Records(), {kKitbagSync}), std::vector<std::string>{})
        << "the bags as the server filled them";
    ASSERT_NO_FATAL_FAILURE(WearTheSwordByARightClick());
    Frames(30);
    Bytes emptied = Request(kKitbagSync, 52);
    Put32(emptied, 8, kWornSword);
    Put32(emptied, 12, 0xFFFFFFFC);
    EXPECT_EQ(OfTypes(Records(), {kKitbagSync}), std::vector<std::string>{GameLine(emptied)});
    EXPECT_EQ(Items()->Syncs(), 1) << "read as well-formed";
    EXPECT_EQ(PeerLog().find("bad request"), std::string::npos) << PeerLog();
}

// A bag page sent in the world puts a bound sword into slot 0; a right click wears it without a
// question and the server's answer empties the slot: that slot is told once, as emptied. The
// server answers here in the test's name, as its own bags never held the sword.
TEST_F(BagsTest, ASlotABagPageFilledInTheWorldIsReportedOnceWhenTheWearEmptiesIt) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorldWithFilledBags(peer::ItemPlay::kUsesRefused));
    PushMessage(
        peer::Kitbag(1, 0, 0, {peer::BagItem{.pageSlot = 0, .itemId = ItemScenario::kSword, .bind = 1}}));
    ASSERT_TRUE(WaitUntil("the bound sword in slot 0", [] { return IdAt(0) == ItemScenario::kSword; }));
    Frames(5);
    ASSERT_EQ(OfTypes(Records(), {kKitbagSync}), std::vector<std::string>{})
        << "the page as the server sent it";
    Press(SDLK_b);
    RightClick(BagSlot(0));
    ASSERT_FALSE(MessageBoxUI::Find()->IsShown()) << "a bound item is worn without asking";
    ASSERT_EQ(ItemRecords(), std::vector<std::string>{GameLine(Request(kUseOrEquip, 80))});
    PushMessage(
        peer::UseOrEquipItem({.player = static_cast<uint32_t>(MainPlayer->GetID()), .bag = 0, .slot = 0}));
    ASSERT_TRUE(WaitUntil("slot 0 emptied by the answer", [] { return IdAt(0) == -1; }));
    Frames(30);
    Bytes emptied = Request(kKitbagSync, 52);
    Put32(emptied, 12, 0xFFFFFFFC);
    EXPECT_EQ(OfTypes(Records(), {kKitbagSync}), std::vector<std::string>{GameLine(emptied)});
    EXPECT_EQ(Items()->Syncs(), 1) << "read as well-formed";
}

// A bound sword the server gave (as a quest's reward) is worn by a right click, and the server
// refuses by leaving the request unanswered. The sword stays locked until the answer is overdue,
// then it is free again, the player is told, and it can be asked for again.
TEST_F(BagsTest, AWearTheServerLeavesUnansweredUnlocksTheItemAndSaysSo) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorldWithFilledBags(peer::ItemPlay::kUsesRefused));
    PushMessage(peer::SysAddItem({.itemId = ItemScenario::kSword, .bind = 1}));
    ASSERT_TRUE(WaitUntil("the reward in the bags", [] { return IdAt(kSplitSlot) == ItemScenario::kSword; }));
    Press(SDLK_b);
    RightClick(BagSlot(kSplitSlot));
    ASSERT_EQ(BagItem(kSplitSlot)->state, ITEM_USE_WAITING);
    Bytes use = Request(kUseOrEquip, 80);
    Put16(use, 10, kSplitSlot);
    EXPECT_EQ(ItemRecords(), std::vector<std::string>{GameLine(use)});

    constexpr int kTimeoutFrames = static_cast<int>(ItemBagsUI::kUseAnswerTimeoutMs / kFrameMs);
    Frames(kTimeoutFrames - 10);
    EXPECT_EQ(BagItem(kSplitSlot)->state, ITEM_USE_WAITING) << "the answer is not overdue yet";
    const wchar_t* told = TextTable::Instance()->GetMessage("ItemUseNoAnswer");
    EXPECT_FALSE(NoticeShows(told));
    ASSERT_TRUE(WaitUntil(
        "the sword free again", [] { return BagItem(kSplitSlot)->state == ITEM_FREE; }, 30));
    EXPECT_TRUE(NoticeShows(told));
    EXPECT_FALSE(Shown(ItemBagsUI::Find()->GetLockMark(kSplitSlot)));

    RightClick(BagSlot(kSplitSlot));
    EXPECT_EQ(BagItem(kSplitSlot)->state, ITEM_USE_WAITING);
    EXPECT_EQ(ItemRecords(), (std::vector<std::string>{GameLine(use), GameLine(use)}));
}

// A sword taken from the bags and let go on the money line stays on the cursor: its picture
// follows the mouse over the bags window, stays in front of a window opened after, and the right
// button on the ground lets go of it and of the weapon position it lit.
TEST_F(BagsTest, TheHeldSwordFollowsTheMouseOverWindowsAndTheRightButtonLetsGo) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorldWithFilledBags());
    Press(SDLK_b);
    HandUI* hand = HandUI::Find();
    ASSERT_TRUE(ItemBagsUI::Find()->IsShown() && hand != nullptr);

    const Point sword = CentreOf(BagSlot(kWornSword));
    const Point money = CentreOf(ById(ItemBagsUI::kMoneyText));
    Drag(sword.x, sword.y, money.x, money.y);
    ASSERT_TRUE(hand->IsHolding());
    EXPECT_EQ(LitPositions(), std::vector<int32_t>{EQUIP_MAIN_HAND});

    // Over another slot of the bags the picture hangs up and left of the mouse.
    const UI::IGUIElement* over = BagSlot(kSplitSlot + 6);
    Hover(over);
    const UI::GUIRect slot = over->GetAbsoluteRect();
    const UI::GUIRect picture = hand->GetPicture()->GetAbsoluteRect();
    EXPECT_NEAR(picture.left, std::floor((slot.left + slot.right) / 2) - 16.0f, 1.0f);
    EXPECT_NEAR(picture.top, std::floor((slot.top + slot.bottom) / 2) - 16.0f, 1.0f);

    // The character sheet opened now lies below the picture.
    Press(SDLK_c);
    CPersonalInfoUI* sheet = CPersonalInfoUI::Find();
    ASSERT_TRUE(sheet != nullptr && sheet->IsShown());
    Hover(BagSlot(kSplitSlot + 7));
    EXPECT_GT(DrawOrder(hand->GetFrame()), DrawOrder(sheet->GetFrame()));

    RightClickAt(600, 120);
    EXPECT_FALSE(hand->IsHolding());
    EXPECT_FALSE(Shown(hand->GetPicture()));
    EXPECT_EQ(LitPositions(), std::vector<int32_t>{});
    EXPECT_EQ(ItemRecords(), std::vector<std::string>{}) << "nothing asked of the server";
    EXPECT_TRUE(boxes.boxes.empty());
}

// The prize box the full world's bags hold (two boxes, two keys): opened by a right click, spun,
// stopped and its prize taken, the dial closed; then opened again and closed unspun.
TEST_F(BagsTest, ThePrizeDialUsesUpABoxAndAKeyAndLeavesNothingLocked) {
    constexpr int32_t kFirstFree = 8;
    ASSERT_NO_FATAL_FAILURE(OpenBagsWithPrizeBoxes());
    CDialUI* dial = CDialUI::Find();

    ASSERT_NO_FATAL_FAILURE(OpenTheBox());
    EXPECT_EQ(CountAt(kBoxSlot), 1) << "the box went into the ring";
    EXPECT_TRUE(Locked(kKeySlot));
    Click(ById(CDialUI::kSpinButton));
    ASSERT_TRUE(WaitUntil("the ring running", [&] { return dial->IsRunning(); }));
    Click(ById(CDialUI::kStopButton));
    ASSERT_TRUE(WaitUntil("the prize taken",
                          [] { return IdAt(kFirstFree) != -1 && IdAt(kFirstFree) != CDialUI::kDialItemId; }));
    Click(ById(CDialUI::kCloseButton));
    EXPECT_FALSE(dial->IsShown());
    EXPECT_EQ(CountAt(kBoxSlot), 1);
    EXPECT_EQ(CountAt(kKeySlot), 1);
    ExpectFree({kBoxSlot, kKeySlot, kFirstFree});

    ASSERT_NO_FATAL_FAILURE(OpenTheBox());
    Click(ById(CDialUI::kCloseButton));
    ASSERT_TRUE(
        WaitUntil("the box given back", [] { return IdAt(kFirstFree + 1) == ItemScenario::kPrizeBox; }));
    EXPECT_EQ(IdAt(kBoxSlot), -1) << "the last box of the stack went into the ring";
    EXPECT_EQ(CountAt(kKeySlot), 1) << "an unspun dial uses no key";
    ExpectFree({kKeySlot, kFirstFree + 1});
    EXPECT_TRUE(DialPlay()->Faults().empty());
}

// The full world's boxes and keys split into stacks of one: the first box opened by a right
// click, the other box right-clicked while the ring stands stays shut and says why; closed, the
// dial gives the first box back into the ring's slot and nothing stays locked.
TEST_F(BagsTest, ASecondBoxStaysShutWhileTheRingStands) {
    constexpr int32_t kOtherBox = 8, kOtherKey = 9;
    ASSERT_NO_FATAL_FAILURE(OpenBagsWithPrizeBoxes());
    CDialUI* dial = CDialUI::Find();
    for (const auto& [from, to] : {std::pair{kBoxSlot, kOtherBox}, std::pair{kKeySlot, kOtherKey}}) {
        const Point stack = CentreOf(BagSlot(from));
        const Point empty = CentreOf(BagSlot(to));
        HoldKey(SDLK_LSHIFT, true);
        Drag(stack.x, stack.y, empty.x, empty.y);
        HoldKey(SDLK_LSHIFT, false);
        ASSERT_TRUE(ItemCounterUI::Find()->IsShown());
        Click(ById(ItemCounterUI::kFirstDigit + 1));
        Click(ById(ItemCounterUI::kOkButton));
        ASSERT_TRUE(WaitUntil("a stack split", [to] { return CountAt(to) == 1; }));
    }

    ASSERT_NO_FATAL_FAILURE(OpenTheBox());
    const int32_t ringSlot = dial->GetDialSlot();
    ASSERT_EQ(IdAt(ringSlot), CDialUI::kDialItemId);
    RightClick(BagSlot(kOtherBox));
    EXPECT_TRUE(NoticeShows(TextTable::Instance()->GetMessage("DialOpen")));
    EXPECT_FALSE(Locked(kOtherBox));
    EXPECT_FALSE(Locked(kOtherKey));
    EXPECT_TRUE(Locked(kKeySlot));

    Click(ById(CDialUI::kCloseButton));
    ASSERT_TRUE(
        WaitUntil("the box given back", [ringSlot] { return IdAt(ringSlot) == ItemScenario::kPrizeBox; }));
    const std::vector<std::string> dialRequests = OfTypes(Records(), {kGoldBox});
    ASSERT_EQ(dialRequests.size(), 2u);
    EXPECT_EQ(e2e::RecordedU32(dialRequests[0], 4) & 0xFF, GOLD_BOX_OPEN);
    EXPECT_EQ(e2e::RecordedU32(dialRequests[1], 4) & 0xFF, GOLD_BOX_CLOSE);
    EXPECT_EQ(IdAt(kBoxSlot), -1) << "the opened box went into the ring";
    for (int32_t slot : {ringSlot, kKeySlot, kOtherBox, kOtherKey}) {
        EXPECT_EQ(CountAt(slot), 1) << slot;
        EXPECT_EQ(BagItem(slot)->state, ITEM_FREE) << slot;
        EXPECT_FALSE(Locked(slot)) << slot;
    }
    EXPECT_TRUE(DialPlay()->Faults().empty());
}

// The dial closed unspun and the stack's other box right-clicked at once, before the server's
// cancel of the first: that cancel gives the first box back into its ring's slot and leaves the
// second opening its key; the second ring shows, and closed too gives its box back.
TEST_F(BagsTest, ABoxOpenedBeforeTheLastCancelKeepsItsKey) {
    constexpr int32_t kFirstRing = 8, kSecondRing = 9;
    ASSERT_NO_FATAL_FAILURE(OpenBagsWithPrizeBoxes());
    CDialUI* dial = CDialUI::Find();
    ASSERT_NO_FATAL_FAILURE(OpenTheBox());
    ASSERT_EQ(dial->GetDialSlot(), kFirstRing);

    Click(ById(CDialUI::kCloseButton));
    ASSERT_NO_FATAL_FAILURE(OpenTheBox());
    const std::vector<std::string> dialRequests = OfTypes(Records(), {kGoldBox});
    ASSERT_EQ(dialRequests.size(), 3u);
    EXPECT_EQ(e2e::RecordedU32(dialRequests[1], 4) & 0xFF, GOLD_BOX_CLOSE);
    EXPECT_EQ(e2e::RecordedU32(dialRequests[2], 4) & 0xFF, GOLD_BOX_OPEN);
    EXPECT_EQ(IdAt(kFirstRing), ItemScenario::kPrizeBox) << "the first box given back";
    EXPECT_EQ(BagItem(kFirstRing)->state, ITEM_FREE);
    EXPECT_EQ(dial->GetDialSlot(), kSecondRing);
    EXPECT_EQ(IdAt(kBoxSlot), -1) << "the stack's last box went into the second ring";
    EXPECT_EQ(dial->GetKeySlot(), kKeySlot);
    EXPECT_EQ(BagItem(kKeySlot)->state, ITEM_ON_DIAL) << "the second opening's key";
    EXPECT_TRUE(Locked(kKeySlot));

    Click(ById(CDialUI::kCloseButton));
    ASSERT_TRUE(
        WaitUntil("the second box given back", [] { return IdAt(kSecondRing) == ItemScenario::kPrizeBox; }));
    EXPECT_EQ(CountAt(kKeySlot), 2) << "unspun dials use no key";
    ExpectFree({kKeySlot, kFirstRing, kSecondRing});
    EXPECT_TRUE(DialPlay()->Faults().empty());
}

// The full world's box opened, spun and its prize taken: the add's ring, bought with one of the
// two charms, stands in the next free slot, beside the prize, and closed unspun leaves that slot
// empty, gives no box back and frees the charm.
TEST_F(BagsTest, AnAddsRingClosedUnspunLeavesThePrizeAndGivesNoBoxBack) {
    constexpr int32_t kFirstRing = 8, kAddRing = 9;
    ASSERT_NO_FATAL_FAILURE(OpenBagsWithPrizeBoxes());
    CDialUI* dial = CDialUI::Find();
    ASSERT_NO_FATAL_FAILURE(OpenTheBox());
    ASSERT_EQ(dial->GetDialSlot(), kFirstRing);
    Click(ById(CDialUI::kSpinButton));
    ASSERT_TRUE(WaitUntil("the ring running", [&] { return dial->IsRunning(); }));
    Click(ById(CDialUI::kStopButton));
    ASSERT_TRUE(WaitUntil("the prize taken", [&] {
        return Shown(ById(CDialUI::kAgainButton)) && dial->GetDialSlot() == CDialUI::kNoSlot;
    }));
    const int32_t prize = IdAt(kFirstRing);
    ASSERT_NE(prize, CDialUI::kDialItemId);
    ASSERT_NE(prize, -1);

    Click(ById(CDialUI::kAddButton));
    ASSERT_TRUE(WaitUntil("the add's ring", [&] { return dial->GetDialSlot() != CDialUI::kNoSlot; }));
    EXPECT_EQ(dial->GetDialSlot(), kAddRing);
    EXPECT_EQ(IdAt(kFirstRing), prize) << "the add's ring stands beside the prize";
    EXPECT_TRUE(Locked(kCharmSlot));
    Click(ById(CDialUI::kCloseButton));
    ASSERT_TRUE(WaitUntil("the add's ring gone", [] { return IdAt(kAddRing) == -1; }));
    EXPECT_EQ(IdAt(kFirstRing), prize);
    EXPECT_EQ(CountInBags(ItemScenario::kPrizeBox), 1) << "no box came back: the one spun is gone";
    EXPECT_EQ(CountAt(kCharmSlot), 2) << "an unspun add uses no charm";
    ExpectFree({kCharmSlot, kFirstRing});
    EXPECT_TRUE(DialPlay()->Faults().empty());
}

// The server's gifts fill the bag to its last place; the wolf felled, its corpse's take all
// asks for the sword and the potions: the potions go onto their stack, the sword finds no place,
// the player reads once that the bags are full and the sword stays on the corpse. The sword worn
// frees its place, and the next take all brings the corpse's sword into it.
TEST_F(BagsTest, ADropThatDoesNotFitStaysOnTheCorpseForTheNextTakeAll) {
    peer::PeerSettings settings = TheWolfAndTheSmith();
    settings.items = peer::ItemPlay::kForgeWorks;
    settings.fight = peer::FightScript{};
    settings.tradePlay = true;
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(settings));
    ASSERT_TRUE(WaitUntil("the bags filled", [] { return IdAt(kForgedSword) != -1; }));
    peer::ItemDesc blade;
    blade.itemId = ItemScenario::kBlade;
    const int free = MainPlayer->CountFreeBagSlots();
    for (int i = 0; i < free; ++i) ASSERT_NO_FATAL_FAILURE(PushMessage(peer::SysAddItem(blade)));
    ASSERT_TRUE(WaitUntil("every place taken and told the server",
                          [&] { return MainPlayer->CountFreeBagSlots() == 0 && Items()->Syncs() >= free; }));
    const int potions = CountAt(kPotionSlot);

    ASSERT_NO_FATAL_FAILURE(FellTheWolfByClicks());
    auto* corpse = static_cast<CMonster*>(Object(peer::LoginSequence::kMonsterId));
    ASSERT_TRUE(WaitUntil("the drops", [&] { return corpse->drops[1].base != nullptr; }));
    ClickObject(corpse);
    PickupDropsUI* loot = PickupDropsUI::Find();
    ASSERT_TRUE(WaitUntil("the loot window", [&] { return loot->IsShown() && loot->ShowsDropsOf(corpse); }));
    Click(ById(PickupDropsUI::kPickAllButton));
    ASSERT_TRUE(WaitUntil("the potions taken, the sword refused",
                          [&] { return TradePlay()->Picks() == 1 && TradePlay()->PicksRefused() == 1; }));
    Frames(5);
    EXPECT_EQ(CountAt(kPotionSlot), potions + 3);
    EXPECT_TRUE(NoticeShows(TextTable::Instance()->GetMessage("ItemFull")));
    ASSERT_NE(corpse->drops[0].base, nullptr);
    EXPECT_EQ(corpse->drops[0].base->id, ItemScenario::kSword) << "the sword stays on the corpse";
    EXPECT_TRUE(loot->IsShown());

    ASSERT_NO_FATAL_FAILURE(WearTheSwordByARightClick());
    ASSERT_EQ(IdAt(kWornSword), -1);
    Click(ById(PickupDropsUI::kPickAllButton));
    ASSERT_TRUE(WaitUntil("the sword taken", [&] { return TradePlay()->Picks() == 2; }));
    ASSERT_TRUE(WaitUntil("the loot window closed", [&] { return !loot->IsShown(); }));
    EXPECT_EQ(IdAt(kWornSword), ItemScenario::kSword) << "into the place the worn sword left";
    EXPECT_TRUE(TradePlay()->Faults().empty());
}

}  // namespace
