#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/web_page.h"
#include "script_fixture.h"
#include "ui/gui_button.h"
#include "ui/gui_check_box.h"
#include "ui/gui_edit.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_tab_bar.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"

namespace uitest {
namespace {

using UI::GUIRect;

// One window holding one widget of each kind the table drives, by id:
// 2 button, 3 list box with three rows, 4 tab bar with two pages, 5 check box, 6 edit box,
// 7 scroll bar, 8 text.
class UIAPITest : public testing::Test, public ScriptFixture {
protected:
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

struct Case {
    const char* chunk;
    const char* expression;
    const char* expected;
};

TEST_F(UIAPITest, WidgetFunctionsActOnlyOnTheirKind) {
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
    ASSERT_EQ(Do("UIAPI.SetEdit(true, e)"), "");
    EXPECT_TRUE(edit->IsFocused());
    ASSERT_EQ(Do("UIAPI.SetEdit(false, e) UIAPI.SetEdit(true, b)"), "");
    EXPECT_FALSE(edit->IsFocused());
    EXPECT_NE(Eval("UIAPI.GetListCount(PlayerAPI.GetGameData())").find("SIGUIElement expected"),
              std::string::npos);
}

TEST_F(UIAPITest, SelectKeyGroupsTakeTheNextFreeIndex) {
    ASSERT_EQ(Do("Red = {r = 255, g = 0, b = 0, a = 128} "
                 "UIAPI.SetTextSelectKey(0, '甲', t) UIAPI.SetTextSelectKey(-1, 'b', t) "
                 "UIAPI.SetTextSelectKey(5, 'c', t) UIAPI.SetTextSelectKey(0, 'd', t) "
                 "UIAPI.SetTextSelectColor(1, 'Red', t) UIAPI.SetTextSelectColor(9, 'Red', t) "
                 "UIAPI.SetTextSelectKey(0, 'x', b)"),
              "");
    ASSERT_NE(text->GetTextSelectKey(0), nullptr);
    EXPECT_EQ(text->GetTextSelectKey(0)->words, (std::vector<std::wstring>{L"甲", L"d"}));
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
    EXPECT_EQ(text->GetTextSelectKey(2)->colour.a, 128);
}

TEST_F(UIAPITest, HyperLinkOpensOnlyWebAddresses) {
    std::vector<std::string> opened;
    platform::SetWebPageLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    ASSERT_EQ(Do("UIAPI.HyperLink('https://example.org/pay?a=1&b=2') UIAPI.HyperLink('file:///etc/passwd') "
                 "UIAPI.HyperLink('x; rm -rf ~') UIAPI.HyperLink('http://example.org/x', nil) "
                 "UIAPI.HyperLink(true)"),
              "");
    platform::SetWebPageLauncher(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/pay?a=1&b=2"}));
}

TEST_F(UIAPITest, HelperPlacesTheTipBesideTheElement) {
    ASSERT_EQ(Do("UIAPI.Helper(false, '提示', t)"), "");
    ASSERT_EQ(Do("UIAPI.Helper(true, 'ignored', b)"), "");
    ASSERT_EQ(Do("UIAPI.Helper(false, '', t)"), "");
    ASSERT_EQ(Do("UIAPI.Helper('tip', t)"), "");
    EXPECT_EQ(game.calls, (std::vector<std::string>{"Help SetText 提示", "Help Place 40 260", "Help Show",
                                                    "Help UpdateLayout", "Help Place 0 0", "Help Show",
                                                    "Help Hide", "Help Hide"}));
}

TEST_F(UIAPITest, RemoveAndReleaseTakeElementsButNeverTheRoot) {
    ASSERT_EQ(Do("UIAPI.Remove(b)"), "");
    EXPECT_EQ(button->parent, nullptr);
    button->Release();
    ASSERT_EQ(Do("UIAPI.Release(t) UIAPI.Release(t)"), "");
    EXPECT_TRUE(text->released);
    EXPECT_EQ(Eval("UIAPI.GetElement(8)"), "");
    ASSERT_EQ(Do("root = UIAPI.GetElement(1):GetParent() UIAPI.Release(root) UIAPI.Remove(root)"), "");
    EXPECT_EQ(Eval("UIAPI.GetElement(7)"), "E7");
}

}  // namespace
}  // namespace uitest
