/*
 * Checks what an NPC offers the player to click and what each click leads to: another window, a
 * request to the server, or a refusal notice. The fixture builds the windows and one merchant.
 * Each test then writes function masks, quest ids or quest records, calls Talk to refill the rows,
 * and reads the options back or clicks one by row number. Outcomes are read from which windows are
 * shown, from the bytes in client.sent and from the notice lines. Quest records, windows and text
 * tables are reached through shared instances, so TearDown has to undo what a test changed.
 */
#include "windows/npc_quest/npc_talk_ui.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/item_manager.h"
#include "data/quest_manager.h"
#include "data/text_table.h"
#include "handlers/pump_cases_fixture.h"
#include "peer/npc_quest_messages.h"
#include "protocol/message_id.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "ui/gui_element.h"
#include "ui/gui_list_box.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/npc_trade_ui.h"
#include "windows/items/storage_ui.h"
#include "windows/notice_feed_fixture.h"
#include "windows/npc_quest/npc_fun.h"
#include "windows/npc_quest/quest_view_ui.h"
#include "windows/window_lives.h"
#include "windows/window_test_support.h"
#include "world/consortia.h"
#include "world/npc.h"
#include "world/player.h"
#include "world/world_events.h"

// The talk window from its layout, filled for NPCs of the scene by the talk answer the peer
// builds, clicked as the option list reports its rows.
namespace {

constexpr int32_t kMerchantId = 5001;
constexpr int32_t kOfferedQuest = 12;
// Tests use this quest both as an offer and as a hand-in: being held rules out the first and
// allows the second.
constexpr int32_t kHeldQuest = 13;
// Id 0 is a real quest here. Options without a quest carry -1, so code that treated 0 as "no
// quest" would fail these tests.
constexpr int32_t kCompleteQuest = 0;
constexpr int32_t kFailedQuest = 1;
// TearDown resets exactly these records. A test that changes the record of another quest must add
// its id here, or the change stays in the shared manager for the next test.
constexpr int32_t kUsedQuests[] = {kOfferedQuest, kHeldQuest, kCompleteQuest, kFailedQuest};

using worldtest::Life;

// The windows that clicks open or report to. The talk window is not among them, because SetUp must
// load the layouts before calling its Init.
const worldtest::WindowLife kWindows[] = {
    worldtest::NoticeFeedLife(), Life<ItemBagsUI>(),  Life<NPCTradeUI>(),
    Life<StorageUI>(),           Life<QuestViewUI>(), Life<CNpcFun>(),
};

std::wstring Describe(const char* key) { return TextTable::Instance()->GetNPCDescription(key); }

// Holds the talk window and a merchant for every test, with helpers that fill the window and click
// it the way the running program would.
class NpcTalkTest : public worldtest::PumpCasesTest {
protected:
    void SetUp() override {
        PumpCasesTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the setup would carry on with a half-built scene.
        if (HasFatalFailure()) return;
        worldtest::MakeWindows(kWindows);
        ASSERT_TRUE(windowstest::LoadBaseLayouts(sbase::GetLocalizationRoot()));
        talk = NPCTalkUI::GetInstance();
        ASSERT_TRUE(talk->Init());
        main->SetBagCount(CPlayer::kBagCount);
        merchant = CreateNPC("npc_merchant", module(), kMerchantId, 2.0f, 2.0f);
        ASSERT_NE(merchant, nullptr);
    }
    void TearDown() override {
        NPCTalkUI::DestroyInstance();
        worldtest::DropWindows(kWindows);
        main->quests.clear();
        // The quest records belong to the shared manager, not to the player, so clearing the
        // player's quests alone would leave offered and known set.
        for (int32_t quest : kUsedQuests) QuestManager::Instance()->GetQuest(quest)->Reset();
        PumpCasesTest::TearDown();
    }

    // The merchant talks with these masks (its data already loaded, so nothing is asked).
    void Talk(int32_t functions, int32_t scripted) {
        // Option filling reads both masks from the NPC's values: index 0 holds the functions,
        // index 1 the scripted ones. Rows are rebuilt on each call, so a test may call this again
        // after changing quests or masks.
        merchant->flag = 1;
        merchant->values[0] = functions;
        merchant->values[1] = scripted;
        talk->SetOptions(*merchant);
        talk->Show(true);
    }
    // Reads back the text of each row in use, in row order, so that entry i belongs to option i.
    std::vector<std::wstring> Lines() const {
        std::vector<std::wstring> lines;
        for (size_t i = 0; i < talk->GetOptions().size(); ++i)
            lines.push_back(talk->GetLineText(static_cast<int32_t>(i)));
        return lines;
    }
    // Row `index` clicked as the list reports it.
    bool Click(int32_t index) {
        UI::GUIEvent event;
        event.type = UI::GUIEventGUI;
        event.guiKind = UI::ItemClicked;
        // Row elements have consecutive ids from kFirstRow. An index past the current options
        // still names an element when it is below kRows, which lets a test click an unused row.
        event.caller = g_pGUIManager->GetElementById(NPCTalkUI::kFirstRow + index, true);
        // The result is the window's own answer to the event, and tests check it: true for most
        // rows, false for a scripted option.
        return talk->OnEvent(&event);
    }
    static UI::IGUIElement* Element(int32_t id) { return g_pGUIManager->GetElementById(id, true); }
    static QuestRecord& Record(int32_t quest) { return *QuestManager::Instance()->GetQuest(quest); }
    // Puts the quest in the player's list in a given state. In these tests 3 shows as complete, 4
    // as incomplete, and 5 is the failed state that gets no line. The ASSERT leaves only this
    // helper, not the test that called it.
    void Hold(int32_t quest, int32_t state) {
        QuestEntry* entry = main->AcceptQuest(quest);
        ASSERT_NE(entry, nullptr);
        entry->state = state;
    }

    NPCTalkUI* talk = nullptr;
    // Points at an object of the scene. After the merchant is removed this must be set again
    // before use, as the last test does.
    CNPC* merchant = nullptr;
};

// Scripted lines need bit 0x200 and are keyed by the decimal value of their bit: 0b1011 has bits
// 1, 2 and 8, giving "1", "2" and "8". With 0x200 set the service lines are dropped, and without
// it the scripted mask is ignored, as the "nothing" case shows.
TEST_F(NpcTalkTest, TheMasksGiveTheLinesInTheirOrder) {
    const struct {
        const char* what;
        int32_t functions;
        int32_t scripted;
        std::vector<std::string> keys;
    } cases[] = {
        {"scripted functions 0b1011", 0x200, 0b1011, {"1", "2", "8"}},
        {"scripted functions exclude the services", 0x200 | 0x4 | 0x20, 0b100, {"4"}},
        {"Sell, Storage and MasterInvite", 0x4 | 0x20 | 0x100, 0, {"Sell", "MasterInvite", "Storage"}},
        {"every service",
         0x4 | 0x20 | 0x80 | 0x100 | 0x400,
         0,
         {"Sell", "MasterInvite", "Storage", "Consortia", "Designate"}},
        {"nothing", 0, 0b11, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Talk(c.functions, c.scripted);
        std::vector<std::string> keys;
        std::vector<std::wstring> texts;
        for (const NpcTalkOption& option : talk->GetOptions()) {
            keys.push_back(option.textKey);
            texts.push_back(Describe(option.textKey.c_str()));
        }
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(Lines(), texts);
        // Goes over all rows, not just the used ones: the cases share one window, so after the
        // five services the "nothing" case must hide rows that were visible before.
        for (int32_t row = 0; row < NPCTalkUI::kRows; ++row) {
            const bool used = row < static_cast<int32_t>(c.keys.size());
            EXPECT_EQ(Element(NPCTalkUI::kFirstRow + row)->visible, used) << row;
            EXPECT_EQ(Element(NPCTalkUI::kFirstLine + row)->visible, used) << row;
        }
    }
    // The NPC is remembered even though the last case gave no options.
    EXPECT_EQ(talk->GetOptionsNpc(), kMerchantId);
}

// Of the three offers, 12 is listed, 13 is dropped because the player holds it, and 2000 has no
// record. Of the three hand-ins, quest 0 (state 3) and 13 (state 4) are listed and quest 1 (state
// 5) is not.
TEST_F(NpcTalkTest, QuestLinesListOffersNotHeldAndHandInsInProgressOrComplete) {
    merchant->offeredQuests[0] = kOfferedQuest;
    merchant->offeredQuests[1] = kHeldQuest;
    merchant->offeredQuests[2] = 2000;  // no such quest: left out
    merchant->finishQuests[0] = kCompleteQuest;
    merchant->finishQuests[1] = kFailedQuest;
    merchant->finishQuests[2] = kHeldQuest;
    Record(kOfferedQuest).offered = 1;
    Record(kHeldQuest).offered = 1;
    Hold(kHeldQuest, 4);
    Hold(kCompleteQuest, 3);
    Hold(kFailedQuest, 5);
    Talk(0x1 | 0x2 | 0x4, 0);

    std::vector<std::pair<int32_t, int32_t>> shown;
    for (const NpcTalkOption& option : talk->GetOptions()) shown.emplace_back(option.kind, option.questId);
    // The Sell line comes first although its bit, 0x4, is the highest of the three; offers follow,
    // then hand-ins in the order of finishQuests.
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {0x4, -1}, {0x1, kOfferedQuest}, {0x2, kCompleteQuest}, {0x2, kHeldQuest}};
    EXPECT_EQ(shown, expected);
    const std::vector<std::wstring> lines = Lines();
    // Fatal on purpose, since the checks below index into the lines.
    ASSERT_EQ(lines.size(), 4u);
    const TextTable* texts = TextTable::Instance();
    const std::wstring offered = texts->GetQuestText(kOfferedQuest)->title;
    // The color code must follow the title directly, which leaves no room for a state in between.
    EXPECT_NE(lines[1].find(offered + L"|cffffffff"), std::wstring::npos) << "an offer has no state";
    EXPECT_EQ(lines[1].find(L"("), std::wstring::npos);
    EXPECT_NE(
        lines[2].find(L"(" + std::wstring(TextTable::Instance()->GetMessage("QuestStatusComplete")) + L")"),
        std::wstring::npos);
    EXPECT_NE(
        lines[3].find(L"(" + std::wstring(TextTable::Instance()->GetMessage("QuestStatusIncomplete")) + L")"),
        std::wstring::npos);

    // An offer the server took back is not listed.
    Record(kOfferedQuest).offered = 0;
    // Only the offer bit is set, so the quests still waiting for hand-in add no lines, and 13
    // remains out because it is held.
    Talk(0x1, 0);
    EXPECT_TRUE(talk->GetOptions().empty());
}

TEST_F(NpcTalkTest, TwentyLinesShowAndTheRestAreLeftOut) {
    // The lowest bits win: bits 0 to 19 fill the 20 rows, so the last key is 1 << 19 = 524288, and
    // bits 20 to 24 get no row.
    Talk(0x200, 0x1FFFFFF);  // 25 scripted functions
    ASSERT_EQ(talk->GetOptions().size(), 20u);
    EXPECT_EQ(talk->GetOptions().back().kind, 1 << 19);
    EXPECT_EQ(talk->GetOptions().back().textKey, "524288");
    EXPECT_TRUE(Element(NPCTalkUI::kFirstRow + 19)->visible);
}

// Uses the fullest list, the case in which a fixed-size body or frame would be overrun. Absolute
// rectangles are compared because row, body and frame need not share a parent.
TEST_F(NpcTalkTest, EveryOneOfTwentyRowsLiesInsideTheBodyAndTheFrame) {
    Talk(0x200, 0x1FFFFFF);
    ASSERT_EQ(talk->GetOptions().size(), 20u);
    const UI::GUIRect frame = Element(NPCTalkUI::kWindow)->GetAbsoluteRect();
    const UI::GUIRect body = Element(NPCTalkUI::kBody)->GetAbsoluteRect();
    for (int32_t row = 0; row < 20; ++row) {
        SCOPED_TRACE(row);
        const UI::GUIRect shown = Element(NPCTalkUI::kFirstRow + row)->GetAbsoluteRect();
        EXPECT_LE(shown.bottom, body.bottom);
        EXPECT_LE(body.bottom, frame.bottom);
        EXPECT_GE(shown.top, body.top);
    }
}

TEST_F(NpcTalkTest, TheListStandsFiftyBelowTheTextAndIsAsTallAsItsOptions) {
    const UI::IGUIElement* text = Element(NPCTalkUI::kTalkText);
    const auto* list = dynamic_cast<const UI::GUIListBox*>(Element(NPCTalkUI::kOptionList));
    ASSERT_NE(list, nullptr);
    // The empty list comes first and must have height 0; three options must then stretch the same
    // list to three row heights.
    for (int32_t scripted : {0, 0b111}) {
        Talk(0x200, scripted);
        const UI::GUIRect area = list->GetRelativeRect();
        EXPECT_EQ(text->GetRelativeRect().top, 0.0f);
        EXPECT_EQ(area.top, text->GetRelativeRect().bottom + NPCTalkUI::kListGap);
        EXPECT_EQ(area.Height(),
                  static_cast<float>(list->GetRowHeight() * static_cast<int32_t>(talk->GetOptions().size())));
    }
}

TEST_F(NpcTalkTest, SellOpensTheShopBesideTheBagsWhereTheTalkWas) {
    Talk(0x4 | 0x20, 0);
    UI::IGUIElement* window = talk->GetFrame();
    window->SetPosition(120.0f, 90.0f);
    EXPECT_TRUE(Click(0));
    EXPECT_FALSE(talk->IsShown());
    EXPECT_TRUE(ItemBagsUI::Find()->IsShown());
    EXPECT_TRUE(NPCTradeUI::Find()->IsShown());
    // Closing the talk must also clear the list's selection.
    EXPECT_EQ(dynamic_cast<UI::GUIListBox*>(Element(NPCTalkUI::kOptionList))->GetActive(), -1);

    // The bags are hidden again so that the storage click alone has to bring them back. Sell is
    // row 0 and Storage row 1.
    ItemBagsUI::Find()->Show(false);
    Talk(0x4 | 0x20, 0);
    EXPECT_TRUE(Click(1));
    EXPECT_TRUE(StorageUI::Find()->IsShown());
    EXPECT_TRUE(ItemBagsUI::Find()->IsShown());
    EXPECT_TRUE(client.sent.empty());
}

// The record's known field decides the path: while it is unset a click sends a request and opens
// nothing, and once it is set the click opens the dialogue at once.
TEST_F(NpcTalkTest, AnOfferIsAskedForOnceThenTheDialogueOpens) {
    merchant->offeredQuests[0] = kOfferedQuest;
    Record(kOfferedQuest).offered = 1;
    Talk(0x1, 0);
    EXPECT_TRUE(Click(0));
    EXPECT_FALSE(talk->IsShown());
    ASSERT_EQ(client.sent.size(), 1u);
    const std::vector<uint8_t>& request = client.sent[0];
    ASSERT_EQ(request.size(), 12u);
    uint16_t size = 0;
    uint16_t type = 0;
    int32_t quest = 0;
    // The size is in bytes 0 and 1, the type in 2 and 3, and the quest id in 8 to 11. The fields
    // are copied out because the byte buffer promises no alignment for wider types.
    std::memcpy(&size, request.data(), 2);
    std::memcpy(&type, request.data() + 2, 2);
    std::memcpy(&quest, request.data() + 8, 4);
    EXPECT_EQ(size, 12);
    EXPECT_EQ(type, MSG_NPC_QUESTVIEW);
    EXPECT_EQ(quest, kOfferedQuest);
    EXPECT_FALSE(QuestViewUI::Find()->IsShown());

    // Set by hand in place of a server answer, so this half depends only on the click.
    Record(kOfferedQuest).known = 1;
    Talk(0x1, 0);
    EXPECT_TRUE(Click(0));
    EXPECT_EQ(client.sent.size(), 1u) << "no second request";
    EXPECT_EQ(QuestViewUI::Find()->GetQuest(), &Record(kOfferedQuest));
    EXPECT_TRUE(QuestViewUI::Find()->IsShown());
}

// The server's answer to an offer's question opens the dialogue for the NPC that offered it, so
// that NPC leaving still takes the dialogue with it.
TEST_F(NpcTalkTest, TheAnswerToAnOfferKeepsTheDialogueWithItsNpc) {
    merchant->offeredQuests[0] = kOfferedQuest;
    Record(kOfferedQuest).offered = 1;
    Talk(0x1, 0);
    EXPECT_TRUE(Click(0));
    ASSERT_EQ(client.sent.size(), 1u);
    // The dialogue is opened here by the message and not by the click, so the link to the merchant
    // has to come through the answer.
    Receive(peer::NpcQuestView(kMerchantId, kOfferedQuest, peer::QuestBlock{}));
    EXPECT_EQ(QuestViewUI::Find()->GetQuest(), &Record(kOfferedQuest));
    ASSERT_TRUE(QuestViewUI::Find()->IsShown());
    module().RemoveObjectById(kMerchantId);
    EXPECT_FALSE(QuestViewUI::Find()->IsShown());
}

// The checks run in the order guild, level, charter. The first case fails both guild and level
// (10) and must report only the guild; 29 then fails on level alone, and 30 passes it, leaving the
// missing charter.
TEST_F(NpcTalkTest, FoundingAGuildIsRefusedByTheFirstCheckThatFails) {
    const int32_t charter = NPCTalkUI::kConsortiaCharter;
    const struct {
        const char* what;
        bool inGuild;
        uint8_t level;
        bool charterHeld;
        const char* error;
    } cases[] = {
        {"in a guild whatever the level", true, 10, true, "ERROR_0359"},
        {"level 29", false, 29, true, "ERROR_035B"},
        {"level 30 without the charter", false, 30, false, "ERROR_035E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        main->consortia = c.inGuild ? std::make_unique<Consortia>() : nullptr;
        main->level = c.level;
        // Without this the charter given in the level 29 case would still be in the bag when the
        // last case needs it absent.
        for (int32_t slot = 0; slot < Bag::kSlots; ++slot) main->bags[0].ClearSlot(slot);
        if (c.charterHeld) {
            ItemData data;
            data.itemId = charter;
            data.count = 1;
            ItemManager::Instance()->CreateItem(&data, &main->bags[0].slots[0]);
        }
        // Notices pile up over the cases, so each case expects exactly one more than before and
        // looks at the newest.
        const size_t before = worldtest::NoticeLines().size();
        Talk(0x80, 0);
        EXPECT_TRUE(Click(0));
        EXPECT_FALSE(talk->IsShown());
        const std::vector<std::wstring> notices = worldtest::NoticeLines();
        ASSERT_EQ(notices.size(), before + 1);
        EXPECT_NE(notices.back().find(TextTable::Instance()->GetErrorMessage(c.error)), std::wstring::npos);
    }
    main->consortia.reset();
}

TEST_F(NpcTalkTest, DesignateAsksForIdentificationAndOtherRowsDoNothing) {
    Talk(0x400, 0);
    EXPECT_TRUE(Click(0));
    ASSERT_EQ(client.sent.size(), 1u);
    // Little-endian: size 8, then type 0x27b2, then four zero bytes.
    const std::vector<uint8_t> expected = {8, 0, 0xb2, 0x27, 0, 0, 0, 0};
    EXPECT_EQ(client.sent[0], expected);

    Talk(0x400, 0);
    // Only row 0 is in use. The click still counts as handled, but it neither closes the talk nor
    // sends anything.
    EXPECT_TRUE(Click(5)) << "a row beyond the options";
    EXPECT_TRUE(talk->IsShown());
    EXPECT_EQ(client.sent.size(), 1u);
}

TEST_F(NpcTalkTest, AScriptedOptionAsksForItsFunctionAndClosesTheTalk) {
    Talk(0x200, 0b1011);
    // Row 1 is the second set bit of 0b1011, which is function 2.
    EXPECT_FALSE(Click(1)) << "left to the function dialog";
    EXPECT_FALSE(talk->IsShown());
    ASSERT_EQ(client.sent.size(), 1u);
    const std::vector<uint8_t>& request = client.sent[0];
    ASSERT_EQ(request.size(), 92u);
    int32_t fields[3] = {};
    uint16_t type = 0;
    std::memcpy(&type, request.data() + 2, 2);
    // Three integers follow the size and type: the NPC id at byte 4, the function at 8 and the
    // first choice at 12. The quest request differs, with its quest id at byte 8.
    std::memcpy(fields, request.data() + 4, sizeof fields);
    EXPECT_EQ(type, MSG_NPCFUN);
    EXPECT_EQ(fields[0], kMerchantId);
    EXPECT_EQ(fields[1], 2) << "the second line's function";
    EXPECT_EQ(fields[2], 2) << "the function is the first chosen value";
    EXPECT_EQ(CNpcFun::Find()->GetChoices(), std::vector<int32_t>{2});
}

// Unlike an offer, a hand-in opens its dialogue at once: nothing here sets known, and still no
// request goes out.
TEST_F(NpcTalkTest, AHandInOpensTheDialogueToCompleteTheQuest) {
    merchant->finishQuests[0] = kCompleteQuest;
    Hold(kCompleteQuest, 3);
    Talk(0x2, 0);
    ASSERT_EQ(talk->GetOptions().size(), 1u);
    EXPECT_TRUE(Click(0));
    EXPECT_FALSE(talk->IsShown());
    EXPECT_TRUE(QuestViewUI::Find()->IsShown());
    EXPECT_EQ(QuestViewUI::Find()->GetQuest(), &Record(kCompleteQuest));
    EXPECT_TRUE(client.sent.empty());
}

// The merchant's windows, each opened as the player opens it (the warehouse and the hand-in
// from the talk, the shop with the goods, the function dialog with its page, the talk last),
// end with the merchant, whatever the player targets: when it leaves the scene, when the player
// walks out of its reach, when the target is cleared and when automatic fighting starts.
TEST_F(NpcTalkTest, TheNpcsWindowsEndWithTheNpcWhateverThePlayerTargets) {
    CNPC* other = CreateNPC("npc_scribe", module(), kMerchantId + 1, -1.0f, 0.0f);
    ASSERT_NE(other, nullptr);
    Hold(kCompleteQuest, 3);
    // Refills the talk, then finds the row by its kind, so the caller needs no row numbers. The
    // finish quest is written each time because a recreated merchant starts without it. Returns
    // false when no row has that kind.
    const auto clickKind = [&](int32_t kind) {
        merchant->finishQuests[0] = kCompleteQuest;
        Talk(NPC_FUNCTION_STORAGE | NPC_FUNCTION_QUEST_HAND_IN, 0);
        for (size_t row = 0; row < talk->GetOptions().size(); ++row)
            if (talk->GetOptions()[row].kind == kind) return Click(static_cast<int32_t>(row));
        return false;
    };
    const auto openEverything = [&] {
        EXPECT_TRUE(clickKind(NPC_FUNCTION_STORAGE));
        EXPECT_TRUE(clickKind(NPC_FUNCTION_QUEST_HAND_IN));
        const std::vector<uint8_t> page = peer::LuaFullWin(kMerchantId, 1, {7, 9}, 0);
        EXPECT_TRUE(CNpcFun::Find()->SetOptions(page.data(), page.size()));
        CNpcFun::Find()->Show(true);
        NPCTradeUI::Find()->Fill(*merchant);
        NPCTradeUI::Find()->Show(true);
        // Must come last, since each click above closes the talk.
        Talk(NPC_FUNCTION_STORAGE, 0);
    };
    // Names are added in the same order as in the expected list, so the two can be compared
    // directly.
    const auto shown = [] {
        std::vector<std::string> names;
        if (NPCTalkUI::Find()->IsShown()) names.emplace_back("talk");
        if (NPCTradeUI::Find()->IsShown()) names.emplace_back("shop");
        if (StorageUI::Find()->IsShown()) names.emplace_back("warehouse");
        if (QuestViewUI::Find()->IsShown()) names.emplace_back("quest");
        if (CNpcFun::Find()->IsShown()) names.emplace_back("functions");
        return names;
    };
    const std::vector<std::string> all = {"talk", "shop", "warehouse", "quest", "functions"};
    // The player stands at the origin, the merchant at (2, 2) and the scribe beside the player.
    const auto walk = [&](float x) {
        main->SetPosition(x, 0.0f);
        // The event reports any target as near, so a target's distance cannot be what closes the
        // windows. At x = -4 the scribe is 3 away and the merchant about 6.3; at -0.5 the merchant
        // is about 3.2 away and everything stays open.
        const CGameObject* target = main->GetTarget();
        WorldEvents().Raise(PlayerWalked{.player = main, .target = target, .targetNear = target != nullptr});
    };
    const struct {
        const char* what;
        // Copied when the table is built, so it goes stale once the scribe is recreated. It is
        // only tested for null, and the current scribe is used instead.
        CGameObject* target;
        // The lambdas capture by reference, so they see the merchant and scribe as they are when
        // the case runs.
        std::function<void()> then;
        bool open;
    } cases[] = {
        {"a walk within reach, nothing targeted", nullptr, [&] { walk(0.5f); }, true},
        {"a walk within reach, the scribe targeted", other, [&] { walk(-0.5f); }, true},
        {"a walk out of reach, nothing targeted", nullptr, [&] { walk(-4.0f); }, false},
        {"a walk out of reach, the scribe targeted", other, [&] { walk(-4.0f); }, false},
        {"the merchant leaves, nothing targeted", nullptr, [&] { module().RemoveObjectById(kMerchantId); },
         false},
        {"the scribe leaves", nullptr, [&] { module().RemoveObjectById(kMerchantId + 1); }, true},
        {"the same target again", other, [&] { main->SetTarget(other); }, true},
        {"the target cleared", other, [&] { main->ClearTarget(); }, false},
        {"another object's target cleared", nullptr, [&] { other->ClearTarget(); }, true},
        {"automatic fighting", nullptr, [&] { module().ToggleAutoFight(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have removed either NPC; each is recreated only when the scene no
        // longer has it, which avoids two objects with one id.
        if (module().FindObjectByServerId(kMerchantId) == nullptr)
            merchant = CreateNPC("npc_merchant", module(), kMerchantId, 2.0f, 2.0f);
        if (module().FindObjectByServerId(kMerchantId + 1) == nullptr)
            other = CreateNPC("npc_scribe", module(), kMerchantId + 1, -1.0f, 0.0f);
        ASSERT_TRUE(merchant != nullptr && other != nullptr);
        // Position, target and fighting are put back before the windows open, so that none of
        // these steps can close them. ToggleAutoFight also needs fighting off to switch it on.
        main->SetPosition(0.0f, 0.0f);
        main->SetTarget(c.target == nullptr ? nullptr : other);
        module().SetAutoFighting(false);
        openEverything();
        // All five must be open first, or finding none afterwards would prove nothing.
        ASSERT_EQ(shown(), all);
        c.then();
        // The windows stay or go together; a partly closed set fails either way.
        EXPECT_EQ(shown(), c.open ? all : std::vector<std::string>{});
    }
}

}  // namespace
