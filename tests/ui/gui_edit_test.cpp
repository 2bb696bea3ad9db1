/*
 * Drives edit boxes through a GUI manager on a fake engine and checks their text, caret,
 * scrolling, selection, clipboard use, password mask and focus. Send turns an Input into a key
 * event and posts it to the manager; the focused box acts on it, and its notifications land in the
 * owner receiver. MeasuringFont makes each character ten pixels wide, so expected positions can be
 * worked out by hand. Rectangles are written top, bottom, left, right. The looping tests unfocus,
 * remove and release a box before making the next, because a released box can be handed out again.
 */
#include "ui/gui_edit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "gui_fake_engine.h"
#include "platform/win/clipboard.h"
#include "platform/win/clock.h"
#include "platform/win/code_page.h"
#include "platform/win/text_input.h"
#include "ui/gui_window.h"

namespace {

using UI::GUIRect;

// Ten pixels a character, and every text it is asked to draw, where and how.
class MeasuringFont : public uitest::FakeFont {
public:
    int32_t GetTextWidth(const wchar_t* value) override {
        // Counts wchar_t units, so a Chinese character is as wide as a Latin letter: ten pixels.
        // Null measures 0.
        return value ? 10 * static_cast<int32_t>(std::wstring(value).size()) : 0;
    }
    void DrawText(const wchar_t* value, const GUIRect& rect, uint32_t format, int32_t, float) override {
        drawn.emplace_back(value);
        areas.push_back(rect);
        formats.push_back(format);
    }
    void Forget() {
        drawn.clear();
        areas.clear();
        formats.clear();
    }
    std::vector<std::wstring> drawn;
    std::vector<GUIRect> areas;
    std::vector<uint32_t> formats;
};

// Kept apart so that it outlives the GUI manager, which releases the boxes' fonts.
struct FontAndClipboard {
    // Bases are destroyed in reverse order, so EditTest has to list this struct before GUIFixture
    // for the font to outlive the manager. The destructor takes the service back before the
    // recorder member dies.
    FontAndClipboard() { platform::SetClipboardService(&clipboard); }
    ~FontAndClipboard() { platform::SetClipboardService(nullptr); }
    MeasuringFont font;
    platform::ClipboardRecorder clipboard;
};

// One step of a key sequence. With isChar set, code is a character; otherwise it is the code of a
// key being pressed.
struct Input {
    bool isChar;
    int32_t code;
    bool shift = false;
    bool ctrl = false;
};

Input Char(wchar_t c, bool ctrl = false) { return Input{true, static_cast<int32_t>(c), false, ctrl}; }
Input Press(int32_t key, bool shift = false) { return Input{false, key, shift, false}; }

// Backspace is sent through Char, as a character; the other codes here are sent through Press, as
// keys.
constexpr int32_t kBackspace = 8;
constexpr int32_t kEnd = 35;
constexpr int32_t kHome = 36;
constexpr int32_t kLeft = 37;
constexpr int32_t kRight = 39;
constexpr int32_t kDelete = 46;
// A made-up handle that no window owns. The boxes need it to be non-null, since a null clipboard
// window turns copying and pasting off.
const HWND kClipboardWindow = reinterpret_cast<HWND>(uintptr_t{1});

// A box 100 wide (ten characters) at (10, 10) of its window.
class EditTest : public ::testing::Test, public FontAndClipboard, public uitest::GUIFixture {
protected:
    EditTest() {
        gui->SetEventReceiver(&module);
        window = gui->AddWindow(GUIRect{0, 400, 0, 400}, false, 0, nullptr, 1);
    }
    // The box comes back focused, so Send and Type reach it at once. A second box needs another
    // top, such as 40, to stay clear of the first, which covers 10 to 30.
    UI::GUIEdit* MakeBox(int32_t top = 10) {
        UI::GUIEdit* box = gui->AddEditBox(GUIRect{static_cast<float>(top), top + 20.0f, 10, 110}, window, 2);
        box->Create(nullptr, &font, Color(1, 1, 1, 1));
        box->SetMaxText(300);
        box->SetClickFocus(true);
        box->SetClipboardWindow(kClipboardWindow);
        box->SetEventReceiver(&owner);
        box->SetFocus(true);
        return box;
    }
    // A character event carries key code 255 and keyDown 0, while a key press carries character 0
    // and keyDown 1, so one event never looks like both kinds.
    bool Send(const Input& input) {
        UI::GUIEvent event;
        event.type = UI::GUIEventKey;
        event.isChar = input.isChar ? 1 : 0;
        event.charCode = input.isChar ? static_cast<uint16_t>(input.code) : 0;
        event.keyCode = input.isChar ? 255 : input.code;
        event.keyDown = input.isChar ? 0 : 1;
        event.shift = input.shift ? 1 : 0;
        event.ctrl = input.ctrl ? 1 : 0;
        return gui->PostEvent(&event);
    }
    void Type(const std::wstring& value) {
        for (wchar_t c : value) Send(Char(c));
    }
    // Counts EditEnter notifications, not changes of the text: Ctrl+C raises one too. Tests clear
    // owner.events first, so that earlier typing is left out.
    size_t Edits() const {
        size_t n = 0;
        for (int32_t kind : owner.Kinds()) n += kind == UI::EditEnter ? 1 : 0;
        return n;
    }
    uitest::RecordingReceiver module;
    uitest::RecordingReceiver owner;
    UI::GUIWindow* window = nullptr;
};

TEST_F(EditTest, FiltersDecideWhatTypingKeeps) {
    struct Case {
        const char* name;
        int32_t maxText;
        bool digits;
        std::wstring typed;
        std::wstring kept;
    };
    // The surrogate literal is split in two because the b would otherwise be read as one more hex
    // digit of the escape before it.
    const std::vector<Case> cases = {
        {"maximum length", 5, false, L"abcdef", L"abcde"},
        {"nothing allowed", 0, false, L"abc", L""},
        {"digits only", 10, true, L"1a2", L"12"},
        {"markup characters", 10, false, L"a|b&c", L"abc"},
        {"surrogate units", 10, false,
         L"a\xD83D\xDE00"
         L"b",
         L"ab"},
        {"Chinese", 10, false, L"中文", L"中文"},
    };
    for (const Case& c : cases) {
        UI::GUIEdit* box = MakeBox();
        box->SetMaxText(c.maxText);
        box->SetNumber(c.digits);
        owner.events.clear();
        Type(c.typed);
        EXPECT_EQ(box->GetText(), c.kept) << c.name;
        EXPECT_EQ(box->GetCaret(), static_cast<int32_t>(c.kept.size())) << c.name;
        // A refused character must not notify: "abcdef" with a maximum of 5 gives five edits, not
        // six.
        EXPECT_EQ(Edits(), c.kept.size()) << c.name;
        box->SetFocus(false);
        box->Remove();
        box->Release();
    }
}

TEST_F(EditTest, EditingKeysAtBothEnds) {
    struct Case {
        const char* name;
        std::vector<Input> inputs;
        std::wstring text;
        int32_t caret;
        size_t edits;
    };
    // Each case starts from "abcd" with the caret at 4. For "delete inside", two Lefts bring the
    // caret to 2 and Delete removes the c after it, leaving "abd" with the caret still at 2.
    // Moving the caret raises no edit, and neither does a Backspace or Delete with nothing to
    // remove. The control characters leave the text alone, yet one EditEnter is expected from the
    // four of them.
    const std::vector<Case> cases = {
        {"backspace at the end", {Char(kBackspace)}, L"abc", 3, 1},
        {"backspace at the start", {Press(kHome), Char(kBackspace)}, L"abcd", 0, 0},
        {"delete at the start", {Press(kHome), Press(kDelete)}, L"bcd", 0, 1},
        {"delete at the end", {Press(kDelete)}, L"abcd", 4, 0},
        {"delete inside", {Press(kLeft), Press(kLeft), Press(kDelete)}, L"abd", 2, 1},
        {"home, right, typing", {Press(kHome), Press(kRight), Char(L'x')}, L"axbcd", 2, 1},
        {"end after home", {Press(kHome), Press(kEnd)}, L"abcd", 4, 0},
        {"left stops at the start", {Press(kHome), Press(kLeft)}, L"abcd", 0, 0},
        {"control characters change nothing", {Char(L'a', true), Char(9), Char(13), Char(27)}, L"abcd", 4, 1},
    };
    for (const Case& c : cases) {
        UI::GUIEdit* box = MakeBox();
        Type(L"abcd");
        owner.events.clear();
        for (const Input& input : c.inputs) Send(input);
        EXPECT_EQ(box->GetText(), c.text) << c.name;
        EXPECT_EQ(box->GetCaret(), c.caret) << c.name;
        EXPECT_EQ(Edits(), c.edits) << c.name;
        box->SetFocus(false);
        box->Remove();
        box->Release();
    }
}

TEST_F(EditTest, TheTextScrollsByAThirdWhenTheCaretPassesTheRightEdge) {
    UI::GUIEdit* box = MakeBox();
    Type(L"abcdefghij");
    EXPECT_EQ(box->GetFirstVisible(), 0);
    Type(L"k");
    // Ten characters fill the 100 pixels exactly, so the eleventh forces the scroll. Integer
    // division gives 11 / 3 = 3, which leaves the eight characters from index 3 to 10 in view.
    EXPECT_EQ(box->GetFirstVisible(), 11 / 3);
    // The caret stands after the eight characters shown before it.
    EXPECT_EQ(box->GetCaretRect().left, 10.0f + 80.0f - 2.0f);
    Send(Press(kHome));
    EXPECT_EQ(box->GetFirstVisible(), 0);
    // The caret rectangle begins two pixels before the character boundary, so at the start of the
    // text it lies at 8, just outside the box.
    EXPECT_EQ(box->GetCaretRect().left, 10.0f - 2.0f);
}

// A click goes to the nearer character boundary. At x = 34 the offset is 24, closer to 20 than to
// 30, so the caret is 2; at 36 the offset is 26 and the caret is 3. The eleven-character name is
// 110 pixels wide, so its final d is out of view: offset 99 rounds to boundary 10, and the X goes
// in before the d.
TEST_F(EditTest, AClickPutsTheCaretWhereItLands) {
    struct Case {
        const char* name;
        std::wstring text;
        int32_t clickX;
        int32_t caret;
        std::wstring afterTyping;
    };
    // The box starts at 10; each character is 10 wide.
    const std::vector<Case> cases = {
        {"at the left edge", L"abcdef", 10, 0, L"Xabcdef"},
        {"nearer the left of a character", L"abcdef", 34, 2, L"abXcdef"},
        {"nearer its right", L"abcdef", 36, 3, L"abcXdef"},
        {"past the text", L"abcdef", 105, 6, L"abcdefX"},
        {"in an empty box", L"", 60, 0, L"X"},
        // The remembered account: a name typed after a click at its end follows it.
        {"after a remembered name", L"player_9nhd", 109, 10, L"player_9nhXd"},
    };
    for (const Case& c : cases) {
        UI::GUIEdit* box = MakeBox();
        box->SetText(c.text.c_str());
        // MakeBox leaves the box focused. Dropping the focus here makes the click responsible for
        // getting it back.
        box->SetFocus(false);
        Mouse(UI::MouseLeftDown, c.clickX, 20);
        Mouse(UI::MouseLeftUp, c.clickX, 20);
        EXPECT_TRUE(box->IsFocused()) << c.name;
        EXPECT_EQ(box->GetCaret(), c.caret) << c.name;
        EXPECT_EQ(box->GetCaretRect().left, 10.0f + 10.0f * static_cast<float>(c.caret) - 2.0f) << c.name;
        Type(L"X");
        EXPECT_EQ(box->GetText(), c.afterTyping) << c.name;
        box->SetFocus(false);
        box->Remove();
        box->Release();
    }
}

TEST_F(EditTest, AClickInALongTextCountsOnlyTheCharactersShown) {
    UI::GUIEdit* box = MakeBox();
    Type(L"abcdefghijklmno");
    const int32_t first = box->GetFirstVisible();
    ASSERT_GT(first, 0);
    Mouse(UI::MouseLeftDown, 12, 20);
    // Offset 2 is nearest the left edge of the first character shown, so the caret equals the
    // scroll position and not 0.
    EXPECT_EQ(box->GetCaret(), first);
    Mouse(UI::MouseLeftDown, 108, 20);
    EXPECT_EQ(box->GetCaret(), 15);
    // From the start, the ten characters shown fill the box: a click at its right edge stops
    // after the tenth.
    Send(Press(kHome));
    // The right edge itself, 110, still counts as inside the box. Offset 100 is boundary 10, and
    // the text must not scroll although more of it follows.
    Mouse(UI::MouseLeftDown, 110, 20);
    EXPECT_EQ(box->GetCaret(), 10);
    EXPECT_EQ(box->GetFirstVisible(), 0);
    // With the caret at 10, Backspace removes the tenth character, j, and the caret drops to 9.
    // The click outside further down must leave it there.
    Send(Char(kBackspace));
    EXPECT_EQ(box->GetText(), L"abcdefghiklmno");
    // A click outside the box only takes its focus.
    Mouse(UI::MouseLeftDown, 300, 20);
    EXPECT_FALSE(box->IsFocused());
    EXPECT_EQ(box->GetCaret(), 9);
}

TEST_F(EditTest, TheTextNeverRunsOutOfTheBox) {
    // Offsets as the layouts give them: 3 pixels in on the left, 4 out on the right.
    for (bool right : {false, true}) {
        UI::GUIEdit* box = MakeBox();
        box->SetTextOffset(GUIRect{0, 0, 3, 4});
        // A focused box also draws its caret as a text of its own, which would break the count of
        // one drawn area below.
        box->SetFocus(false);
        box->SetRightAlign(right);
        // 31 characters measure 310 pixels, far more than the space between 13 and 110.
        box->SetText(std::wstring(31, L'w').c_str());
        font.Forget();
        Frame();
        ASSERT_EQ(font.areas.size(), 1u) << right;
        EXPECT_EQ(font.areas[0].left, 13.0f) << right;
        EXPECT_EQ(font.areas[0].right, 110.0f) << right;
        // Wider than the box, a right-aligned text starts at the left edge, not before it.
        EXPECT_EQ(font.formats[0] & UI::TextRight, 0u) << right;
        // A short one keeps its alignment.
        box->SetText(L"ab");
        font.Forget();
        Frame();
        ASSERT_EQ(font.formats.size(), 1u) << right;
        EXPECT_EQ((font.formats[0] & UI::TextRight) != 0, right) << right;
        // Typing scrolls before a character passes the box's edge: nine fit in its 97 pixels.
        box->Clear();
        box->SetFocus(true);
        // Nine characters take 90 of the 97 pixels. The tenth would need 100, so the text scrolls
        // to 10 / 3 = 3.
        Type(L"abcdefghi");
        EXPECT_EQ(box->GetFirstVisible(), 0) << right;
        Type(L"j");
        EXPECT_EQ(box->GetFirstVisible(), 10 / 3) << right;
        box->SetFocus(false);
        box->Remove();
        box->Release();
    }
}

TEST_F(EditTest, ShiftSelectsAndTheClipboardCarriesTheSelection) {
    UI::GUIEdit* source = MakeBox();
    Type(L"hello");
    for (int i = 0; i < 3; ++i) Send(Press(kLeft, true));
    int32_t from = -1;
    int32_t to = -1;
    // The range comes back as horizontal pixel positions, not character indexes. Three steps left
    // from 5 select characters 2 to 5, which gives 30 and 60 with the box starting at 10.
    source->GetSelectionRange(from, to);
    EXPECT_EQ(from, 10 + 20);
    EXPECT_EQ(to, 10 + 50);
    owner.events.clear();
    // Character 3 with Ctrl held is Ctrl+C; 22 below is Ctrl+V. Copying leaves the text unchanged
    // but still raises one EditEnter.
    Send(Char(3, true));
    EXPECT_EQ(clipboard.puts, std::vector<std::string>{"llo"});
    EXPECT_EQ(Edits(), 1u);
    // Copying cleared the selection.
    Send(Char(3, true));
    EXPECT_EQ(clipboard.puts.size(), 1u);

    // Making the second box focuses it, so the input that follows goes to target and no longer to
    // source.
    UI::GUIEdit* target = MakeBox(40);
    Type(L"x");
    owner.events.clear();
    Send(Char(22, true));
    EXPECT_EQ(target->GetText(), L"xllo");
    EXPECT_EQ(Edits(), 4u);  // one for each character and one for Ctrl+V

    // Nothing on the clipboard, or a clipboard that fails: nothing is pasted.
    clipboard.text.reset();
    Send(Char(22, true));
    clipboard.text = "abc";
    clipboard.failing = true;
    Send(Char(22, true));
    EXPECT_EQ(target->GetText(), L"xllo");
    // Without a clipboard window neither copying nor pasting reaches the clipboard.
    clipboard.failing = false;
    target->SetClipboardWindow(nullptr);
    // Selects a character first. With nothing selected, the copy would put nothing on the
    // clipboard anyway and the check on puts would prove little.
    Send(Press(kLeft, true));
    Send(Char(3, true));
    Send(Char(22, true));
    EXPECT_EQ(clipboard.puts.size(), 1u);
    EXPECT_EQ(target->GetText(), L"xllo");
}

TEST_F(EditTest, ACopyIsCutAt256BytesOnAWholeCharacter) {
    MakeBox();
    // The a takes one byte and each Chinese character two, 261 in total. 127 of them end at byte
    // 255, and the 128th would end at 257, past the limit, so it is dropped whole. The 131
    // characters stay below the maximum of 300 set by MakeBox.
    std::wstring typed = L"a" + std::wstring(130, L'中');
    Type(typed);
    for (size_t i = 0; i < typed.size(); ++i) Send(Press(kLeft, true));
    Send(Char(3, true));
    ASSERT_EQ(clipboard.puts.size(), 1u);
    EXPECT_EQ(clipboard.puts[0].size(), 255u);
    EXPECT_EQ(platform::AnsiToWideText(clipboard.puts[0]), L"a" + std::wstring(127, L'中'));
}

TEST_F(EditTest, AnEditNotifiesBeforeItsScriptsAndTheSound) {
    UI::GUIEdit* box = MakeBox();
    box->BindScriptEvent(UI::ScriptOnEnter, "enter");
    box->BindScriptEvent(UI::ScriptOnSound, "sound");
    std::vector<std::string> order;
    struct Receiver : UI::IEventReceiver {
        // A local struct cannot use the local variables of the function around it, so the list is
        // passed in as a pointer and shared with the script callback.
        std::vector<std::string>* order;
        bool OnEvent(UI::GUIEvent* event) override {
            if (event->type == UI::GUIEventGUI && event->guiKind == UI::EditEnter)
                order->push_back("EditEnter");
            return true;
        }
    } receiver;
    receiver.order = &order;
    box->SetEventReceiver(&receiver);
    scripts.onRun = [&](const std::string& run) { order.push_back(run); };
    Type(L"a");
    EXPECT_EQ(order, (std::vector<std::string>{"EditEnter", "enter", "sound"}));
    order.clear();
    // Backspace notifies the receiver and runs the enter script but not the sound script, which
    // typing a character does run.
    Send(Char(kBackspace));
    EXPECT_EQ(order, (std::vector<std::string>{"EditEnter", "enter"}));
}

TEST_F(EditTest, APasswordBoxShowsOneStarPerCharacter) {
    UI::GUIEdit* box = MakeBox();
    box->SetPassword(true);
    Type(L"ab");
    EXPECT_EQ(box->GetText(), L"ab");
    EXPECT_EQ(box->DisplayText(), L"**");
    box->SetText(L"secret");
    EXPECT_EQ(box->DisplayText(), L"******");
    font.Forget();
    Frame();
    // The order matters: the caret is drawn first and the masked text after it.
    EXPECT_EQ(font.drawn, (std::vector<std::wstring>{L"|", L"******"}));
    // A password is never copied out.
    Send(Press(kEnd));
    // Selects the last character, so that Ctrl+C has something it could copy and the empty
    // clipboard is due to the mask.
    Send(Press(kLeft, true));
    Send(Char(3, true));
    EXPECT_TRUE(clipboard.puts.empty());
    // The next user of a pooled box starts without the mask.
    box->SetFocus(false);
    box->Remove();
    box->Release();
    UI::GUIEdit* again = MakeBox();
    // The pool has to return the very same object, or the check after it would say nothing about
    // leftovers. An empty box must show no stars, although its previous use ended with six.
    ASSERT_EQ(again, box);
    again->SetPassword(true);
    EXPECT_EQ(again->DisplayText(), L"");
}

TEST_F(EditTest, TheCaretBlinksOnTheManagersUpdates) {
    platform::ManualClock clock;
    clock.Set(1000);
    // Installed before the box is made, so that any time the box reads starts from 1000 and not
    // from the real clock.
    platform::SetClockSource(&clock);
    UI::GUIEdit* box = MakeBox();
    const std::vector<std::pair<uint64_t, std::wstring>> steps = {
        {1400, L"|"}, {1501, L""}, {2002, L"|"}, {2503, L""}};
    // 1400 is 400 after the start and leaves the caret showing. Each later step comes 501 after
    // the previous change and flips the glyph.
    for (const auto& [now, glyph] : steps) {
        clock.Set(now);
        gui->Update();
        EXPECT_EQ(box->GetCaretGlyph(), glyph) << now;
    }
    // Typing shows the caret at once and starts a new phase.
    Type(L"a");
    EXPECT_EQ(box->GetCaretGlyph(), L"|");
    // Typing at 2503 restarted the phase, so only 397 have passed and the caret must still show.
    clock.Set(2900);
    gui->Update();
    EXPECT_EQ(box->GetCaretGlyph(), L"|");
    // An unfocused box keeps its caret still.
    box->SetFocus(false);
    clock.Set(5000);
    gui->Update();
    EXPECT_EQ(box->GetCaretGlyph(), L"|");
    // The clock lives in this function, so it is uninstalled before the function returns. The
    // checks above are EXPECTs, which do not leave the test early.
    platform::SetClockSource(nullptr);
}

TEST_F(EditTest, FocusFollowsClicksUnlessKept) {
    UI::GUIEdit* box = MakeBox();
    // The point lies outside the 400 by 400 window as well as outside the box.
    Mouse(UI::MouseLeftDown, 600, 600);
    EXPECT_FALSE(box->IsFocused());
    EXPECT_EQ(gui->GetModalElement(), nullptr);
    Mouse(UI::MouseLeftDown, 20, 20);
    Mouse(UI::MouseLeftUp, 20, 20);
    EXPECT_TRUE(box->IsFocused());
    box->SetKeepFocus(true);
    Mouse(UI::MouseLeftDown, 600, 600);
    EXPECT_TRUE(box->IsFocused());
    // Enter and Tab go to the owner as keys and leave the text alone.
    owner.events.clear();
    Send(Press(13));
    Send(Press(9));
    ASSERT_EQ(owner.events.size(), 2u);
    EXPECT_EQ(owner.events[0].keyCode, 13);
    EXPECT_EQ(owner.events[1].keyCode, 9);
    EXPECT_TRUE(box->GetText().empty());
}

TEST_F(EditTest, TheInputMethodFollowsTheCaretOfTheFocusedBox) {
    // Set through a free function rather than the fixture, so the end of the test puts it back to
    // 1 for the tests that follow.
    platform::SetTextInputScale(0.5f, 0.5f);
    UI::GUIEdit* first = MakeBox();
    Type(L"abc");
    // Window pixels at half the design screen: the caret stands at 10 + 30 - 2.
    EXPECT_EQ(platform::GetTextInputCaret().left, 19);
    EXPECT_EQ(platform::GetTextInputCaret().top, 5);
    EXPECT_EQ(platform::GetTextInputCaret().bottom, 15);
    Send(Press(kHome));
    EXPECT_EQ(platform::GetTextInputCaret().left, 4);
    first->SetFocus(false);

    UI::GUIEdit* second = MakeBox(40);
    EXPECT_EQ(platform::GetTextInputCaret().top, 20);
    // A box without the focus moves nothing.
    second->SetFocus(false);
    first->SetText(L"abcdef");
    // No box has the focus now. Had the first box still moved the input method, the top would be 5
    // instead of 20.
    Send(Press(kEnd));
    EXPECT_EQ(platform::GetTextInputCaret().top, 20);
    platform::SetTextInputScale(1.0f, 1.0f);
}

}  // namespace
