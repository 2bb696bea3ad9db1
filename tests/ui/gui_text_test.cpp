/*
 * Checks how a text element breaks its string into lines, finds the row or link under the mouse,
 * fits its rectangle to its content and draws with its own clip. The fixture's element is 100 by
 * 100 pixels with its corner at (100, 100) and uses a font of fixed measures, so ten characters
 * fill a line, a row is 10 high and expected values can be worked out by hand. Mouse events go
 * straight to the element's OnEvent, and recorders collect what it passes to its receiver and to
 * scripts. Only the last test loads a real font and looks at drawn quads.
 */
#include "ui/gui_text.h"

#include <gtest/gtest.h>

#include "gui_fake_engine.h"
#include "ui/free_type_font.h"

namespace {

using UI::GUIRect;

// Every character 10 pixels wide except the invisible "&" and newline; lines 10 high.
class MonoFont : public UI::GUIFont {
public:
    MonoFont() : GUIFont(UI::ResourceEngineFont) {}
    // Only counts down: the font is a plain member of MonoFontHolder, so it must not delete itself
    // when the count reaches zero.
    void Release() override { --refCount; }
    int32_t GetLineHeight(const wchar_t*) override { return lineHeight; }
    // Breaks at characters, not words. With 25 characters and a width of 100, the 11th and the
    // 21st would pass the edge and each starts a new line, giving 30. Empty text still counts as
    // one line.
    int32_t GetTextHeight(const wchar_t* text, int32_t width) override {
        int32_t h = lineHeight;
        int32_t x = 0;
        for (const wchar_t* c = text; *c; ++c) {
            x += Advance(*c);
            if (x > width || *c == L'\n') {
                h += lineHeight;
                x = Advance(*c);
            }
        }
        return h;
    }
    // Adds up the whole string without starting again at a newline, so text of several lines gives
    // the sum of their widths.
    int32_t GetTextWidth(const wchar_t* text) override {
        int32_t w = 0;
        for (const wchar_t* c = text; *c; ++c) w += Advance(*c);
        return w;
    }
    // Keeps the string and its rectangle instead of drawing.
    void DrawText(const wchar_t* text, const GUIRect& rect, uint32_t, int32_t, float) override {
        drawn.emplace_back(text, rect);
    }
    void SetColor(float, float, float, float) override {}
    void SetScale(float, float) override {}
    void SetRotation(float) override {}
    void SetRotationCentre(int32_t, int32_t) override {}
    float GetRotation() override { return 0.0f; }
    void ClearClipRect() override {}
    // The zero width of "&" lets link marks stand in a string without moving what follows:
    // "&gold&" is 40 wide, the same as "gold".
    static int32_t Advance(wchar_t c) { return c == L'&' || c == L'\n' ? 0 : 10; }

    int32_t lineHeight = 10;
    std::vector<std::pair<std::wstring, GUIRect>> drawn;
};

// Outlives the GUI, which gives the font back when it is released.
struct MonoFontHolder {
    MonoFont font;
};

// The order of the bases matters: they are destroyed in reverse, so the GUI in GUIFixture goes
// first while the font still exists. Swapped, the GUI would release a font that is already gone.
class TextTest : public ::testing::Test, public MonoFontHolder, public uitest::GUIFixture {
protected:
    TextTest() {
        gui->SetEventReceiver(&module);
        text = gui->AddText(GUIRect{100, 200, 100, 200}, nullptr, 1);
        text->Create(nullptr, &font, Color(1, 1, 1, 1));
        text->SetEventReceiver(&owner);
    }
    UI::GUIEvent MouseAt(int32_t kind, int32_t x, int32_t y) {
        UI::GUIEvent event;
        event.type = UI::GUIEventMouse;
        event.mouseKind = kind;
        event.mouseX = x;
        event.mouseY = y;
        return event;
    }
    // Calls the element directly, so its return value tells whether it consumed the event, and no
    // other element can take it first.
    bool Send(int32_t kind, int32_t x, int32_t y) {
        UI::GUIEvent event = MouseAt(kind, x, y);
        return text->OnEvent(&event);
    }

    uitest::RecordingReceiver module;
    uitest::RecordingReceiver owner;
    UI::GUIText* text = nullptr;
};

TEST_F(TextTest, AddTextAppendsLinesAndWrapsAtWords) {
    text->AddText(L"one");
    EXPECT_EQ(text->text, L"one");
    text->AddText(L"two");
    EXPECT_EQ(text->text, L"one\ntwo");
    text->Clear();
    // 100 pixels hold ten characters: the third word goes to a new line.
    text->SetText(L"abcd efgh ijk");
    // "abcd efgh " with its blank is exactly ten characters and still fits. The break is written
    // into the text itself as a newline, and the blank stays at the end of the first line.
    EXPECT_EQ(text->text, L"abcd efgh \nijk");
    EXPECT_EQ(text->GetLines(), (std::vector<std::wstring>{L"abcd efgh ", L"ijk"}));
    EXPECT_EQ(text->GetLineCount(), 2);
}

TEST_F(TextTest, ATextLikeAnotherShowsWhatSetTextWouldGiveIt) {
    text->SetText(L"abcd efgh ijk\nlmnopqrstuvwxyz");
    // The fresh element gets the same string through SetText and serves as the yardstick for the
    // copy.
    const auto laidOutAlike = [&](UI::GUIText* copy, UI::GUIText* fresh) {
        copy->SetTextLike(*text);
        fresh->SetText(L"abcd efgh ijk\nlmnopqrstuvwxyz");
        EXPECT_EQ(copy->text, fresh->text);
        EXPECT_EQ(copy->GetLines(), fresh->GetLines());
        EXPECT_EQ(copy->GetLineCount(), fresh->GetLineCount());
    };
    const auto make = [&](const GUIRect& rect) {
        UI::GUIText* made = gui->AddText(rect, nullptr, -1);
        made->Create(nullptr, &font, Color(1, 1, 1, 1));
        return made;
    };
    // Elsewhere at the same width: the lines are the same.
    laidOutAlike(make(GUIRect{101, 201, 102, 202}), make(GUIRect{0, 100, 0, 100}));
    // Narrower: the copy is laid out for its own width, as SetText lays out the fresh one.
    UI::GUIText* narrow = make(GUIRect{0, 100, 0, 60});
    // A width of 60 holds six characters, so the lines of the 100-pixel source cannot be reused.
    laidOutAlike(narrow, make(GUIRect{0, 100, 0, 60}));
    // Makes sure that the narrower width really gives other lines; if it did not, the comparison
    // above would also pass for a plain copy.
    EXPECT_NE(narrow->GetLines(), text->GetLines());
}

TEST_F(TextTest, ATextWithoutBlanksIsNotWrappedButSplitIntoLines) {
    std::wstring long_word(25, L'x');
    text->SetText(long_word.c_str());
    // Unlike a wrap between words, this split leaves the string without added newlines; only the
    // list of lines has the pieces of 10, 10 and 5.
    EXPECT_EQ(text->text, long_word);
    EXPECT_EQ(text->GetLines(), (std::vector<std::wstring>{std::wstring(10, L'x'), std::wstring(10, L'x'),
                                                           std::wstring(5, L'x')}));
}

TEST_F(TextTest, ClosingPunctuationNeverStartsALine) {
    // Nine characters leave room for one more on the line, so the eleventh is the first that a
    // plain break would move down.
    const std::wstring nine(9, L'\u5B57');
    struct Case {
        std::wstring text;
        std::vector<std::wstring> lines;
    };
    const Case cases[] = {
        // The full stop would open the second line alone: the character before it goes with it.
        {nine + L"\u6587\u3002", {nine, L"\u6587\u3002"}},
        // A closing quotation after the stop: the stop may not open the line either.
        {nine + L"\u6587\u3002\u201D", {nine, L"\u6587\u3002\u201D"}},
        // An opening character at the break stays where the plain break puts it.
        {nine + L"\u6587\u5B57", {nine + L"\u6587", L"\u5B57"}},
        // The mark after an explicit line break is left alone.
        {L"\u6587\n\u3002", {L"\u6587", L"\u3002"}},
    };
    for (const Case& c : cases) {
        text->SetText(c.text.c_str());
        EXPECT_EQ(text->GetLines(), c.lines) << text->text.size();
    }
}

TEST_F(TextTest, GetLineAtAnswersRowsWithinTheRectangle) {
    text->SetText(L"a\nb");
    struct Case {
        int32_t y;
        int32_t line;
    };
    // Two rows of 10 start at y 100. 115 falls in the second; 125 is just past the text and still
    // answers the second row; 135 is too far below it, and 250 is outside the rectangle, which
    // ends at 200.
    for (Case c : {Case{100, 0}, Case{115, 1}, Case{125, 1}, Case{135, -1}, Case{250, -1}})
        EXPECT_EQ(text->GetLineAt(150, c.y), c.line) << c.y;
    // One pixel left of the rectangle, at a height where a row exists.
    EXPECT_EQ(text->GetLineAt(99, 100), -1);
    font.lineHeight = 0;
    // The font is set again so that the element takes up the changed line height.
    text->SetFont(&font);
    EXPECT_EQ(text->GetLineAt(150, 100), -1);  // no row height: no row
}

TEST_F(TextTest, LinkSegmentsHoverAndLeave) {
    text->SetText(L"ab&gold&cd");  // segments "ab" [0,20), "gold" [20,60), "cd" [60,80)
    UI::TextSelectKey key;
    key.words = {L"&gold&"};
    key.colour = Color(1, 1, 0, 1);
    text->AddTextSelectKey(key);
    text->BindScriptEvent(UI::ScriptOnTextHovered, "hovered");
    text->BindScriptEvent(UI::ScriptOnTextLeft, "left");
    text->BindScriptEvent(UI::ScriptOnTextSelect, "select");

    // The element starts at x 100, so "gold" covers 120 to 160 on the screen and 130 lies within
    // it.
    Send(UI::MouseMove, 130, 105);
    EXPECT_EQ(text->GetTextSelect(), L"&gold&");
    EXPECT_EQ(text->GetSelectRect().left, 120.0f);
    EXPECT_EQ(text->GetSelectRect().right, 160.0f);
    Send(UI::MouseMove, 140, 105);  // the same segment: no second hover
    Send(UI::MouseLeftUp, 140, 105);
    Send(UI::MouseMove, 170, 105);
    EXPECT_EQ(text->GetTextSelect(), L"");
    EXPECT_EQ(scripts.runs, (std::vector<std::string>{"hovered", "select", "left"}));
    // Entering the link reports the hover and then the move. The move to 170, over "cd", reports
    // only that the link was left, so there are two TextMouseMove entries for three moves.
    EXPECT_EQ(owner.Kinds(), (std::vector<int32_t>{UI::TextLinkHovered, UI::TextMouseMove, UI::TextMouseMove,
                                                   UI::TextClicked, UI::TextLinkLeft}));

    // A boundary matches no segment; leaving the rectangle clears the hover without notice.
    Send(UI::MouseMove, 130, 105);
    owner.events.clear();
    // 120 is exactly the left edge of "gold".
    Send(UI::MouseMove, 120, 105);
    EXPECT_EQ(text->GetTextSelect(), L"");
    Send(UI::MouseMove, 130, 105);
    owner.events.clear();
    // A y of 190 is still within the element's 100 to 200 but far below its single row of text.
    Send(UI::MouseMove, 130, 190);
    EXPECT_TRUE(owner.Kinds().empty());
    EXPECT_EQ(owner.events.size(), 1u);  // the move itself, passed on
}

TEST_F(TextTest, ALeftPressIsConsumed) {
    text->SetText(L"abc");
    EXPECT_TRUE(Send(UI::MouseLeftDown, 110, 105));
    // The press is answered with true and is not passed on to the receiver.
    EXPECT_TRUE(owner.events.empty());
}

TEST_F(TextTest, RemoveFirstLineCountsTheRowsItTook) {
    text->isAuto = true;
    text->AddText(std::wstring(10, L'a').c_str());
    text->AddText(std::wstring(25, L'b').c_str());
    text->AddText(L"c");
    // The first string takes one row, the 25 characters take three and the last takes one.
    ASSERT_EQ(text->GetLineCount(), 5);
    text->RemoveFirstLine();
    EXPECT_EQ(text->GetLineCount(), 4);
    EXPECT_EQ(text->relativeRect.Height(), 40.0f);
    // The string of 25 goes as a whole, so the count drops by its three rows, from 4 to 1.
    text->RemoveFirstLine();
    EXPECT_EQ(text->GetLineCount(), 1);
    EXPECT_EQ(text->text, L"c");
    text->RemoveFirstLine();  // no newline left
    EXPECT_EQ(text->GetLineCount(), 1);
}

TEST_F(TextTest, AutoFitsTheRectangleToTheLines) {
    text->isAuto = true;
    text->SetText(L"ab\nabcd");
    // The longest line, "abcd", is 40 wide and two rows are 20 high. The top left corner stays in
    // place, so the right edge moves to 140 and the bottom to 120.
    EXPECT_EQ(text->relativeRect, (GUIRect{100, 120, 100, 140}));
    EXPECT_EQ(text->baseRect, text->relativeRect);
    text->Clear();
    text->Auto();
    // Without any lines the rectangle shrinks to nothing at its corner.
    EXPECT_EQ(text->relativeRect, (GUIRect{100, 100, 100, 100}));
}

TEST_F(TextTest, TwoTextsOnOneFontEachDrawWithTheirOwnClip) {
    UI::GUIFont* shared = gui->LoadFreeTypeFont("Main", uitest::kFontFile, 12, 0);
    UI::GUIText* clipped = gui->AddText(GUIRect{0, 20, 0, 200}, nullptr, 2);
    UI::GUIText* free = gui->AddText(GUIRect{40, 60, 0, 200}, nullptr, 3);
    clipped->Create(nullptr, shared, Color(1, 1, 1, 1));
    free->Create(nullptr, shared, Color(1, 1, 1, 1));
    clipped->SetText(L"clip");
    free->SetText(L"free");
    clipped->SetClipRect(GUIRect{0, 10, 0, 100});
    // The fixture's own element is taken out so that the frame holds only the two texts made here.
    gui->RemoveElement(text);
    text->Release();
    const auto& quads = Frame();
    // Each of the two four-letter words gives one quad per letter. The loop reads up to index 7,
    // so a wrong count has to end the test here.
    ASSERT_EQ(quads.size(), 8u);
    // The first four quads belong to the clipped text, which was added first, and the other four
    // to the unclipped one. Both use the same font, so a clip left set on it would show up in the
    // second group.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(quads[i].clipped);
        EXPECT_EQ(quads[i].clip, (GUIRect{0, 10, 0, 100}));
        EXPECT_FALSE(quads[i + 4].clipped);
    }
}

}  // namespace
