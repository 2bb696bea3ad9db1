// The NPC function dialog built from the content tree's layout over the fake engine, its script
// calls run on a real Lua state in place of the layout's script by a recording script, and its
// requests checked against bytes written from the offsets.
#include "windows/npc_quest/npc_fun.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/item_base.h"
#include "data/item_manager.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_fake_engine.h"
#include "ui/interface_mgr.h"
#include "ui/lua_system.h"
#include "windows/services/hand_ui.h"
#include "windows/window_test_support.h"
#include "world/bag.h"
#include "world/player.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Copies the value in the machine's own byte order and checks no bounds: the caller sizes the
// buffer to at least `at` + 4 first.
void Put32(Bytes& m, size_t at, int32_t v) { std::memcpy(m.data() + at, &v, 4); }

// MSG_NPCFUN as the server reads it; every value the request does not name is -1.
struct Choice {
    int32_t npc = -1;
    int32_t function = -1;
    // The path of choices, oldest first, from offset 12. Eight fit before the items at 44, so a
    // case lists at most eight.
    std::vector<int32_t> values;
    // One number for each item slot, from offset 44: bag * 100 + slot, so slot 5 of bag 2 is 205.
    std::array<int32_t, 4> items{-1, -1, -1, -1};
    // From offset 60, in the order of BijouEditBox, MoneyEditBox, NumEditBox, which the case with
    // typed amounts pins down.
    std::array<int32_t, 3> amounts{-1, -1, -1};
};
Bytes NpcFunRequest(const Choice& c) {
    Bytes m(92, 0);
    const uint16_t size = 92;
    const uint16_t type = MSG_NPCFUN;
    std::memcpy(m.data(), &size, 2);
    std::memcpy(m.data() + 2, &type, 2);
    // Fills all that follows the four header bytes with -1 before the named values go in. Offsets
    // 72 to 91, which Choice has no field for, keep it, so the comparison covers them too.
    for (size_t at = 4; at < 92; at += 4) Put32(m, at, -1);
    Put32(m, 4, c.npc);
    Put32(m, 8, c.function);
    for (size_t i = 0; i < c.values.size(); ++i) Put32(m, 12 + 4 * i, c.values[i]);
    for (size_t i = 0; i < 4; ++i) Put32(m, 44 + 4 * i, c.items[i]);
    for (size_t i = 0; i < 3; ++i) Put32(m, 60 + 4 * i, c.amounts[i]);
    return m;
}

// MSG_LUA_FULL_WIN: NPC 4, function 8, twenty values from 12, the flag at 92.
Bytes Page(int32_t npc, int32_t function, const std::vector<int32_t>& values, size_t size = 93) {
    Bytes m(size, 0);
    const auto length = static_cast<uint16_t>(size);
    const uint16_t type = MSG_LUA_FULL_WIN;
    std::memcpy(m.data(), &length, 2);
    std::memcpy(m.data() + 2, &type, 2);
    Put32(m, 4, npc);
    Put32(m, 8, function);
    // The bound lets in only values that fit whole: the twentieth ends at 12 + 4 * 19 + 4 = 92,
    // just before the flag.
    for (size_t i = 0; i < values.size() && 12 + 4 * i + 4 <= size; ++i) Put32(m, 12 + 4 * i, values[i]);
    if (size > 92) m[92] = 1;
    return m;
}

// Writes down every call the client makes into the layout's script; `ask` makes Set_MessageBox
// hold the next OK back once.
constexpr const char* kRecordingScript = R"lua(
calls = ""
ask = false
function Set_NpcFun_UI(fun, count) calls = calls .. "UI(" .. fun .. "," .. count .. ")" end
function Set_NpcFun_Text(fun, count, index, value)
  calls = calls .. "Text(" .. fun .. "," .. count .. "," .. index .. "," .. value .. ")"
end
function Set_MessageBox(fun, count, last, value)
  calls = calls .. "Box(" .. fun .. "," .. count .. "," .. last .. "," .. value .. ")"
  if ask then NPCFUN.HaveMessageBox(true) end
end
)lua";

constexpr int32_t kNpc = 50;
constexpr int32_t kFunction = 1;

// The globals point at this fixture's own members for the length of a test. SetUp opens the Lua
// state before a layout loads, then builds the hand and the dialog last; TearDown drops those two
// first, while the GUI, the interface manager and Lua still stand.
class NpcFunTest : public ::testing::Test {
public:
    void SetUp() override {
        const std::string root = windowstest::UseContentLocalization();
        g_pGUIManager = fixture.gui;
        g_pNetClient = &net;
        LuaSystem* lua = LuaSystem::Instance();
        lua->Open();
        RegisterNpcFunLua(lua->GetState());
        // Runs the chunks that the fake GUI is handed on the real Lua state, so the dialog's
        // script calls reach the recording functions.
        fixture.scripts.onRun = [](const std::string& chunk) {
            LuaSystem::Instance()->DoString(chunk.c_str());
        };
        ASSERT_TRUE(windowstest::LoadBaseLayouts(root));
        // Checked for 0, so that a mistake in the recording script fails the setup instead of
        // showing up later as missing calls.
        ASSERT_EQ(lua->DoString(kRecordingScript), 0);
        MainPlayer = &player;
        player.SetBagCount(4);
        potion.id = 4002;
        potion.overlap = 99;
        ASSERT_TRUE(HandUI::GetInstance()->Init());
        dialog = CNpcFun::GetInstance();
        ASSERT_TRUE(dialog->Init());
    }
    void TearDown() override {
        CNpcFun::DestroyInstance();
        HandUI::DestroyInstance();
        InterfaceMgr::Release();
        LuaSystem::Release();
        MainPlayer = nullptr;
        g_pNetClient = nullptr;
        g_pGUIManager = nullptr;
    }

    static UI::IGUIElement* Element(int32_t id) { return g_pGUIManager->GetElementById(id, true); }
    // Looks only below FirstWin, and expects that window to be loaded already.
    static UI::IGUIElement* Named(const char* name) {
        return g_pGUIManager->GetElementByName("FirstWin", false)->GetChildByName(name, true);
    }
    // Hands the notice straight to the dialog, past the GUI's own dispatch, and returns the
    // dialog's answer.
    bool Notify(UI::IGUIElement* caller, int32_t kind) {
        UI::GUIEvent event = windowstest::GuiNotice(caller, kind);
        return dialog->OnEvent(&event);
    }
    // Reads the log and empties it, so each check sees only the calls made since the one before.
    std::string Calls() {
        LuaSystem* lua = LuaSystem::Instance();
        lua->GetGlobal("calls");
        const char* text = lua->ToString(-1);
        // Copied before the Pop: Lua may free the string once it is off the stack.
        std::string calls = text ? text : "";
        lua->Pop();
        LuaSystem::Instance()->DoString("calls = \"\"");
        return calls;
    }
    // The talk window's first request for a scripted option, then the server's page.
    void Begin(int32_t kind, const std::vector<int32_t>& page) {
        dialog->ClearChoices();
        dialog->AddChoice(kind);
        dialog->SendRequest(kFunction, kNpc);
        const Bytes message = Page(kNpc, kFunction, page);
        ASSERT_TRUE(dialog->SetOptions(message.data(), message.size()));
    }
    // `option` counts from 0 while the script's index counts from 1: Tick(1) picks the option
    // announced as index 2.
    void Tick(int32_t option) { Notify(Element(CNpcFun::kFirstOptionBox + option), UI::CheckChanged); }
    void Type(const char* box, const wchar_t* text) {
        Named(box)->SetText(text);
        Notify(Named(box), UI::EditEnter);
    }
    void Ok() { Notify(Element(CNpcFun::kOkButton), UI::Clicked); }
    // Replaces whatever the slot held with a fresh stack of two potions. The reference is to the
    // record in the bag itself, so a test can watch the dialog change its state.
    ItemRecord& Bagged(int32_t bag, int32_t slot) {
        ItemRecord& item = player.bags[bag].slots[slot];
        item = ItemRecord{};
        item.base = &potion;
        item.count = 2;
        return item;
    }
    // Goes the way of a drag: the item is taken onto the cursor first, then the Dropped notice
    // makes the dialog take it from there. PickItem wants the slot first and the bag last.
    void Place(int32_t bag, int32_t slot, int32_t itemSlot) {
        HandUI::Find()->PickItem(slot, HandUI::BagItem, player.GetBagItem(bag, slot), bag);
        Notify(Element(CNpcFun::kFirstItemSlot + itemSlot), UI::Dropped);
    }

    uitest::GUIFixture fixture;
    FakeNetClient net;
    CPlayer player;
    ItemBase potion{};
    CNpcFun* dialog = nullptr;
};

// Each case starts on the same page {7, 0, 9}, reached by choice 4. The 0 makes no option, so 7 is
// option 0 and 9 is option 1, and an OK with the second ticked sends the path {4, 9}.
TEST_F(NpcFunTest, APageRunsTheScriptAndOkSendsThePathOfChoices) {
    struct Case {
        const char* name;
        std::function<void(NpcFunTest&)> act;
        std::string calls;        // the script calls of the OK step
        std::vector<Bytes> sent;  // after the first request
    };
    const Case cases[] = {
        {"the second option ticked",
         [](NpcFunTest& t) {
             t.Tick(1);
             t.Ok();
         },
         "Box(1,1,4,9)",
         {NpcFunRequest({kNpc, kFunction, {4, 9}})}},
        {"nothing ticked sends 0 and no amounts",
         [](NpcFunTest& t) {
             // The 150 must not show up in the request: without a ticked option the amounts stay
             // -1.
             t.Type("NumEditBox", L"150");
             t.Ok();
         },
         "Box(1,1,4,0)",
         {NpcFunRequest({kNpc, kFunction, {4, 0}})}},
        {"the script asks once, the second OK sends without asking",
         [](NpcFunTest& t) {
             // Set_MessageBox now calls HaveMessageBox(true) from within the first OK, which holds
             // the request back. The log has one Box entry for two OKs, so the second does not go
             // through the script again.
             LuaSystem::Instance()->DoString("ask = true");
             t.Tick(0);
             t.Ok();
             EXPECT_TRUE(t.net.sent.size() == 1) << "the first OK sends nothing";
             t.Ok();
         },
         "Box(1,1,4,7)",
         {NpcFunRequest({kNpc, kFunction, {4, 7}})}},
        {"an item from bag 2, slot 5 in slot 1",
         [](NpcFunTest& t) {
             // Expected as 205 in the second item field: bag 2 * 100 + slot 5.
             t.Bagged(2, 5);
             t.Place(2, 5, 1);
             t.Tick(0);
             t.Ok();
         },
         "Box(1,1,4,7)",
         {NpcFunRequest({kNpc, kFunction, {4, 7}, {-1, 205, -1, -1}})}},
        {"amounts typed with an option ticked",
         [](NpcFunTest& t) {
             t.Type("NumEditBox", L"150");
             // One more than the largest int32_t, so it goes out as -1, while the 0 typed below is
             // a real amount and goes out as 0.
             t.Type("MoneyEditBox", L"2147483648");
             t.Type("BijouEditBox", L"0");
             t.Tick(1);
             t.Ok();
         },
         "Box(1,1,4,9)",
         {NpcFunRequest({kNpc, kFunction, {4, 9}, {-1, -1, -1, -1}, {0, -1, 150}})}},
        {"a box beyond the page's two options",
         [](NpcFunTest& t) {
             // Unlike an OK with nothing ticked, which sends a 0, this one sends nothing, though
             // the script is told the value 0 in both cases.
             t.Tick(5);
             t.Ok();
         },
         "Box(1,1,4,0)",
         {}},
        {"nine values: the first eight go",
         [](NpcFunTest& t) {
             // Choice 4 and the values 10 to 16 fill all eight places. The ticked 9 would be the
             // ninth: the script still gets it, with 16 as the last choice, but the request has no
             // room for it.
             for (int32_t v = 10; v < 17; ++v) t.dialog->AddChoice(v);
             t.Tick(1);
             t.Ok();
         },
         "Box(1,8,16,9)",
         {NpcFunRequest({kNpc, kFunction, {4, 10, 11, 12, 13, 14, 15, 16}})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the request that Begin sends sent[0], so that what follows it belongs to the case.
        net.sent.clear();
        Begin(4, {7, 0, 9});
        ASSERT_EQ(net.sent.size(), 1u);
        EXPECT_EQ(net.sent[0], NpcFunRequest({kNpc, kFunction, {4}}));
        EXPECT_EQ(Calls(), "UI(1,1)Text(1,1,1,7)Text(1,1,2,9)");
        c.act(*this);
        EXPECT_EQ(Calls(), c.calls);
        EXPECT_EQ(std::vector<Bytes>(net.sent.begin() + 1, net.sent.end()), c.sent);
        // The Lua global and the dialog outlive a case. Without these two lines the next one could
        // start with a question pending or an item still placed.
        LuaSystem::Instance()->DoString("ask = false");
        dialog->Reset();
    }
}

TEST_F(NpcFunTest, PagesWithoutOptionsOrTooShortSendNothing) {
    // A value nobody chose yet reads as 0, and a page without options sends nothing.
    const Bytes empty = Page(kNpc, kFunction, {});
    // No choice was added before this page, hence the count of 0 in the call.
    ASSERT_TRUE(dialog->SetOptions(empty.data(), empty.size()));
    EXPECT_EQ(Calls(), "UI(1,0)");
    Ok();
    EXPECT_EQ(Calls(), "Box(0,0,0,0)");
    EXPECT_TRUE(net.sent.empty());

    const Bytes page = Page(kNpc, kFunction, {7, 9});
    ASSERT_TRUE(dialog->SetOptions(page.data(), page.size()));
    // Throws away the good page's calls, so the check below sees only what the short page causes.
    Calls();
    // 92 bytes lack just the flag at offset 92. The other function and value would show if any
    // part of the page were taken over.
    const Bytes shortPage = Page(kNpc, 2, {3}, 92);
    EXPECT_FALSE(dialog->SetOptions(shortPage.data(), shortPage.size()));
    EXPECT_EQ(Calls(), "") << "a short page reaches no script";
    // The refused page leaves the options of the good one in place.
    ASSERT_EQ(dialog->GetOptions().size(), 2u);
    EXPECT_EQ(dialog->GetOptions()[1].value, 9);
    EXPECT_EQ(dialog->GetOptions()[1].flag, 1);
}

TEST_F(NpcFunTest, ItemSlotsLockFreeBagItemsAndGiveThemBack) {
    ItemRecord& first = Bagged(2, 5);
    ItemRecord& second = Bagged(0, 3);
    ItemRecord& locked = Bagged(1, 1);
    // A state other than ITEM_FREE, as for an item whose move is still under way.
    locked.state = ITEM_MOVE_WAITING;

    Place(2, 5, 1);
    EXPECT_EQ(first.state, ITEM_IN_NPC_FUNCTION);
    EXPECT_FALSE(HandUI::Find()->IsHolding());
    EXPECT_TRUE(Element(CNpcFun::kFirstItemSlot + 1)->GetChild(0)->visible);
    // The pair is bag, then slot.
    EXPECT_EQ(dialog->GetPlacedItem(1), (std::array<int32_t, 2>{2, 5}));

    // A locked item and what is not a bag item stay on the cursor.
    HandUI::Find()->PickItem(1, HandUI::BagItem, &locked, 1);
    // Called directly rather than through a Dropped notice, to see the refusal itself.
    EXPECT_FALSE(dialog->PutItem(2));
    HandUI::Find()->PickItem(-1, HandUI::FirstStorageItem, &second, 0);
    EXPECT_FALSE(dialog->PutItem(2));
    EXPECT_EQ(dialog->GetPlacedItem(2), (std::array<int32_t, 2>{-1, -1}));
    // The refused item is still on the cursor and would be in the way of the next pick.
    HandUI::Find()->Clear();
    EXPECT_FALSE(dialog->PutItem(4)) << "there are four slots";

    // Another item into the same slot gives the first back.
    Place(0, 3, 1);
    EXPECT_EQ(first.state, ITEM_FREE);
    EXPECT_EQ(second.state, ITEM_IN_NPC_FUNCTION);

    // Dragged out of the slot and let go on the world, the item goes back to its bag.
    EXPECT_TRUE(Notify(Element(CNpcFun::kFirstItemSlot + 1), UI::DragBegin));
    EXPECT_EQ(HandUI::Find()->GetSourceKind(), HandUI::NpcFunctionItem);
    // The press names no window as its caller and goes to the hand, which gives the item back and
    // empties the dialog's slot.
    UI::GUIEvent click;
    click.type = UI::GUIEventMouse;
    click.mouseKind = UI::MouseLeftDown;
    EXPECT_TRUE(HandUI::Find()->OnEvent(&click));
    EXPECT_EQ(second.state, ITEM_FREE);
    EXPECT_EQ(dialog->GetPlacedItem(1), (std::array<int32_t, 2>{-1, -1}));
    EXPECT_FALSE(Element(CNpcFun::kFirstItemSlot + 1)->GetChild(0)->visible);

    // Cancel, and the window hidden as the player walks away, give back whatever is placed.
    Place(2, 5, 0);
    Notify(Element(CNpcFun::kCancelButton), UI::Clicked);
    EXPECT_EQ(first.state, ITEM_FREE);
    Place(2, 5, 3);
    dialog->Show(false);
    EXPECT_EQ(first.state, ITEM_FREE);
    EXPECT_EQ(dialog->GetPlacedItem(3), (std::array<int32_t, 2>{-1, -1}));
}

TEST_F(NpcFunTest, TheScriptTablesTakeOnlyArgumentsOfTheirTypes) {
    LuaSystem* lua = LuaSystem::Instance();
    ASSERT_EQ(lua->DoString("assert(type(LivingSkill.ListMySkill) == 'function')"), 0);
    ASSERT_EQ(lua->DoString("LivingSkill.ListMySkill(1)"), 0);
    // The call with 'x' is dropped without a Lua error: DoString still returns 0 and the second
    // call in the same chunk runs, so one request goes out.
    ASSERT_EQ(lua->DoString("NPCFUN.NpcFun_SendMsg(5, 'x', 2) NPCFUN.NpcFun_SendMsg(5, 1, 2)"), 0);
    ASSERT_EQ(net.sent.size(), 1u);
    // No NPC was named before, so that field is -1; the script's 5 is the function.
    EXPECT_EQ(net.sent[0], NpcFunRequest({-1, 5, {}}));

    // A flag takes a boolean only: the OK below asks and sends nothing, then sends.
    const Bytes page = Page(kNpc, kFunction, {7});
    ASSERT_TRUE(dialog->SetOptions(page.data(), page.size()));
    ASSERT_EQ(lua->DoString("NPCFUN.EndMessage(1) NPCFUN.NeedMessage(false) NPCFUN.HaveMessageBox(true)"), 0);
    Tick(0);
    Ok();
    Ok();
    // No Box entry: after these flags neither OK reaches Set_MessageBox, yet the first one still
    // holds the request back.
    EXPECT_EQ(Calls(), "UI(1,0)Text(1,0,1,7)");
    // One request from NpcFun_SendMsg above and one from the two OKs together.
    EXPECT_EQ(net.sent.size(), 2u);

    // Needed before SetItemData, so that the Base number 4001 can be resolved to an item's record.
    ItemManager::Instance()->Load();
    ASSERT_EQ(
        lua->DoString("NPCFUN.SetItemData(4) NPCFUN.SetItemData({Base = 4001, Overlap = 3, Binding = 1})"),
        0);
    // The plain number 4 is no table and adds nothing; only the table becomes an item.
    ASSERT_EQ(dialog->GetScriptItems().size(), 1u);
    ASSERT_NE(dialog->GetScriptItems()[0].base, nullptr);
    EXPECT_EQ(dialog->GetScriptItems()[0].base->id, 4001);
    EXPECT_EQ(dialog->GetScriptItems()[0].count, 3);
    EXPECT_EQ(dialog->GetScriptItems()[0].bind, 1);
    ItemManager::Release();
}

// The limit is 2147483647, or 2^31 - 1. Anything else that is not all digits, an empty text and a
// leading space included, gives -1, the same value a request carries for an amount that was not
// named.
TEST(NpcFunAmountTest, OnlyDecimalsOfThirtyOneBitsCount) {
    const struct {
        const wchar_t* text;
        int32_t amount;
    } cases[] = {{L"0", 0},   {L"150", 150}, {L"2147483647", 2147483647}, {L"2147483648", -1}, {L"", -1},
                 {L"-5", -1}, {L"12a", -1},  {L"99999999999", -1},        {L" 1", -1}};
    for (const auto& c : cases) EXPECT_EQ(NpcFunAmount(c.text), c.amount) << static_cast<const void*>(c.text);
}

}  // namespace
