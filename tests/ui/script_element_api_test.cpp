/*
 * Drives the script functions for GUI elements from Lua and compares their answers as text. The
 * fixture builds a small element tree and keeps handles in the Lua globals w, t and b. Do runs a
 * chunk and gives back its error text, Eval writes out the values of an expression list, and
 * Output returns what a chunk printed. The tests cover argument handling, event handlers, failed
 * look-ups, handles whose element was released, and the this table, which follows the element
 * whose handler ran last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script_fixture.h"
#include "ui/gui_button.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"

namespace uitest {
namespace {

// A window (10, "win") holding a text (11, "title", "Hello") and a button (12, "ok", "OK").
class ElementScriptTest : public testing::Test, public ScriptFixture {
protected:
    ElementScriptTest() {
        window = gui->AddWindow(UI::GUIRect{100.0f, 300.0f, 50.0f, 450.0f}, false, 0, nullptr, 10);
        window->SetName("win");
        // GUIRect lists top, bottom, left, right: this one reads back as position 20,10 with width
        // 100 and height 20.
        title = gui->AddText(UI::GUIRect{10.0f, 30.0f, 20.0f, 120.0f}, window, 11);
        title->SetName("title");
        title->SetText(L"Hello");
        button = gui->AddButton(UI::GUIRect{40.0f, 60.0f, 20.0f, 80.0f}, window, 12);
        button->SetName("ok");
        button->SetText(L"OK");
        EXPECT_EQ(Do("w = UIAPI.GetElement(10) t = UIAPI.GetElement('title') b = UIAPI.GetElement(12)"), "");
    }

    UI::GUIWindow* window = nullptr;
    UI::GUIText* title = nullptr;
    UI::GUIButton* button = nullptr;
};

// The chunk must run without error; the expression is then evaluated and compared. An expected
// value of "SIGUIElement" is a marker meaning that the expression has to fail with that type
// error.
struct Case {
    const char* chunk;
    const char* expression;
    const char* expected;
};

// Numbers are cut to whole ones and colour parts keep their low byte: '4.9' gives 4, -7.9 gives
// -7, 256 becomes 0 and -1 becomes 255. So SetImageColor(256, -1, 0, 0) reads back as alpha 0, red
// 0, green 255, blue 0.
TEST_F(ElementScriptTest, MethodsFollowTheSharedConventions) {
    // All rows act on the same elements, so their order matters: the row that expects position
    // 20,10 has to stand before the one that moves the text to 7,8.
    const Case cases[] = {
        // Colours go in as red, green, blue, alpha and come out as alpha, red, green, blue.
        {"t:SetImageColor(255, 0, 0, 128)", "t:GetImageColor()", "128,255,0,0"},
        {"t:SetImageColor(256, -1, 0, 0)", "t:GetImageColor()", "0,0,255,0"},
        {"t:SetFontColor('1', '2', '3', '4.9')", "t:GetFontColor()", "4,1,2,3"},
        {"t:SetImageColor(10, 20, 30, 40) t:SetImageAlpha(128)", "t:GetImageColor()", "128,10,20,30"},
        {"t:SetFontAlpha(-1)", "t:GetFontAlpha()", "255"},
        {"t:SetNumber(-7.9)", "t:GetText()", "'-7'"},
        {"t:SetText('中文')", "t:GetText()", "'中文'"},
        {"t:SetText(42)", "t:GetText()", "'42'"},
        // A failed test changes nothing and answers nothing.
        {"t:SetText('a') t:SetText(true) t:SetText()", "t:GetText()", "'a'"},
        {"t:SetPosition(5)", "t:GetPosition()", "20,10"},
        {"", "t:SetText()", ""},
        // Arguments are counted from the end.
        {"t.SetText('ignored', t, 'x')", "t:GetText()", "'x'"},
        {"t:SetPosition(7, 8)", "t:GetWidth(), t:GetHeight(), t:GetPosition()", "100,20,7,8"},
        {"t:SetText(' 2.5')", "t:Number(), t:ID(), t:Name(), t:GetType()", "2,11,'title','Text'"},
        {"t:Visible(false) t:Enable(1)", "t:IsVisible(), t:IsEnable()", "false,true"},
        {"", "w:GetChild(0), w:GetChild('ok'), w:GetChild('1'), t:GetParent()", "E11,E12,E12,E10"},
        {"", "t:GetTextWidth(), t:GetImageRotation(), t:GetFontRotation()", "E11,0,0"},
        // A userdata of another kind, or a numeric handler text, ends the chunk with Lua's error.
        {"", "t.GetText(UIAPI.GetEvent())", "SIGUIElement"},
        {"", "t:RegisterEvent(5, '12')", "SIGUIElement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.chunk) + " | " + c.expression);
        ASSERT_EQ(Do(c.chunk), "");
        std::string answer = Eval(c.expression);
        if (std::string(c.expected) == "SIGUIElement")
            EXPECT_NE(answer.find("SIGUIElement expected"), std::string::npos) << answer;
        else
            EXPECT_EQ(answer, c.expected);
    }
    // The float parts have to follow the bytes, and changing alpha must leave red as it was.
    Do("t:SetImageColor(10, 20, 30, 40) t:SetImageAlpha(128)");
    EXPECT_FLOAT_EQ(title->imageColor.fa, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(title->imageColor.fr, 10.0f / 255.0f);
}

TEST_F(ElementScriptTest, RegisterEventBindsTheDefaultHandlerOrTheText) {
    title->SetDefaultHandler("hits = (hits or 0) + 1");
    // Without a text the element's default handler is bound; with one, that text is. The event
    // number may also be a string. Inside the handler this is the element that fired, hence 11.
    ASSERT_EQ(Do("t:RegisterEvent(5) t:RegisterEvent('6', 'sixth = this.ID()')"), "");
    EXPECT_EQ(title->scriptHandlers[5], "hits = (hits or 0) + 1");
    title->FireScriptEvent(5);
    title->FireScriptEvent(6);
    EXPECT_EQ(Eval("hits, sixth"), "1,11");
}

TEST_F(ElementScriptTest, LookUpFailuresAreWrittenAndAnswerNothing) {
    // The window has two children, so index 2 is the first one out of range. The handle methods
    // write a space after the line break; UIAPI.GetElement does not.
    EXPECT_EQ(Output("r = w:GetChild(2)"), "GetChild(2) faild.\n ");
    EXPECT_EQ(Output("r = w:GetChild('none')"), "GetChild(none) faild.\n ");
    EXPECT_EQ(Output("r = w:GetParent():GetParent()"), "GetParent() faild.\n ");
    EXPECT_EQ(Output("r = UIAPI.GetElement(999)"), "GetElement(999) faild.\n");
    EXPECT_EQ(Output("r = UIAPI.GetElement('nobody')"), "GetElement(nobody) faild.\n");
    // A numeric string is taken as an id here, whereas GetChild takes it as an index.
    EXPECT_EQ(Eval("w:GetChild(2), UIAPI.GetElement('11')"), "nil,E11");
}

TEST_F(ElementScriptTest, AHandleOutlivingItsElementActsWithoutElement) {
    ASSERT_EQ(Do("old = t UIAPI.Release(t)"), "");
    // The pool hands the same object out again for the next text.
    UI::GUIText* reused = gui->AddText(UI::GUIRect{0.0f, 10.0f, 0.0f, 10.0f}, window, 77);
    // The case is only tested if the address is the same: the old handle must then notice the
    // change although its pointer would still match.
    ASSERT_EQ(reused, title);
    reused->SetText(L"new");
    // Without an element the getters answer defaults: the string 'nil', an empty handle and 255
    // for each colour part. Setters do nothing and raise no error.
    EXPECT_EQ(Eval("old:GetText(), old:ID(), old:GetImageColor()"), "'nil',E-,255,255,255,255");
    ASSERT_EQ(Do("old:SetText('changed') old:Visible(false)"), "");
    EXPECT_EQ(reused->text, L"new");
    EXPECT_TRUE(reused->visible);
    EXPECT_EQ(Eval("UIAPI.GetElement(77):GetText()"), "'new'");

    // Past the pool's limit released elements are deleted; a handle on one must not reach it.
    std::vector<UI::GUIText*> texts;
    for (int i = 0; i < 140; ++i) texts.push_back(gui->AddText(UI::GUIRect{}, nullptr, 1000 + i));
    // The handle has to be taken while the element can still be found by its id.
    ASSERT_EQ(Do("first = UIAPI.GetElement(1000)"), "");
    for (UI::GUIText* text : texts) {
        text->Remove();
        text->Release();
    }
    EXPECT_EQ(Eval("first:GetText(), first:GetWidth()"), "'nil',0");
}

TEST_F(ElementScriptTest, ThisActsOnTheElementWhoseHandlerRuns) {
    // Before any handler ran there is no event element.
    EXPECT_EQ(Eval("this.GetText(), this.Instance(), this.GetImageColor()"), "'nil',E-,255,255,255,255");
    EXPECT_EQ(Eval("this.GetPosition()"), "0,0");
    // SetText answers no value at all, not even nil, so the list has two entries.
    EXPECT_EQ(Eval("this.GetWidth(), this.GetFontAlpha(), this.SetText('x')"), "0,255");

    button->SetText(L"2.5");
    Color image;
    image.FromBytes(9, 8, 7, 200);
    button->SetImageColor(image);
    button->BindScriptEvent(UI::ScriptOnEnter,
                            "got = this.GetText() inst = this.Instance():GetText() "
                            "ev = UIAPI.GetEvent():GetType() n = this.Number() this.SetImageAlpha(0)");
    button->FireScriptEvent(UI::ScriptOnEnter);
    // The text "2.5" gives 2.5 through this.Number(), while the same button gives 2 through
    // b:Number() below.
    EXPECT_EQ(Eval("got, inst, ev, n"), "'2.5','2.5',7,2.5");
    // Called through this, SetImageAlpha(0) shows up in the font colour; the image keeps its alpha
    // of 200.
    EXPECT_EQ(button->fontColor.a, 0);
    EXPECT_EQ(button->imageColor.a, 200);

    // A chunk run later still sees the last handler's element.
    EXPECT_EQ(Eval("this.ID(), this.GetParent(), b:Number()"), "12,E10,2");
    EXPECT_EQ(Output("this.GetChild(5)"), "GetChild(5) faild.\n");
    // Scripts read this same record, so values written through the reference show up in GetEvent
    // at once. Shift and Ctrl come out as booleans.
    UI::GUIEvent& record = UI::GetGUIEvent();
    record.mouseX = 3;
    record.mouseY = 4;
    record.wheel = -120;
    record.keyCode = 65;
    record.shift = 1;
    EXPECT_EQ(Eval("UIAPI.GetEvent():MouseX(), UIAPI.GetEvent():MouseY(), UIAPI.GetEvent():MouseWheel(), "
                   "UIAPI.GetEvent():Char(), UIAPI.GetEvent():Shift(), UIAPI.GetEvent():Ctrl()"),
              "3,4,-120,65,true,false");

    // Releasing the event element leaves "this" without one.
    ASSERT_EQ(Do("UIAPI.Release(b)"), "");
    EXPECT_EQ(Eval("this.GetText(), this.Instance()"), "'nil',E-");
}

}  // namespace
}  // namespace uitest
