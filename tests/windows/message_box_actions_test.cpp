// The confirmation box's game questions: what OK and Cancel of each code send or hand to their
// window, on the content tree's box over the fake engine, with the main player's bags.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/application.h"
#include "core/scene_registry.h"
#include "data/item_base.h"
#include "msg/fake_net_client.h"
#include "msg/message_id.h"
#include "msg/message_pump.h"
#include "msg/request.h"
#include "sbase/data_root.h"
#include "support/temp_dir.h"
#include "ui/gui_fake_engine.h"
#include "ui/gui_message_box.h"
#include "ui/interface_mgr.h"
#include "windows/hand_ui.h"
#include "windows/item_bags_ui.h"
#include "windows/message_box_actions.h"
#include "windows/message_box_ui.h"
#include "windows/quest_info_ui.h"
#include "windows/stall_buy_ui.h"
#include "world/bag.h"
#include "world/player.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int32_t kBag = 1;
constexpr int32_t kSlot = 5;
constexpr int32_t kItemId = 1001;

Bytes Request(uint16_t type, uint16_t size) {
    Bytes m(size, 0);
    std::memcpy(m.data(), &size, 2);
    std::memcpy(m.data() + 2, &type, 2);
    return m;
}
void Put16(Bytes& m, size_t at, int16_t v) { std::memcpy(m.data() + at, &v, 2); }
void Put32(Bytes& m, size_t at, int32_t v) { std::memcpy(m.data() + at, &v, 4); }

class MessageBoxActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string root =
            std::filesystem::canonical(testsupport::ContentDir() / "Localization" / "zh_cn").string();
        sbase::SetLocalizationRoot(root);
        g_pGUIManager = fixture.gui;
        g_pNetClient = &net;
        MainPlayer = &player;
        ASSERT_TRUE(InterfaceMgr::GetInstance()->LoadUI(root + "/UI/Base/base.xml", false));
        ASSERT_TRUE(InterfaceMgr::GetInstance()->LoadUI(root + "/UI/Base/template.xml", false));
        box = MessageBoxUI::GetInstance();
        ASSERT_TRUE(box->Init());
        ASSERT_TRUE(HandUI::GetInstance()->Init());
        // A piece of armour the player may wear, so that using it goes out as a request.
        armour.id = kItemId;
        armour.equip = true;
        armour.slotType = EquipSlotPet;
        player.SetBagCount(2);
    }
    void TearDown() override {
        DropWindows();
        HandUI::DestroyInstance();
        MessageBoxUI::DestroyInstance();
        InterfaceMgr::Release();
        MainPlayer = nullptr;
        g_pNetClient = nullptr;
        g_pGUIManager = nullptr;
    }
    // The windows the questions act through, fresh for every case.
    void MakeWindows() {
        ItemBagsUI::GetInstance();
        QuestInfoUI::GetInstance();
        StallBuyUI::GetInstance();
    }
    void DropWindows() {
        ItemBagsUI::DestroyInstance();
        QuestInfoUI::DestroyInstance();
        StallBuyUI::DestroyInstance();
    }
    ItemRecord& item() { return player.bags[kBag].slots[kSlot]; }
    // The box asked about the bag item, as the bags window opens it.
    void AskAboutItem(int32_t position = -1) {
        box->p1 = kItemId;
        box->p2 = kBag;
        box->p3 = kSlot;
        box->p4 = position;
    }
    // The player's press on OK or Cancel of the box opened with `code`, as the box element
    // reports it before it hides itself.
    bool Press(int32_t code, bool ok) {
        box->Show(true);
        box->code = code;
        UI::GUIEvent event;
        event.caller = box->GetBox();
        event.guiKind = ok ? UI::MessageBoxOK : UI::MessageBoxCancel;
        const bool answer = box->OnEvent(&event);
        box->Show(false);
        return answer;
    }
    Bytes CancelQuest(int32_t quest) {
        Bytes m = Request(MSG_NPCCANCELQUEST, 20);
        Put32(m, 12, quest);
        return m;
    }

    testsupport::ScopedTempDir dir;
    uitest::GUIFixture fixture;
    FakeNetClient net;
    CPlayer player;
    ItemBase armour{};
    MessageBoxUI* box = nullptr;
};

TEST_F(MessageBoxActionsTest, EachCodesButtonsSendTheirRequestOrHandTheirWindowTheQuestion) {
    Bytes use = Request(MSG_USEOREQUIP_ITEM, 80);
    Put16(use, 8, kBag);
    Put16(use, 10, kSlot);
    MsgStallBuyItem purchase = MakeRequest<MsgStallBuyItem>(MSG_STALLBUYITEM);
    purchase.sellerId = 77;
    purchase.page = 0;
    purchase.slot = 4;
    std::strcpy(purchase.sellerName, "Trader");
    const auto* purchaseBytes = reinterpret_cast<const unsigned char*>(&purchase);
    const Bytes bought(purchaseBytes, purchaseBytes + sizeof purchase);
    const auto holdItem = [&] { HandUI::Find()->PickItem(kSlot, HandUI::BagItem, &item(), kBag); };
    const auto cursorHolds = [](bool holding) {
        return [holding] { EXPECT_EQ(HandUI::Find()->IsHolding(), holding); };
    };
    const auto noCall = [] {
        EXPECT_FALSE(ItemBagsUI::Find()->GetLastMove());
        EXPECT_FALSE(ItemBagsUI::Find()->GetLastSale());
    };

    struct Case {
        const char* label;
        int32_t code;
        bool ok;
        std::function<void()> prepare;
        std::vector<Bytes> sent;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"bind on use, OK: used", MSGBOX_USE_BINDING_ITEM, true, [&] { AskAboutItem(); }, {use},
         [&] { EXPECT_NE(item().state, ITEM_FREE); }},
        {"bind on use, Cancel: the cursor lets go", MSGBOX_USE_BINDING_ITEM, false, [&] {
             AskAboutItem();
             holdItem();
         },
         {}, cursorHolds(false)},
        {"bind on equip, OK: moved to the position", MSGBOX_EQUIP_BINDING_ITEM, true, [&] { AskAboutItem(7); }, {},
         [&] {
             const auto& move = ItemBagsUI::Find()->GetLastMove();
             ASSERT_TRUE(move);
             EXPECT_EQ(move->item, &item());
             EXPECT_EQ(move->position, 7);
             EXPECT_EQ(move->bag, kBag);
             EXPECT_EQ(move->slot, kSlot);
         }},
        {"bind on equip, Cancel: the cursor lets go", MSGBOX_EQUIP_BINDING_ITEM, false,
         [&] {
             AskAboutItem(7);
             holdItem();
         }, {},
         [&] {
             cursorHolds(false)();
             noCall();
         }},
        {"sale, OK: sold", MSGBOX_SELL_ITEM, true, [&] { AskAboutItem(); }, {},
         [&] {
             const auto& sale = ItemBagsUI::Find()->GetLastSale();
             ASSERT_TRUE(sale);
             EXPECT_EQ(sale->item, &item());
             EXPECT_EQ(sale->bag, kBag);
             EXPECT_EQ(sale->slot, kSlot);
         }},
        {"sale, Cancel: the cursor keeps its item", MSGBOX_SELL_ITEM, false, [&] {
             AskAboutItem();
             holdItem();
         }, {},
         [&] {
             cursorHolds(true)();
             noCall();
         }},
        {"quest cancel, OK: the selected quest", MSGBOX_QUEST_CANCEL, true,
         [] { QuestInfoUI::Find()->selectedQuest = 12; }, {CancelQuest(12)}, {}},
        {"quest cancel, OK without a selected quest", MSGBOX_QUEST_CANCEL, true, [] {}, {}, {}},
        {"quest cancel, Cancel", MSGBOX_QUEST_CANCEL, false, [] { QuestInfoUI::Find()->selectedQuest = 12; }, {},
         {}},
        {"stall purchase, OK: the prepared request as it is", MSGBOX_STALL_BIJOU_PURCHASE, true,
         [&] { StallBuyUI::Find()->pendingPurchase = purchase; }, {bought},
         [] { EXPECT_FALSE(StallBuyUI::Find()->pendingPurchase); }},
        {"stall purchase, OK with nothing prepared", MSGBOX_STALL_BIJOU_PURCHASE, true, [] {}, {}, {}},
        {"stall purchase, Cancel: the hidden window shows again", MSGBOX_STALL_BIJOU_PURCHASE, false,
         [&] { StallBuyUI::Find()->pendingPurchase = purchase; }, {},
         [] {
             EXPECT_TRUE(StallBuyUI::Find()->IsShown());
             EXPECT_FALSE(StallBuyUI::Find()->pendingPurchase);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MakeWindows();
        item() = ItemRecord{};
        item().base = &armour;
        HandUI::Find()->Clear();
        net.sent.clear();
        c.prepare();
        EXPECT_FALSE(Press(c.code, c.ok));
        EXPECT_EQ(net.sent, c.sent);
        if (c.check) c.check();
        DropWindows();
    }
}

TEST_F(MessageBoxActionsTest, TheCodesNoWindowOpensDoNothing) {
    for (int32_t code : {6, 18, 22, 30})
        for (bool ok : {true, false}) {
            MakeWindows();
            AskAboutItem();
            item().base = &armour;
            HandUI::Find()->PickItem(kSlot, HandUI::BagItem, &item(), kBag);
            EXPECT_FALSE(Press(code, ok)) << code;
            EXPECT_TRUE(net.sent.empty()) << code;
            EXPECT_TRUE(HandUI::Find()->IsHolding()) << code;
            DropWindows();
        }
}

TEST_F(MessageBoxActionsTest, ABagQuestionAboutAnItemThatWentHandsNothingOn) {
    const ItemBase other{};
    const std::function<void()> meanwhile[] = {
        [&] { item().Clear(); },
        [&] { item().base = &other; },
        [&] { player.SetBagCount(1); },
    };
    for (const auto& change : meanwhile) {
        MakeWindows();
        player.SetBagCount(2);
        item() = ItemRecord{};
        item().base = &armour;
        for (int32_t code : {MSGBOX_USE_BINDING_ITEM, MSGBOX_EQUIP_BINDING_ITEM, MSGBOX_SELL_ITEM}) {
            AskAboutItem(3);
            change();
            Press(code, true);
        }
        EXPECT_TRUE(net.sent.empty());
        EXPECT_FALSE(ItemBagsUI::Find()->GetLastMove());
        EXPECT_FALSE(ItemBagsUI::Find()->GetLastSale());
        DropWindows();
    }
}

TEST_F(MessageBoxActionsTest, CancelMarksTheEquipmentSlotsAgainAndOnlyCodesInItsColumnAct) {
    MakeWindows();
    int32_t ran = 0;
    const MessageBoxActions::Handler count = [&](MessageBoxUI&) {
        ++ran;
        return false;
    };
    // The relation window's "NotOnline" question uses a code past the table: it only closes.
    const int32_t codes[] = {29, 30, 32, -1};
    for (int32_t code : codes) MessageBoxActions::Register(code, count, count);
    struct Case {
        int32_t code;
        bool ok;
        int32_t runs;
    } cases[] = {
        {29, true, 1}, {29, false, 1}, {30, true, 1}, {30, false, 0}, {32, true, 0}, {-1, false, 0},
    };
    for (const Case& c : cases) {
        ran = 0;
        const int32_t marks = ItemBagsUI::Find()->GetHighlightCount();
        Press(c.code, c.ok);
        EXPECT_EQ(ran, c.runs) << c.code << (c.ok ? " OK" : " Cancel");
        EXPECT_EQ(ItemBagsUI::Find()->GetHighlightCount() - marks, c.ok ? 0 : 1) << c.code;
    }
    for (int32_t code : codes) MessageBoxActions::Unregister(code);
}

}  // namespace
