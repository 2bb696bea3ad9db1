// The confirmation box's game questions: what OK and Cancel of each code send or hand to their
// window, on the content tree's box over the fake engine, with the main player's bags.
#include "windows/services/message_box_actions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/item_base.h"
#include "data/text_table.h"
#include "platform/net/net_packet.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "protocol/request.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_fake_engine.h"
#include "ui/gui_message_box.h"
#include "ui/gui_modal_screen.h"
#include "ui/interface_mgr.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/npc_trade_ui.h"
#include "windows/items/stall_buy_ui.h"
#include "windows/notice_feed_fixture.h"
#include "windows/npc_quest/quest_info_ui.h"
#include "windows/services/hand_ui.h"
#include "windows/services/message_box_ui.h"
#include "windows/social/consortia_ui.h"
#include "windows/social/prentice.h"
#include "windows/social/relation_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/status/target_info.h"
#include "windows/window_test_support.h"
#include "world/bag.h"
#include "world/consortia.h"
#include "world/player.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Bag and slot have different values, so a request with the two fields swapped does not compare
// equal.
constexpr int32_t kBag = 1;
constexpr int32_t kSlot = 5;
constexpr int32_t kItemId = 1001;
constexpr int32_t kOwnId = 7;

// Starts a message with its total size at offset 0 and its type at offset 2, both 16 bits in the
// machine's byte order. The rest is zero, and that matters: tests compare whole messages, so a
// field the caller leaves alone is expected to be zero on the wire. The size must be at least 4.
Bytes Request(uint16_t type, uint16_t size) {
    Bytes m(size, 0);
    std::memcpy(m.data(), &size, 2);
    std::memcpy(m.data() + 2, &type, 2);
    return m;
}
void Put16(Bytes& m, size_t at, int16_t v) { std::memcpy(m.data() + at, &v, 2); }
void Put32(Bytes& m, size_t at, int32_t v) { std::memcpy(m.data() + at, &v, 4); }
// Copies the characters without a terminator and without a bounds check. The end of the text comes
// from the zero fill of Request, so the text must be shorter than its field: "Hero" at 8 fills
// bytes 8 to 11 and byte 12 ends it.
void PutText(Bytes& m, size_t at, const std::string& text) {
    std::memcpy(m.data() + at, text.data(), text.size());
}
// The party's 136-byte record: an id and two 64-byte names.
Bytes TeamRecord(uint16_t type, int32_t id, const std::string& first, const std::string& second) {
    // The offsets add up as 4 bytes of header, 4 of id and 64 of the first name, which puts the
    // second name at 72 and the end at 72 + 64 = 136.
    Bytes m = Request(type, 136);
    Put32(m, 4, id);
    PutText(m, 8, first);
    PutText(m, 72, second);
    return m;
}
Bytes GuildDuty(const std::string& member, int8_t duty) {
    // The player's own name is at 4, the other member's at 37, and the duty is the last byte, 69
    // of 70.
    Bytes m = Request(MSG_CONSORTIA_DUTY, 70);
    PutText(m, 4, "Hero");
    PutText(m, 37, member);
    m[69] = static_cast<unsigned char>(duty);
    return m;
}
Bytes GuildResponse(const std::string& inviter, uint8_t refuse) {
    // Bytes 4 to 7 stay zero. The last byte, 43, carries the answer: 0 when OK was pressed, 1 for
    // Cancel.
    Bytes m = Request(MSG_CONSORTIA_RESPONSE, 44);
    Put32(m, 8, kOwnId);
    PutText(m, 12, inviter);
    m[43] = refuse;
    return m;
}
// A master and apprentice record from "Mia" to the player, with its operation.
Bytes PrenticeRecord(int32_t operation) {
    Bytes m = Request(MSG_PRENTICE, 72);
    // An invitation arrives with operation 0. The cases expect the same record back with only this
    // field changed, 6 for OK and 7 for Cancel, so both names stay in the order they came in.
    Put32(m, 4, operation);
    PutText(m, 8, "Mia");
    PutText(m, 40, "Hero");
    return m;
}

// Drives the real message box with a fake net client in place of the connection. A test puts the
// box and the windows into the state a question would find, calls Press with the code and the
// button, and then compares net.sent with the expected bytes and looks at what changed in the
// windows or on the player.
class MessageBoxActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string root = windowstest::UseContentLocalization();
        g_pGUIManager = fixture.gui;
        g_pNetClient = &net;
        ASSERT_TRUE(TextTable::Instance()->Load());
        // The player is in the scene, as the party's answers need.
        MainPlayer = GetMainModuleState().registry.AddPlayer(kOwnId, "Hero", 0.0f, 0.0f, 1);
        ASSERT_TRUE(windowstest::LoadBaseLayouts(root));
        box = MessageBoxUI::GetInstance();
        ASSERT_TRUE(box->Init());
        ASSERT_TRUE(HandUI::GetInstance()->Init());
        // A piece of armour the player may wear, so that using it goes out as a request.
        armour.id = kItemId;
        armour.equip = true;
        armour.slotType = EquipSlotPet;
        // Two bags make index 1, kBag, exist. One test lowers the count to 1 to take that bag away
        // again.
        MainPlayer->SetBagCount(2);
    }
    void TearDown() override {
        // The windows go before the player, the net client and the GUI manager, which they were
        // set up with. A test that stops early or does not drop its windows is also covered by
        // this call.
        DropWindows();
        HandUI::DestroyInstance();
        MessageBoxUI::DestroyInstance();
        InterfaceMgr::Release();
        delete TextTable::Instance();
        // The player came from the registry, so it is released there and not deleted here;
        // MainPlayer is cleared straight after because it no longer points to anything.
        GetMainModuleState().registry.ReleaseAll();
        MainPlayer = nullptr;
        g_pNetClient = nullptr;
        g_pGUIManager = nullptr;
    }
    // The windows the questions act through, fresh for every case.
    void MakeWindows() {
        // GetInstance makes each window, while the cases reach it through Find and use the result
        // unchecked, so this has to run before any of them. NPCTradeUI is not made here; the sale
        // case makes its own.
        ItemBagsUI::GetInstance();
        QuestInfoUI::GetInstance();
        StallBuyUI::GetInstance();
        CRelationUI::GetInstance()->SetPlayer(MainPlayer);
        CConsortiaUI::GetInstance();
        worldtest::MakeNoticeFeed();
        // With a single kind let through, the disbanding case can expect exactly one line in the
        // feed.
        worldtest::ShowOnlyNoticeKind(PERSONAL_MSG_CONSORTIA);
        TargetInfo::GetInstance();
        CPrentice::GetInstance()->SetReady(true);
    }
    void DropWindows() {
        // Runs at the end of a case and once more in TearDown, so every DestroyInstance here has
        // to cope with a window that is already gone or, like NPCTradeUI in most cases, was not
        // made.
        ItemBagsUI::DestroyInstance();
        NPCTradeUI::DestroyInstance();
        QuestInfoUI::DestroyInstance();
        StallBuyUI::DestroyInstance();
        CRelationUI::DestroyInstance();
        CConsortiaUI::DestroyInstance();
        worldtest::DropNoticeFeed();
        TargetInfo::DestroyInstance();
        CPrentice::DestroyInstance();
    }
    ItemRecord& item() { return MainPlayer->bags[kBag].slots[kSlot]; }
    // The guild "Oaks", and the member the relation window selected.
    void InGuild(const std::string& selected = "Ann") {
        // Needs MakeWindows first, since the selection is written into the existing relation
        // window. The guild belongs to the player and outlives the windows, so the case loop
        // resets it separately.
        MainPlayer->consortia = std::make_unique<Consortia>();
        std::snprintf(MainPlayer->consortia->name, sizeof MainPlayer->consortia->name, "Oaks");
        CRelationUI::Find()->SetSelectedMemberName(selected);
    }
    void SetBoxName(const char* name) { std::snprintf(box->name, sizeof box->name, "%s", name); }
    // The invitation the master and apprentice page keeps, as the server's message brings it.
    void PrenticeInvitation() {
        const Bytes message = PrenticeRecord(0);
        // The bytes are a named local because the packet is built from a pointer to them, and they
        // have to last until OnInvite has returned.
        CPrentice::Find()->OnInvite(NetPacket(message.data(), static_cast<uint16_t>(message.size())));
        // A failed ASSERT leaves only this helper; the calling case still goes on to its press.
        ASSERT_TRUE(CPrentice::Find()->HasPendingRequest());
    }
    // The box asked about the bag item, as the bags window opens it.
    void AskAboutItem(int32_t position = -1) {
        // The question names its item by id, bag and slot and not by pointer, so the answer has to
        // look the item up again and can notice that it changed. The position is the target of an
        // equip; use and sale pass the default of -1.
        box->p1 = kItemId;
        box->p2 = kBag;
        box->p3 = kSlot;
        box->p4 = position;
    }
    // The player's press on OK or Cancel of the box opened with `code`, as the box element
    // reports it before it hides itself.
    bool Press(int32_t code, bool ok) {
        // Calls OnEvent directly instead of going through mouse input. The event's caller is the
        // inner box element, and the button is told apart only by guiKind. The result is what
        // OnEvent returned.
        box->Show(true);
        box->code = code;
        UI::GUIEvent event;
        event.caller = box->GetBox();
        event.guiKind = ok ? UI::MessageBoxOK : UI::MessageBoxCancel;
        const bool answer = box->OnEvent(&event);
        // Hidden only after the answer, so a handler runs with the box still showing and the next
        // press starts from a closed one.
        box->Show(false);
        return answer;
    }
    Bytes CancelQuest(int32_t quest) {
        Bytes m = Request(MSG_NPCCANCELQUEST, 20);
        // The quest id sits at 12; bytes 4 to 11 are expected to be zero.
        Put32(m, 12, quest);
        return m;
    }

    testsupport::ScopedTempDir dir;
    uitest::GUIFixture fixture;
    FakeNetClient net;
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
    // The expected message is the bytes of the struct itself, taken once every field is filled,
    // since OK has to send the prepared request unaltered.
    const auto* purchaseBytes = reinterpret_cast<const unsigned char*>(&purchase);
    const Bytes bought(purchaseBytes, purchaseBytes + sizeof purchase);
    // Puts the item in question on the cursor, so that a Cancel case can tell whether the answer
    // lets go of it.
    const auto holdItem = [&] { HandUI::Find()->PickItem(kSlot, HandUI::BagItem, &item(), kBag); };
    const auto cursorHolds = [](bool holding) {
        // The inner lambda copies the flag because the check runs long after this call has
        // returned; a reference would then point at a dead parameter.
        return [holding] { EXPECT_EQ(HandUI::Find()->IsHolding(), holding); };
    };
    // The box's name and the player's stored inviter name are different people, which shows where
    // each answer takes its name from. An invitation is answered with the box's "Ann" and the
    // stored id 20, while a request to join invites the stored "Bob" under the player's own id.
    const auto teamInviter = [&](const char* boxName) {
        return [this, boxName] {
            SetBoxName(boxName);
            MainPlayer->teamInviterId = 20;
            MainPlayer->teamInviterName = "Bob";
        };
    };
    Bytes memberDel = Request(MSG_CONSORTIA_MEMBER_DEL, 40);
    Put32(memberDel, 4, kOwnId);
    PutText(memberDel, 8, "Ann");
    Bytes exit = Request(MSG_CONSORTIA_EXIT, 70);
    PutText(exit, 4, "Hero");
    Bytes dismiss = Request(MSG_CONSORTIA_DISMISS, 36);
    PutText(dismiss, 4, "Hero");
    Bytes repRemove = Request(_MSG_REPETITION_INVITE, 36);
    PutText(repRemove, 4, "Cid");
    const auto repList = [&] {
        SetBoxName("Cid");
        // Rows are built while the window shows; showing it asks for the apprentice list.
        CRelationUI::Find()->Show(true);
        net.sent.clear();
        // "Cid" is listed twice, at rows 1 and 3, and row 1 is the active one. After OK the list
        // is expected to be "Ann" and "Dee", so the removal goes by name and takes both rows, not
        // just the selected one.
        for (const char* name : {"Ann", "Cid", "Dee", "Cid"}) {
            MemberEntry member{};
            std::snprintf(member.name, sizeof member.name, "%s", name);
            CRelationUI::Find()->AddRepMember(member);
        }
        CRelationUI::Find()->SetActiveRepRow(1);
    };
    const auto repMembers = [](std::vector<std::string> names) {
        return [names] { EXPECT_EQ(CRelationUI::Find()->GetRepMembers(), names); };
    };
    // An item nothing was asked for keeps the state ITEM_FREE; after OK it is ITEM_USE_WAITING for
    // an equip or ITEM_FOR_SALE for a sale.
    const auto noCall = [&] { EXPECT_EQ(item().state, ITEM_FREE); };
    // The destination comes first, at 8 and 10, and the source after it, at 12 and 14: position 7
    // with -1, then bag 1 and slot 5. The 7 is the position given to AskAboutItem and has nothing
    // to do with kOwnId, which happens to have the same value.
    Bytes move = Request(MSG_MOVE_ITEM, 80);
    Put16(move, 8, 7);
    Put16(move, 10, -1);
    Put16(move, 12, kBag);
    Put16(move, 14, kSlot);
    Bytes sell = Request(MSG_SELL, 8);
    Put16(sell, 4, kBag);
    Put16(sell, 6, kSlot);

    // The sent messages are compared in full and in order, and an empty list means that the press
    // must send nothing. The check may be left empty when the messages say it all.
    struct Case {
        const char* label;
        int32_t code;
        bool ok;
        std::function<void()> prepare;
        std::vector<Bytes> sent;
        std::function<void()> check;
    };
    // All rows run within one test, so a row must prepare whatever it depends on. The loop renews
    // the windows, the guild, the box's name, the item and the cursor. Other things carry over
    // from earlier rows, such as the player's level, the team inviter and the box's p1 to p4.
    const Case cases[] = {
        {"bind on use, OK: used",
         MSGBOX_USE_BINDING_ITEM,
         true,
         [&] { AskAboutItem(); },
         {use},
         [&] { EXPECT_NE(item().state, ITEM_FREE); }},
        {"bind on use, Cancel: the cursor lets go",
         MSGBOX_USE_BINDING_ITEM,
         false,
         [&] {
             AskAboutItem();
             holdItem();
         },
         {},
         cursorHolds(false)},
        {"bind on equip, OK: moved to the position",
         MSGBOX_EQUIP_BINDING_ITEM,
         true,
         [&] {
             AskAboutItem(7);
             MainPlayer->level = 1;  // the armour's own level
         },
         {move},
         [&] { EXPECT_EQ(item().state, ITEM_USE_WAITING); }},
        {"bind on equip, Cancel: the cursor lets go",
         MSGBOX_EQUIP_BINDING_ITEM,
         false,
         [&] {
             AskAboutItem(7);
             holdItem();
         },
         {},
         [&] {
             cursorHolds(false)();
             noCall();
         }},
        {"sale, OK: sold",
         MSGBOX_SELL_ITEM,
         true,
         [&] {
             AskAboutItem();
             NPCTradeUI::GetInstance()->Show(true);
         },
         {sell},
         [&] { EXPECT_EQ(item().state, ITEM_FOR_SALE); }},
        {"sale, Cancel: the cursor keeps its item",
         MSGBOX_SELL_ITEM,
         false,
         [&] {
             AskAboutItem();
             holdItem();
         },
         {},
         [&] {
             cursorHolds(true)();
             noCall();
         }},
        {"quest cancel, OK: the selected quest",
         MSGBOX_QUEST_CANCEL,
         true,
         [] { QuestInfoUI::Find()->selectedQuest = 12; },
         {CancelQuest(12)},
         {}},
        {"quest cancel, OK without a selected quest", MSGBOX_QUEST_CANCEL, true, [] {}, {}, {}},
        {"quest cancel, Cancel",
         MSGBOX_QUEST_CANCEL,
         false,
         [] { QuestInfoUI::Find()->selectedQuest = 12; },
         {},
         {}},
        {"team invitation, OK: accepted for the box's name",
         MSGBOX_TEAM_INVITATION,
         true,
         teamInviter("Ann"),
         {TeamRecord(MSG_TEAM_ACCEPT, 20, "Ann", "Hero")},
         {}},
        {"team invitation, Cancel: refused",
         MSGBOX_TEAM_INVITATION,
         false,
         teamInviter("Ann"),
         {TeamRecord(MSG_TEAM_REFUSE, 20, "Ann", "Hero")},
         {}},
        {"team request, OK: the requester is invited",
         MSGBOX_TEAM_REQUEST,
         true,
         teamInviter("Ann"),
         {TeamRecord(MSG_TEAM, kOwnId, "Hero", "Bob")},
         {}},
        {"team request, Cancel", MSGBOX_TEAM_REQUEST, false, teamInviter("Ann"), {}, {}},
        {"member removal, OK: the selected member",
         MSGBOX_GUILD_MEMBER_REMOVE,
         true,
         [&] { InGuild(); },
         {memberDel},
         {}},
        {"member removal, OK with no member selected",
         MSGBOX_GUILD_MEMBER_REMOVE,
         true,
         [&] { InGuild(""); },
         {},
         {}},
        {"member removal, Cancel", MSGBOX_GUILD_MEMBER_REMOVE, false, [&] { InGuild(); }, {}, {}},
        {"leaving the guild, OK", MSGBOX_GUILD_LEAVE, true, [&] { InGuild(); }, {exit}, {}},
        {"leaving the guild, Cancel", MSGBOX_GUILD_LEAVE, false, [&] { InGuild(); }, {}, {}},
        {"disbanding, OK: the guild's data goes at once",
         MSGBOX_GUILD_DISBAND,
         true,
         [&] {
             InGuild();
             // The guild info is filled and the invite button enabled beforehand, so that finding
             // them gone and disabled afterwards proves that the answer did it.
             CRelationUI::Find()->RefreshGuildInfo();
             TargetInfo::Find()->EnableGuildInviteButton();
         },
         {dismiss},
         [] {
             // No server message is delivered between the press and these checks, so the clearing
             // has to happen in the OK answer itself.
             EXPECT_EQ(MainPlayer->consortia, nullptr);
             EXPECT_FALSE(CRelationUI::Find()->HasGuildInfo());
             EXPECT_TRUE(CRelationUI::Find()->AreGuildMembersCleared());
             EXPECT_FALSE(TargetInfo::Find()->IsGuildInviteButtonEnabled());
             // Only the guild's kind shows.
             EXPECT_EQ(worldtest::NoticeLines().size(), 1u);
         }},
        {"disbanding, Cancel: the guild stays",
         MSGBOX_GUILD_DISBAND,
         false,
         [&] { InGuild(); },
         {},
         [] { EXPECT_NE(MainPlayer->consortia, nullptr); }},
        {"appointing, Cancel",
         MSGBOX_GUILD_APPOINT,
         false,
         [&] {
             InGuild();
             // With OK this button would send a duty, so only the Cancel keeps the request from
             // going out.
             CRelationUI::Find()->SetLastDutyButtonId(129802);
         },
         {},
         {}},
        {"guild invitation, OK: joined",
         MSGBOX_GUILD_INVITATION,
         true,
         [&] { SetBoxName("Ann"); },
         {GuildResponse("Ann", 0)},
         {}},
        {"guild invitation, Cancel: declined",
         MSGBOX_GUILD_INVITATION,
         false,
         [&] { SetBoxName("Ann"); },
         {GuildResponse("Ann", 1)},
         {}},
        {"dungeon team removal, OK: the selected name leaves the list",
         MSGBOX_REPETITION_REMOVE,
         true,
         repList,
         {repRemove},
         repMembers({"Ann", "Dee"})},
        {"dungeon team removal, Cancel",
         MSGBOX_REPETITION_REMOVE,
         false,
         repList,
         {},
         repMembers({"Ann", "Cid", "Dee", "Cid"})},
        {"master invitation, OK: accepted",
         MSGBOX_PRENTICE_INVITATION,
         true,
         [&] { PrenticeInvitation(); },
         {PrenticeRecord(6)},
         [] { EXPECT_FALSE(CPrentice::Find()->HasPendingRequest()); }},
        {"master invitation, Cancel: refused",
         MSGBOX_PRENTICE_INVITATION,
         false,
         [&] { PrenticeInvitation(); },
         {PrenticeRecord(7)},
         {}},
        {"master invitation, OK with nothing prepared", MSGBOX_PRENTICE_INVITATION, true, [] {}, {}, {}},
        {"master leaving, OK: the record as prepared",
         MSGBOX_PRENTICE_LEAVE,
         true,
         [&] { PrenticeInvitation(); },
         {PrenticeRecord(0)},
         {}},
        {"master leaving, Cancel", MSGBOX_PRENTICE_LEAVE, false, [&] { PrenticeInvitation(); }, {}, {}},
        {"chairmanship, OK: to the candidate",
         MSGBOX_CHANGE_CHAIRMAN,
         true,
         [&] {
             InGuild();
             // The candidate is kept by the guild window. OK sends it in the same message as an
             // appointment but with duty 6, beyond the 0 to 3 that the duty buttons give.
             CConsortiaUI::Find()->chairCandidate = "Ann";
         },
         {GuildDuty("Ann", 6)},
         {}},
        {"chairmanship, OK without a candidate", MSGBOX_CHANGE_CHAIRMAN, true, [&] { InGuild(); }, {}, {}},
        {"chairmanship, Cancel",
         MSGBOX_CHANGE_CHAIRMAN,
         false,
         [&] {
             InGuild();
             CConsortiaUI::Find()->chairCandidate = "Ann";
         },
         {},
         {}},
        {"stall purchase, OK: the prepared request as it is",
         MSGBOX_STALL_BIJOU_PURCHASE,
         true,
         [&] {
             // From a seller still in view, whose slot still offers the good at the price asked.
             CPlayer* seller = GetMainModuleState().registry.AddPlayer(77, "Trader", 0.0f, 0.0f, 1);
             seller->stall.viewedItems[4].base = &armour;
             // Slot 4 is the slot named in the request, id 77 is its seller, and the 0 and 5 are
             // the same pair that the pending purchase below carries, so the offer still agrees
             // with the question.
             seller->stall.slots[4] = StallSlot{&seller->stall.viewedItems[4], 0, 5, 0, {0, 0}};
             StallBuyUI::Find()->SetSeller(seller);
             StallBuyUI::Find()->pendingPurchase = StallBuyUI::PendingPurchase{purchase, 0, 5};
         },
         {bought},
         [] { EXPECT_FALSE(StallBuyUI::Find()->pendingPurchase); }},
        {"stall purchase, OK with nothing prepared", MSGBOX_STALL_BIJOU_PURCHASE, true, [] {}, {}, {}},
        {"stall purchase, Cancel: the hidden window shows again",
         MSGBOX_STALL_BIJOU_PURCHASE,
         false,
         [&] {
             // No seller is set here: Cancel has to work from the pending purchase alone, dropping
             // it and bringing the window back.
             StallBuyUI::Find()->pendingPurchase = StallBuyUI::PendingPurchase{purchase, 0, 5};
         },
         {},
         [] {
             EXPECT_TRUE(StallBuyUI::Find()->IsShown());
             EXPECT_FALSE(StallBuyUI::Find()->pendingPurchase);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MakeWindows();
        MainPlayer->consortia.reset();
        SetBoxName("");
        // A whole new record, because an earlier row's OK leaves the item waiting or for sale, and
        // that would upset the rows that expect ITEM_FREE.
        item() = ItemRecord{};
        item().base = &armour;
        // The cursor's window is made in SetUp and stays for the whole test, so an item that the
        // previous row left held has to be taken off by hand.
        HandUI::Find()->Clear();
        // Cleared after the windows are made, so nothing sent while making them counts. Anything
        // that prepare sends does count, which is why repList clears the list again itself.
        net.sent.clear();
        c.prepare();
        EXPECT_FALSE(Press(c.code, c.ok));
        EXPECT_EQ(net.sent, c.sent);
        if (c.check) c.check();
        DropWindows();
    }
}

TEST_F(MessageBoxActionsTest, AnAppointmentSendsTheDutyButtonsPlaceOnlyForTheFourDutyButtons) {
    struct Case {
        // The duty is the button id less 129801, so 129801 sends 0 and 129804 sends 3. The ids
        // 129800 and 129805 are the neighbours just outside the range and must send nothing.
        int32_t button;
        std::vector<Bytes> sent;
    } cases[] = {
        {129800, {}}, {129801, {GuildDuty("Ann", 0)}}, {129804, {GuildDuty("Ann", 3)}}, {129805, {}}, {0, {}},
    };
    MakeWindows();
    // Done once for all rows: the guild and the selected "Ann" have to survive each press, or the
    // later rows would have nobody to appoint.
    InGuild();
    for (const Case& c : cases) {
        net.sent.clear();
        CRelationUI::Find()->SetLastDutyButtonId(c.button);
        Press(MSGBOX_GUILD_APPOINT, true);
        EXPECT_EQ(net.sent, c.sent) << c.button;
    }
    // No member selected: nothing, whatever the button.
    net.sent.clear();
    CRelationUI::Find()->SetSelectedMemberName("");
    // This button sends a duty when a member is selected, so the missing selection is the only
    // thing left to stop the request.
    CRelationUI::Find()->SetLastDutyButtonId(129802);
    Press(MSGBOX_GUILD_APPOINT, true);
    EXPECT_TRUE(net.sent.empty());
    DropWindows();
}

TEST_F(MessageBoxActionsTest, TheCodesThatOnlyCloseDoNothingElse) {
    // 8 and 25 are notices; no window opens 6, 18, 22 and 30.
    for (int32_t code : {6, int32_t{MSGBOX_GUILD_NOTICE}, 18, 22, 25, 30})
        for (bool ok : {true, false}) {
            MakeWindows();
            AskAboutItem();
            item().base = &armour;
            // The box asks about a valid item and the cursor holds it, so a code that acted like
            // one of the bag questions would show up as a sent request or an empty cursor.
            HandUI::Find()->PickItem(kSlot, HandUI::BagItem, &item(), kBag);
            EXPECT_FALSE(Press(code, ok)) << code;
            EXPECT_TRUE(net.sent.empty()) << code;
            EXPECT_TRUE(HandUI::Find()->IsHolding()) << code;
            DropWindows();
        }
}

TEST_F(MessageBoxActionsTest, ABagQuestionAboutAnItemThatWentHandsNothingOn) {
    const ItemBase other{};
    // The three ways an item can go while the box is open: its slot is emptied, the slot holds an
    // item that is not the one in p1, or the whole bag is gone.
    const std::function<void()> meanwhile[] = {
        [&] { item().Clear(); },
        [&] { item().base = &other; },
        [&] { MainPlayer->SetBagCount(1); },
    };
    for (const auto& change : meanwhile) {
        MakeWindows();
        // Has to come before item(), which reaches into the second bag.
        MainPlayer->SetBagCount(2);
        item() = ItemRecord{};
        item().base = &armour;
        // The record is not restored between the codes, so the change stays in force for all
        // three, and the one check after the loop covers every press.
        for (int32_t code : {MSGBOX_USE_BINDING_ITEM, MSGBOX_EQUIP_BINDING_ITEM, MSGBOX_SELL_ITEM}) {
            AskAboutItem(3);
            change();
            Press(code, true);
        }
        EXPECT_TRUE(net.sent.empty());
        DropWindows();
    }
}

TEST_F(MessageBoxActionsTest, OnlyCodesInTheirButtonsColumnAct) {
    MakeWindows();
    int32_t ran = 0;
    // Counts its runs in the local variable, which it holds by reference, and returns false as the
    // cases above expect of every answer.
    const MessageBoxActions::Handler count = [&](MessageBoxUI&) {
        ++ran;
        return false;
    };
    // The relation window's "NotOnline" question uses a code past the table: it only closes.
    const int32_t codes[] = {29, 30, 32, -1};
    for (int32_t code : codes) MessageBoxActions::Register(code, count, count);
    // Each code is registered with the same handler for both buttons, so a count of 0 comes from
    // the limits of that button's column. Code 29 runs for both, 30 for OK but not for Cancel,
    // while 32 and -1 lie past either end.
    struct Case {
        int32_t code;
        bool ok;
        int32_t runs;
    } cases[] = {
        {29, true, 1}, {29, false, 1}, {30, true, 1}, {30, false, 0}, {32, true, 0}, {-1, false, 0},
    };
    for (const Case& c : cases) {
        ran = 0;
        Press(c.code, c.ok);
        EXPECT_EQ(ran, c.runs) << c.code << (c.ok ? " OK" : " Cancel");
    }
    // The handlers refer to a local of this test, and registering names no box that would take
    // them along when it is destroyed. They have to go before the test returns, or a later press
    // of these codes would write to a dead variable.
    for (int32_t code : codes) MessageBoxActions::Unregister(code);
}

TEST_F(MessageBoxActionsTest, TheLaterOfModalAreaAndTextSetsTheModalScreen) {
    auto* screen = dynamic_cast<UI::GUIModalScreen*>(box->GetBox()->parent);
    ASSERT_NE(screen, nullptr);
    const UI::GUIRect window{100, 300, 200, 500};
    const UI::GUIRect whole = g_pGUIManager->GetRect();
    box->SetModalArea(window);
    // Setting the text puts the blocked area back to the whole screen, so a caller that wants only
    // one window blocked must set the area after the text. The second half of the test does it in
    // that order.
    box->SetText(L"?");
    EXPECT_EQ(screen->blockRect, whole);
    box->SetModalArea(window);
    EXPECT_EQ(screen->blockRect, window);
}

}  // namespace
