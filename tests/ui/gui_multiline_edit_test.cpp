/*
 * Checks typing, wrapping, caret movement, clipboard keys and drawing of the multiline edit box.
 * Characters travel as key events through the manager to the focused box, and the results are read
 * from its text, caret and row lengths and from the events its owner receives. The font gives
 * every character the same width, so wrap points can be counted by hand: ten characters to a row,
 * two rows to the box.
 */
#include "ui/gui_multiline_edit.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "gui_fake_engine.h"
#include "platform/win/clipboard.h"
#include "ui/gui_window.h"

namespace {

using UI::GUIRect;

// Ten pixels a character, rows 20 high, and every text it is asked to draw.
class RowFont : public uitest::FakeFont {
public:
    int32_t GetLineHeight(const wchar_t*) override { return 20; }
    int32_t GetTextWidth(const wchar_t* value) override {
        // Null measures 0, and "abc" measures 30.
        return value ? 10 * static_cast<int32_t>(std::wstring(value).size()) : 0;
    }
    void DrawText(const wchar_t* value, const GUIRect&, uint32_t, int32_t, float) override {
        // Keeps the order of the calls, so a test can tell what was drawn first.
        drawn.emplace_back(value);
    }
    std::vector<std::wstring> drawn;
};

// Kept apart so that it outlives the GUI manager, which releases the box's font.
struct FontAndClipboard {
    FontAndClipboard() { platform::SetClipboardService(&clipboard); }
    ~FontAndClipboard() { platform::SetClipboardService(nullptr); }
    RowFont font;
    platform::ClipboardRecorder clipboard;
};

// These are the Windows virtual key codes of the arrow keys.
constexpr int32_t kLeft = 37;
constexpr int32_t kUp = 38;
constexpr int32_t kRight = 39;
constexpr int32_t kDown = 40;

// A box ten characters wide and two rows high at (10, 10) of its window, focused.
class MultilineEditTest : public ::testing::Test, public FontAndClipboard, public uitest::GUIFixture {
protected:
    // Bases are built in the order listed and torn down in reverse, so the GUI is released before
    // the font and the clipboard go.
    MultilineEditTest() {
        UI::GUIWindow* window = gui->AddWindow(GUIRect{0, 400, 0, 400}, false, 0, nullptr, 1);
        box = gui->AddMultilineEditBox(GUIRect{10, 50, 10, 110}, window, 2);
        box->Create(nullptr, &font, Color(1, 1, 1, 1));
        // Well above what two rows can hold, so in these tests the rows run out before the length
        // limit does.
        box->SetMaxText(100);
        box->SetClipboardWindow(reinterpret_cast<HWND>(uintptr_t{1}));
        box->SetEventReceiver(&owner);
        box->SetFocus(true);
    }
    void Char(wchar_t c, bool ctrl = false) {
        UI::GUIEvent event;
        event.type = UI::GUIEventKey;
        // Marks typed characters, as opposed to the key presses that the arrow test posts with
        // keyCode and keyDown.
        event.isChar = 1;
        event.charCode = static_cast<uint16_t>(c);
        event.ctrl = ctrl ? 1 : 0;
        gui->PostEvent(&event);
    }
    void Type(const std::wstring& value) {
        for (wchar_t c : value) Char(c);
    }
    size_t Edits() const {
        size_t n = 0;
        // Counts only EditEnter; the owner may have received other kinds as well.
        for (int32_t kind : owner.Kinds()) n += kind == UI::EditEnter ? 1 : 0;
        return n;
    }
    uitest::RecordingReceiver owner;
    UI::GUIMultilineEdit* box = nullptr;
};

TEST_F(MultilineEditTest, TypingWrapsToColumnOneOfTheNextRowUntilTheBoxIsFull) {
    Type(L"abcdefghij");
    // Ten characters fill the 100 pixels exactly, and the caret still waits at the end of row 0.
    // Only the eleventh opens row 1.
    EXPECT_EQ(box->GetCaretRow(), 0);
    Type(L"k");
    EXPECT_EQ(box->GetCaretRow(), 1);
    EXPECT_EQ(box->GetCaretColumn(), 1);
    // Only the completed row is listed; the row being typed is not.
    EXPECT_EQ(box->GetRowLengths(), std::vector<int32_t>{10});
    EXPECT_EQ(box->GetCaretRect().top, 10.0f + 20.0f);
    // The box starts at x 10, one character adds 10, and the caret is drawn 2 pixels further left,
    // at 18.
    EXPECT_EQ(box->GetCaretRect().left, 10.0f + 10.0f - 2.0f);
    // The second row completes with the 21st character; a third row has no room.
    Type(L"lmnopqrstuvwxyz");
    // Eleven characters were there and fifteen more are typed; ten are taken and the last five
    // dropped. Enter is refused for the same lack of room.
    EXPECT_EQ(box->GetText().size(), 21u);
    Char(13);
    EXPECT_EQ(box->GetText().size(), 21u);
}

TEST_F(MultilineEditTest, EnterAddsANewlineSilentlyAndBackspaceTakesItBack) {
    Type(L"ab");
    owner.events.clear();
    Char(13);
    EXPECT_EQ(box->GetText(), L"ab\n");
    EXPECT_EQ(box->GetCaretRow(), 1);
    EXPECT_EQ(box->GetCaretColumn(), 0);
    // Enter changes the text without telling the owner, whereas the backspace below reports one
    // edit.
    EXPECT_EQ(Edits(), 0u);
    EXPECT_TRUE(scripts.runs.empty());
    Char(8);
    EXPECT_EQ(box->GetText(), L"ab");
    EXPECT_EQ(box->GetCaretRow(), 0);
    // The caret returns to the end of "ab", where it stood before the newline.
    EXPECT_EQ(box->GetCaretColumn(), 2);
    EXPECT_EQ(Edits(), 1u);
}

TEST_F(MultilineEditTest, CtrlCCopiesNothingAndCtrlVPastesRows) {
    Type(L"ab");
    owner.events.clear();
    Char(3, true);
    EXPECT_TRUE(clipboard.puts.empty());
    // The key still reports one edit although it copies nothing.
    EXPECT_EQ(Edits(), 1u);
    clipboard.text = "x\ny";
    Char(22, true);
    EXPECT_EQ(box->GetText(), L"abx\ny");
    EXPECT_EQ(box->GetCaretRow(), 1);
    // The pasted newline opens a row just as a typed one does, so the caret ends behind "y" in row
    // 1.
    EXPECT_EQ(box->GetCaretColumn(), 1);
}

TEST_F(MultilineEditTest, ArrowsMoveOverRowsAndNewlines) {
    struct Case {
        const char* name;
        std::vector<int32_t> keys;
        int32_t row;
        int32_t column;
        size_t passedOn;
    };
    // Each case starts behind "de", at row 1, column 2. From there three lefts pass columns 1 and
    // 0 and land at column 4 of row 0, because the newline counts as a character of "abc". An up
    // that changes the row reaches the owner; a second one on row 0 adds no event.
    const std::vector<Case> cases = {
        {"up", {kUp}, 0, 2, 1},
        {"up on the first row", {kUp, kUp}, 0, 2, 1},
        {"right over the newline", {kUp, kRight, kRight}, 1, 0, 1},
        {"down on the last row", {kDown}, 1, 2, 0},
        {"left into the row above", {kLeft, kLeft, kLeft}, 0, 4, 0},
        {"home, end and delete do nothing", {36, 35, 46}, 1, 2, 0},
    };
    for (const Case& c : cases) {
        box->Clear();
        Type(L"abc");
        Char(13);
        Type(L"de");
        // Drops the events from typing, so passedOn counts only what the keys below cause.
        owner.events.clear();
        for (int32_t key : c.keys) {
            UI::GUIEvent event;
            event.type = UI::GUIEventKey;
            event.keyCode = key;
            event.keyDown = 1;
            gui->PostEvent(&event);
        }
        EXPECT_EQ(box->GetText(), L"abc\nde") << c.name;
        EXPECT_EQ(box->GetCaretRow(), c.row) << c.name;
        EXPECT_EQ(box->GetCaretColumn(), c.column) << c.name;
        EXPECT_EQ(owner.events.size(), c.passedOn) << c.name;
    }
}

TEST_F(MultilineEditTest, APasswordBoxStillDrawsItsText) {
    box->SetPassword(true);
    Type(L"ab");
    font.drawn.clear();
    Frame();
    // The caret is drawn before the text, and the letters appear unmasked despite the password
    // flag.
    EXPECT_EQ(font.drawn, (std::vector<std::wstring>{L"|", L"ab"}));
}

}  // namespace
