/*
 * Builds a small widget tree, gives its elements to Lua as globals, and checks that script calls
 * change the tree, answer the right values or leave it alone. UIAPITest makes the widgets in C++
 * and binds b, l, tb, c, e, s and t. UIAPITemplateTest adds a panel, loads templates from an XML
 * file and binds w and p. The tests use Do for changes and Eval for queries, and look through the
 * C++ pointers to confirm the effect. Eval writes an element as E and its id, so a list row with
 * id -1 reads E-1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/web_page.h"
#include "script_fixture.h"
#include "support/temp_dir.h"
#include "ui/gui_button.h"
#include "ui/gui_check_box.h"
#include "ui/gui_container.h"
#include "ui/gui_edit.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_tab_bar.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/interface_mgr.h"
#include "ui/script_args.h"

namespace uitest {
namespace {

using UI::GUIRect;

// One window holding one widget of each kind the table drives, by id:
// 2 button, 3 list box with three rows, 4 tab bar with two pages, 5 check box, 6 edit box,
// 7 scroll bar, 8 text.
class UIAPITest : public testing::Test, public ScriptFixture {
protected:
    // The rectangles give top, bottom, left, right: the text's {260, 280, 40, 140} reaches from
    // 260 to 280 down and from 40 to 140 across. The ids in the last argument are what GetElement
    // looks up, so the widgets must exist before the Do at the end binds them.
    UIAPITest() {
        window = gui->AddWindow(GUIRect{0, 400, 0, 400}, false, 0, nullptr, 1);
        button = gui->AddButton(GUIRect{0, 20, 0, 50}, window, 2);
        list = gui->AddListBox(GUIRect{30, 130, 10, 210}, window, 3);
        list->Create(nullptr, "main.rvo", 20);
        for (int i = 0; i < 3; ++i) list->AddItem()->Create(nullptr, "main.rvo");
        tabs = gui->AddTabBar(GUIRect{140, 190, 10, 310}, window, 4);
        tabs->Create(nullptr);
        tabs->AddTab("main.rvo", 40);
        tabs->AddTab("main.rvo", 41);
        check = gui->AddCheckBox(GUIRect{200, 220, 10, 30}, window, 5);
        check->Create("main.rvo", nullptr, Color(1, 1, 1, 1));
        edit = gui->AddEditBox(GUIRect{230, 250, 10, 210}, window, 6);
        scroll = gui->AddScrollBar(GUIRect{0, 100, 300, 320}, window, 7);
        scroll->Create(nullptr, false);
        text = gui->AddText(GUIRect{260, 280, 40, 140}, window, 8);
        EXPECT_EQ(Do("b, l, tb, c, e, s, t = UIAPI.GetElement(2), UIAPI.GetElement(3), UIAPI.GetElement(4), "
                     "UIAPI.GetElement(5), UIAPI.GetElement(6), UIAPI.GetElement(7), UIAPI.GetElement(8)"),
                  "");
    }

    UI::GUIWindow* window = nullptr;
    UI::GUIButton* button = nullptr;
    UI::GUIListBox* list = nullptr;
    UI::GUITabBar* tabs = nullptr;
    UI::GUICheckBox* check = nullptr;
    UI::GUIEdit* edit = nullptr;
    UI::GUIScrollBar* scroll = nullptr;
    UI::GUIText* text = nullptr;
};

// The chunk runs first and may be empty; the expression is then evaluated in the state it left.
struct Case {
    const char* chunk;
    const char* expression;
    const char* expected;
};

TEST_F(UIAPITest, WidgetFunctionsActOnlyOnTheirKind) {
    // The rows build on each other: the list has three items until RmoveItem takes one and
    // ClearItem the rest. Calls on the wrong kind of widget are mixed in and must change nothing.
    // Four getters on wrong widgets give only three nils, because Lua pads a call in the middle of
    // an expression list to one value, but lets the last one, GetScrollPos(c), vanish when it
    // returns nothing.
    const Case cases[] = {
        {"", "UIAPI.GetListCount(l), UIAPI.GetListCount(b), UIAPI.GetListCount('x')", "3,0,0"},
        {"", "UIAPI.GetListItem(3, l), UIAPI.GetListItem(2, l)", "nil,E-1"},
        {"UIAPI.ActiveList(1, l)", "UIAPI.GetActiveList(l)", "1"},
        {"UIAPI.RmoveItem(0, l) UIAPI.RmoveItem(0, b)", "UIAPI.GetListCount(l)", "2"},
        {"UIAPI.ActiveTab(1, tb) UIAPI.ActiveTab(0, l)", "UIAPI.GetActiveTab(tb)", "1"},
        {"UIAPI.SetChecked(true, c) UIAPI.SetChecked(true, b)", "UIAPI.IsChecked(c)", "true"},
        {"UIAPI.SetChecked(1, c)", "UIAPI.IsChecked(c)", "true"},
        {"UIAPI.SetScrollPos('0.5', s)", "UIAPI.GetScrollPos(s)", "0.5"},
        {"", "UIAPI.GetActiveList(b), UIAPI.GetActiveTab(l), UIAPI.IsChecked(l), UIAPI.GetScrollPos(c)",
         "nil,nil,nil"},
        {"", "UIAPI.GetTextSelect(b), UIAPI.GetTextSelect(t)", "'',''"},
        {"UIAPI.ClearItem(l)", "UIAPI.GetListCount(l)", "0"},
        {"", "UIAPI.Message('hello')", ""},
        {"", "UIAPI.GetEvent()", "V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.chunk) + " | " + c.expression);
        ASSERT_EQ(Do(c.chunk), "");
        EXPECT_EQ(Eval(c.expression), c.expected);
    }
    // SetEdit moves the focus. The second chunk also calls it on a button, which must not give the
    // focus back to the edit box.
    ASSERT_EQ(Do("UIAPI.SetEdit(true, e)"), "");
    EXPECT_TRUE(edit->IsFocused());
    ASSERT_EQ(Do("UIAPI.SetEdit(false, e) UIAPI.SetEdit(true, b)"), "");
    EXPECT_FALSE(edit->IsFocused());
    // A userdata of another type raises an argument error. This is stricter than the cases above,
    // where a string or an element of the wrong kind simply counts 0.
    EXPECT_NE(Eval("UIAPI.GetListCount(PlayerAPI.GetGameData())").find("SIGUIElement expected"),
              std::string::npos);
}

TEST_F(UIAPITest, SelectKeyGroupsTakeTheNextFreeIndex) {
    // Index 0 creates group 0, while -1 and 5 name no group and so take the next free ones, 1 and
    // 2. The second use of 0 adds 'd' to the existing group. Colours follow the same rule: 1
    // exists and is recoloured, and 9 creates group 3 with a colour but no words. The call on the
    // button does nothing.
    ASSERT_EQ(Do("Red = {r = 255, g = 0, b = 0, a = 128} "
                 "UIAPI.SetTextSelectKey(0, '甲', t) UIAPI.SetTextSelectKey(-1, 'b', t) "
                 "UIAPI.SetTextSelectKey(5, 'c', t) UIAPI.SetTextSelectKey(0, 'd', t) "
                 "UIAPI.SetTextSelectColor(1, 'Red', t) UIAPI.SetTextSelectColor(9, 'Red', t) "
                 "UIAPI.SetTextSelectKey(0, 'x', b)"),
              "");
    ASSERT_NE(text->GetTextSelectKey(0), nullptr);
    EXPECT_EQ(text->GetTextSelectKey(0)->words, (std::vector<std::wstring>{L"甲", L"d"}));
    // Group 0 was never coloured, so it keeps the alpha it was made with and does not take the 128
    // of Red.
    EXPECT_EQ(text->GetTextSelectKey(0)->colour.a, 255);
    EXPECT_EQ(text->GetTextSelectKey(1)->words, std::vector<std::wstring>{L"b"});
    EXPECT_EQ(text->GetTextSelectKey(1)->colour.r, 255);
    EXPECT_EQ(text->GetTextSelectKey(1)->colour.g, 0);
    EXPECT_EQ(text->GetTextSelectKey(1)->colour.a, 128);
    EXPECT_EQ(text->GetTextSelectKey(2)->words, std::vector<std::wstring>{L"c"});
    EXPECT_TRUE(text->GetTextSelectKey(3)->words.empty());
    EXPECT_EQ(text->GetTextSelectKey(3)->colour.a, 128);
    EXPECT_EQ(text->GetTextSelectKey(4), nullptr);

    // A colour table nobody defined is reported and keeps the channels read last.
    errors.clear();
    ASSERT_EQ(Do("UIAPI.SetTextSelectColor(2, 'Nothing', t)"), "");
    EXPECT_EQ(errors.front(), "GetGlobal: 'Nothing' is nil \n");
    EXPECT_EQ(errors.size(), 5u);
    // This 128 is the alpha of Red, read by the chunk before.
    EXPECT_EQ(text->GetTextSelectKey(2)->colour.a, 128);
}

TEST_F(UIAPITest, HyperLinkOpensOnlyWebAddresses) {
    std::vector<std::string> opened;
    // Replaces the real launcher, so no browser opens. The lambda refers to the local list.
    platform::SetWebPageLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // One of the five calls may open a page. The others have another scheme, no address at all, a
    // second argument, or a value that is no string. An explicit nil still counts as an argument
    // in Lua, which is why the plain http address is refused.
    ASSERT_EQ(Do("UIAPI.HyperLink('https://example.org/pay?a=1&b=2') UIAPI.HyperLink('file:///etc/passwd') "
                 "UIAPI.HyperLink('x; rm -rf ~') UIAPI.HyperLink('http://example.org/x', nil) "
                 "UIAPI.HyperLink(true)"),
              "");
    // Takes the lambda out again before the list it refers to goes out of scope.
    platform::SetWebPageLauncher(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/pay?a=1&b=2"}));
}

TEST_F(UIAPITest, HelperPlacesTheTipBesideTheElement) {
    ASSERT_EQ(Do("UIAPI.Helper(false, '提示', t)"), "");
    ASSERT_EQ(Do("UIAPI.Helper(true, 'ignored', b)"), "");
    ASSERT_EQ(Do("UIAPI.Helper(false, '', t)"), "");
    ASSERT_EQ(Do("UIAPI.Helper('tip', t)"), "");
    // The places are the left and top edges of the elements: 40 260 for the text and 0 0 for the
    // button. SetText occurs once, so neither 'ignored' nor the empty text reaches the tip, and
    // the log ends with the tip hidden.
    EXPECT_EQ(game.calls, (std::vector<std::string>{"Help SetText 提示", "Help Place 40 260", "Help Show",
                                                    "Help UpdateLayout", "Help Place 0 0", "Help Show",
                                                    "Help Hide", "Help Hide"}));
}

TEST_F(UIAPITest, RemoveAndReleaseTakeElementsButNeverTheRoot) {
    ASSERT_EQ(Do("UIAPI.Remove(b)"), "");
    // Remove detaches the button from its window but does not release it, so the test does that by
    // hand.
    EXPECT_EQ(button->parent, nullptr);
    button->Release();
    // The second call gets a handle to an element that is already released and must do nothing.
    // The id can no longer be found either.
    ASSERT_EQ(Do("UIAPI.Release(t) UIAPI.Release(t)"), "");
    EXPECT_TRUE(text->released);
    EXPECT_EQ(Eval("UIAPI.GetElement(8)"), "");
    // The parent of the window is the root of the tree. Had either call worked on it, the scroll
    // bar with id 7 could not be found below.
    ASSERT_EQ(Do("root = UIAPI.GetElement(1):GetParent() UIAPI.Release(root) UIAPI.Remove(root)"), "");
    EXPECT_EQ(Eval("UIAPI.GetElement(7)"), "E7");
}

// Templates for the run-time builders, in a temporary working folder. "T_InPanel" names a
// panel inside the window, "T_Lost" names nothing.
class UIAPITemplateTest : public UIAPITest {
protected:
    // The base constructor has already built the window that the panel goes into. The templates
    // refer to the panel by its name, so the name has to be set before a builder runs. Standard
    // output is captured to keep what LoadUI prints out of the test log.
    UIAPITemplateTest() {
        panel = gui->AddContainer(GUIRect{100, 200, 100, 300}, window, 9);
        panel->name = "Panel";
        dir.Write("t.xml",
                  "<UITemplate>"
                  "<T_Label Rectangle='10,20,110,40' Text='标签' TextFormat='4'/>"
                  "<T_Push Rectangle='0,0,64,32' Texture='push.png' Text='Go'/>"
                  "<T_InPanel Rectangle='5,5,25,15' Parent='Panel'/>"
                  "<T_Lost Rectangle='5,5,25,15' Parent='Nobody'/>"
                  "<T_Row Texture='row.png' MaskTexture='mask.png' MaskPos='16,48'/>"
                  "</UITemplate>");
        testing::internal::CaptureStdout();
        EXPECT_TRUE(InterfaceMgr::GetInstance()->LoadUI("t.xml", false));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(Do("w, p = UIAPI.GetElement(1), UIAPI.GetElement(9)"), "");
    }
    // The manager is a single shared instance, so its templates would otherwise still be there for
    // the next test.
    ~UIAPITemplateTest() override { InterfaceMgr::Release(); }

    // The element held by the handle in a global; null for anything else.
    UI::IGUIElement* Global(const char* name) {
        lua_State* L = lua->GetState();
        lua_getglobal(L, name);
        UI::IGUIElement* element = nullptr;
        // Index -1 is the global just pushed. The pop below leaves the Lua stack as it was found,
        // whether or not the value was an element.
        if (!UI::script::ElementAt(L, -1, &element)) element = nullptr;
        lua_pop(L, 1);
        return element;
    }

    testsupport::ScopedTempDir dir;
    UI::IGUIElement* panel = nullptr;
};

TEST_F(UIAPITemplateTest, BuildersPlaceElementsUnderTheRightParent) {
    struct Placement {
        const char* call;
        int32_t type;
        int32_t parentId;  // 0: top level
    };
    const Placement cases[] = {
        {"UIAPI.AddText('T_Label', w)", UI::TypeText, 1},
        {"UIAPI.AddButton('T_Push', p)", UI::TypeButton, 9},
        {"UIAPI.AddText('T_Label')", UI::TypeText, 0},
        // The template's parent wins over the one given, and over none.
        {"UIAPI.AddText('T_InPanel', w)", UI::TypeText, 9},
        {"UIAPI.AddButton('T_InPanel')", UI::TypeButton, 9},
        // A parent naming nothing leaves the element at the top level, whatever was given.
        {"UIAPI.AddText('T_Lost', w)", UI::TypeText, 0},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.call);
        ASSERT_EQ(Do(std::string("made = ") + c.call), "");
        UI::IGUIElement* made = Global("made");
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->type, c.type);
        ASSERT_NE(made->parent, nullptr);
        // An element at the top level does have a parent, the UI manager, so the test maps that
        // type to 0 before comparing ids.
        EXPECT_EQ(made->parent->type == UI::TypeUIManager ? 0 : made->parent->id, c.parentId);
        // Each element is released before the next case, so that the placements do not pile up in
        // the tree.
        ASSERT_EQ(Do("UIAPI.Release(made)"), "");
    }

    // The template's texts, texture and format reach the new element.
    ASSERT_EQ(Do("label, push = UIAPI.AddText('T_Label', w), UIAPI.AddButton('T_Push', w)"), "");
    UI::IGUIElement* label = Global("label");
    UI::IGUIElement* push = Global("push");
    ASSERT_TRUE(label && push);
    EXPECT_EQ(label->text, L"标签");
    EXPECT_EQ(label->textFormat, 4u);
    // A template writes left, top, right, bottom, unlike the GUIRect literals in this test:
    // '10,20,110,40' gives left 10 and bottom 40.
    EXPECT_EQ(label->GetRelativeRect().left, 10.0f);
    EXPECT_EQ(label->GetRelativeRect().bottom, 40.0f);
    EXPECT_EQ(push->text, L"Go");
    ASSERT_NE(push->texture, nullptr);
    EXPECT_EQ(push->texture->name, "push.png");
}

TEST_F(UIAPITemplateTest, UnknownTemplatesAndBadArgumentsMakeNothing) {
    // The sum covers both places where a stray element could land, under the window or at the top
    // level.
    size_t before = window->children.size() + gui->children.size();
    // The parent may be left out, but a wrong one is an error: AddButton('T_Push', 5) names a
    // valid template and still makes nothing.
    for (const char* call :
         {"UIAPI.AddText('T_None', w)", "UIAPI.AddButton('T_None')", "UIAPI.AddItem('T_None', l)",
          "UIAPI.AddText(w)", "UIAPI.AddText()", "UIAPI.AddButton('T_Push', 5)"}) {
        SCOPED_TRACE(call);
        EXPECT_EQ(Eval(call), "");
    }
    EXPECT_EQ(window->children.size() + gui->children.size(), before);
    EXPECT_EQ(list->GetItemCount(), 3);
}

TEST_F(UIAPITemplateTest, AddItemMakesRowsOnlyInListBoxes) {
    // Anything but a list box answers the text "nil" and adds no row anywhere.
    size_t before = window->children.size() + gui->children.size();
    EXPECT_EQ(Eval("UIAPI.AddItem('T_Row', b)"), "'nil'");
    EXPECT_EQ(Eval("UIAPI.AddItem('T_Row')"), "'nil'");
    EXPECT_EQ(window->children.size() + gui->children.size(), before);

    // The fixture's rows take the indexes 0 to 2, so the new one is found at 3.
    ASSERT_EQ(Eval("UIAPI.AddItem('T_Row', l)"), "E-1");
    ASSERT_EQ(list->GetItemCount(), 4);
    UI::GUIListItem* row = list->GetItem(3);
    ASSERT_NE(row->texture, nullptr);
    EXPECT_EQ(row->texture->name, "row.png");
    ASSERT_NE(row->GetHighlight(), nullptr);
    ASSERT_NE(row->GetHighlight()->texture, nullptr);
    EXPECT_EQ(row->GetHighlight()->texture->name, "mask.png");
    // MaskPos='16,48' is where the highlight's part of the mask texture begins, left first and
    // then top.
    EXPECT_EQ(row->GetHighlight()->textureRect.left, 16.0f);
    EXPECT_EQ(row->GetHighlight()->textureRect.top, 48.0f);
}

TEST_F(UIAPITemplateTest, ElementsAreBuiltAtDesignSizeAndScaledWithTheirWindow) {
    // The window is scaled before the label is added, so the label cannot get its size from this
    // call. The builder has to apply the factor: 10, 20, 110 and 40 times 1.25 give 12.5, 25,
    // 137.5 and 50.
    window->Scale(1.25f, 1.25f);
    ASSERT_EQ(Do("label = UIAPI.AddText('T_Label', w)"), "");
    UI::IGUIElement* label = Global("label");
    ASSERT_NE(label, nullptr);
    GUIRect r = label->GetRelativeRect();
    EXPECT_FLOAT_EQ(r.left, 12.5f);
    EXPECT_FLOAT_EQ(r.top, 25.0f);
    EXPECT_FLOAT_EQ(r.right, 137.5f);
    EXPECT_FLOAT_EQ(r.bottom, 50.0f);
    // The window itself is back where it was.
    EXPECT_FLOAT_EQ(window->GetRelativeRect().right, 500.0f);
    EXPECT_FLOAT_EQ(window->GetScale().x, 1.25f);
}

}  // namespace
}  // namespace uitest
