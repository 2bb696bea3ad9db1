
/*
 * Draws the GUI's widgets through the renderer and compares each picture with a stored golden
 * image. The fixture adds a font and helpers that make texts, buttons, window frames and a filled
 * list from atlas cells. A test places widgets at fixed rectangles, brings them into the wanted
 * states by direct calls or by posted mouse and key events, and ends with a single Frame
 * comparison. Where other checks are made as well, they pin down a state, such as a caret row or a
 * hidden list row, that would be harder to trace from a picture mismatch.
 */
#include <string>

#include "gui_fake_engine.h"
#include "gui_screen_gl_fixture.h"
#include "ui/gui_button.h"
#include "ui/gui_check_box.h"
#include "ui/gui_edit.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_message_box.h"
#include "ui/gui_multiline_edit.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_tab.h"
#include "ui/gui_tab_bar.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"

namespace {

using UI::GUIRect;

const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The shared screen with the main font.
class GUIScreenGl : public uitest::GuiScreenGl {
protected:
    // An ASSERT that fails in the base SetUp returns only from the base, so the failure is asked
    // for here. Without the check, the font load would go through a gui pointer that is still
    // null.
    void SetUp() override {
        uitest::GuiScreenGl::SetUp();
        if (HasFatalFailure()) return;
        font = gui->LoadFreeTypeFont("Main", uitest::kFontFile, 12, 0);
    }
    // The rectangle counts from the parent's corner when there is a parent: {0, 18, 6, 128} in a
    // list row means 6 pixels in from the row's left edge. The format is stored before SetText, so
    // flags such as TextMultiLine are in place when the string arrives.
    UI::GUIText* Text(const GUIRect& rect, const wchar_t* text, uint32_t format = 0,
                      UI::IGUIElement* parent = nullptr, const Color& colour = kWhite) {
        UI::GUIText* element = gui->AddText(rect, parent, -1);
        element->Create(nullptr, font, colour);
        element->textFormat = format;
        element->SetText(text);
        return element;
    }
    UI::GUIButton* Button(UI::IGUIElement* parent, float x, float y, const wchar_t* label) {
        UI::GUIButton* button = gui->AddButton(GUIRect{y, y + 24, x, x + 80}, parent, -1);
        button->Create(atlas.c_str(), font, kWhite);
        button->SetTexturePos(0, 0);
        button->textFormat = UI::TextCentre | UI::TextVCentre;
        button->SetText(label);
        return button;
    }
    using uitest::GuiScreenGl::Frame;
    // Declaring this overload would hide the base class's Frame() that returns the picture; the
    // using declaration above keeps both callable. It is called after CreateFrame. The table has
    // one atlas position for each frame piece, nine in all, and is indexed by piece number, so its
    // order must follow that of GetFramePiece.
    void Frame(UI::IGUIWindow* window) {
        const float cells[][2] = {{144, 0}, {152, 0}, {144, 8}, {152, 8}, {151, 7},
                                  {151, 0}, {144, 7}, {152, 7}, {151, 8}};
        for (int piece = 0; piece < UI::IGUIWindow::kFramePieces; ++piece)
            window->GetFramePiece(piece)->SetTexturePos(cells[piece][0], cells[piece][1]);
    }

    // A list box of the atlas's cells: 128-pixel rows of 18 with 2 between them beside a
    // 16-pixel scroll bar, four rows high, holding ten labelled rows.
    UI::GUIListBox* List(float x, float y) {
        // The box's own image would cover its scroll bar, which it makes first: the backdrop is
        // an image under it, as layouts place one.
        UI::GUIText* backdrop = gui->AddText(GUIRect{y, y + 80, x, x + 144}, nullptr, -1);
        backdrop->Create(atlas.c_str(), nullptr, kWhite);
        backdrop->SetTexturePos(256, 300);
        UI::GUIListBox* list = gui->AddListBox(GUIRect{y, y + 80, x, x + 144}, nullptr, -1);
        list->Create(nullptr, atlas.c_str(), 18);
        list->SetRowSpacing(2);
        UI::GUIScrollBar* bar = list->GetScrollBar();
        // The base rectangle gives the bar's own size, 16 by 80, while SetRect places it inside
        // the list: from 128 to 144 it fills the right edge and leaves 128 pixels for the rows.
        bar->SetBaseRect(GUIRect{0, 80, 0, 16});
        bar->SetRect(GUIRect{0, 80, 128, 144});
        bar->SetThumbSize(GUIRect{0, 16, 0, 16});
        bar->SetScrollPos(0.0f);
        bar->SetTexturePos(128, 0);
        bar->GetThumb()->SetBaseRect(GUIRect{0, 16, 0, 16});
        bar->GetThumb()->SetTexturePos(112, 0);
        for (int k = 0; k < 10; ++k) {
            // Each label is a child of its row, so it is placed in the row's coordinates and its
            // height of 18 matches the row height given to Create.
            UI::GUIListItem* row = list->AddItem();
            row->Create(nullptr, atlas.c_str());
            row->SetHighlightPos(0, 828);
            std::wstring label = L"Row " + std::to_wstring(k) + L" \u7b2c" + std::to_wstring(k) + L"\u884c";
            Text(GUIRect{0, 18, 6, 128}, label.c_str(), UI::TextVCentre, row);
        }
        return list;
    }

    // Obtained from the GUI manager in SetUp, so it is null until then; the fixture does not free
    // it itself.
    UI::GUIFont* font = nullptr;
};

// The left column holds wrapped and coloured text, the right column weight, alignment and
// clipping.
TEST_F(GUIScreenGl, Texts) {
    Text(GUIRect{10, 90, 10, 230},
         L"The quick brown fox \u8df3\u8fc7\u4e86\u61d2\u72d7 and keeps running across the field",
         UI::TextMultiLine);
    // The colour codes are a |c followed by eight hex digits: the first starts the red run and the
    // second returns to white for the rest.
    Text(GUIRect{100, 120, 10, 300}, L"Plain |cFFFF4040red run|cFFFFFFFF and back");
    Text(GUIRect{10, 30, 250, 470}, L"Weight 0 \u4e2d\u6587");
    UI::GUIText* heavy =
        Text(GUIRect{40, 60, 250, 470}, L"Weight 2 \u4e2d\u6587", 0, nullptr, Color(1, 0.9f, 0.4f, 1));
    heavy->textWeight = 2;
    Text(GUIRect{70, 90, 250, 470}, L"centred", UI::TextCentre);
    Text(GUIRect{95, 115, 250, 470}, L"right", UI::TextRight);
    UI::GUIText* clipped = Text(GUIRect{140, 170, 250, 470}, L"Clipped \u88c1\u526a line");
    // The text's rectangle is 30 pixels high but the clip ends 9 below its top, cutting through
    // the glyphs. The next text uses the same font without a clip, so a clip that stayed behind on
    // the font would show in the picture.
    clipped->SetClipRect(GUIRect{140, 149, 250, 470});
    Text(GUIRect{180, 200, 250, 470}, L"Unclipped on the same font");
    EXPECT_TRUE(testsupport::MatchesGolden("ui/golden/gui_texts.png", Frame(), 8));
}

// The button states are set by direct calls and no mouse event is posted, so all five can be shown
// in one frame.
TEST_F(GUIScreenGl, ButtonsCheckBoxesAndScrollBars) {
    UI::GUIButton* normal = Button(nullptr, 10, 10, L"Normal");
    UI::GUIButton* hovered = Button(nullptr, 100, 10, L"Hover");
    UI::GUIButton* pressed = Button(nullptr, 190, 10, L"Press");
    UI::GUIButton* disabled = Button(nullptr, 280, 10, L"Off");
    UI::GUIButton* pushed = Button(nullptr, 370, 10, L"Pushed");
    hovered->SetHovered();
    pressed->SetState(UI::ButtonPressed);
    disabled->SetEnable(false);
    pushed->SetPushed(true);
    // Changing the other four must leave the first button in its normal state.
    EXPECT_EQ(normal->GetState(), UI::ButtonNormal);
    // The boxes are 16 wide and 30 apart, so the third spans 70 to 86. The first is left plain,
    // the second is checked and the third is disabled.
    for (int k = 0; k < 3; ++k) {
        UI::GUICheckBox* box = gui->AddCheckBox(GUIRect{50, 66, 10.0f + 30 * k, 26.0f + 30 * k}, nullptr, -1);
        box->Create(atlas.c_str(), nullptr, kWhite);
        box->SetTexturePos(96, 0);
        if (k == 1) box->SetChecked(true);
        if (k == 2) box->SetEnable(false);
    }
    // The second argument of the bar's Create picks the direction: false here for a track 16 wide
    // and 128 high, true below for one 128 wide and 16 high.
    UI::GUIScrollBar* vertical = gui->AddScrollBar(GUIRect{90, 218, 10, 26}, nullptr, -1);
    vertical->Create(atlas.c_str(), false);
    // The long track that the layouts' lists read, as tall as this bar and more.
    vertical->SetTexturePos(968, 556);
    // The thumb's image is its design size, as layouts give it.
    vertical->GetThumb()->SetBaseRect(GUIRect{0, 16, 0, 16});
    vertical->GetThumb()->SetTexturePos(112, 0);
    // The position is a fraction of the way along the track; the lists use 0.0 for the top and 1.0
    // for the end.
    vertical->SetScrollPos(0.3f);
    UI::GUIScrollBar* horizontal = gui->AddScrollBar(GUIRect{90, 106, 50, 178}, nullptr, -1);
    horizontal->Create(atlas.c_str(), true);
    horizontal->SetTexturePos(0, 160);
    horizontal->GetThumb()->SetBaseRect(GUIRect{0, 16, 0, 16});
    horizontal->GetThumb()->SetTexturePos(112, 0);
    horizontal->SetScrollPos(0.7f);
    EXPECT_TRUE(testsupport::MatchesGolden("ui/golden/gui_widgets.png", Frame(), 8));
}

// The message box lies wholly inside the window's rectangle, so the picture depends on the box
// being drawn over the window and its children.
TEST_F(GUIScreenGl, AFramedWindowUnderAModalMessageBox) {
    UI::GUIWindow* window = gui->AddWindow(GUIRect{20, 300, 20, 460}, false, 0, nullptr, 1);
    window->CreateFrame(atlas.c_str(), 7, 7, font, kWhite);
    Frame(window);
    window->textFormat = UI::TextCentre;
    window->SetTextOffset(GUIRect{10, 0, 0, 0});
    window->SetText(L"\u7a97\u53e3 Window");
    UI::GUIButton* close = window->GetCloseButton();
    // Layouts give the close button its design size, place and cell.
    close->SetBaseRect(GUIRect{0, 16, 0, 16});
    // The window is 440 wide, so a right edge at 434 leaves 6 pixels, the same gap as at the top.
    close->SetRect(GUIRect{6, 22, 418, 434});
    close->SetTexturePos(80, 0);
    Button(window, 30, 60, L"\u786e\u5b9a");
    Text(GUIRect{100, 140, 30, 420}, L"A framed window with a button and this text.", UI::TextMultiLine,
         window);

    UI::GUIMessageBox* box = gui->AddMessageBox(GUIRect{110, 230, 120, 360}, true, 3, nullptr, 2);
    box->CreateFrame(atlas.c_str(), 7, 7, font, Color(1, 1, 0.6f, 1));
    Frame(box);
    box->SetTextOffset(GUIRect{20, 0, 0, 0});
    box->SetText(L"\u786e\u8ba4\u9000\u51fa\uff1f Quit?");
    UI::GUIButton* buttons[] = {box->GetOKButton(), box->GetCancelButton()};
    const wchar_t* labels[] = {L"OK", L"Cancel"};
    for (int i = 0; i < 2; ++i) {
        buttons[i]->SetBaseRect(GUIRect{0, 24, 0, 80});
        // In a box 240 wide the buttons span 30 to 110 and 130 to 210, which leaves 30 pixels on
        // either side.
        buttons[i]->SetRect(GUIRect{80, 104, 30.0f + 100 * i, 110.0f + 100 * i});
        buttons[i]->SetTexturePos(0, 0);
        buttons[i]->SetFont(font);
        buttons[i]->textFormat = UI::TextCentre | UI::TextVCentre;
        buttons[i]->SetText(labels[i]);
        // The text rectangle is taken from absoluteRect, which follows from the placing above, so
        // this has to come after SetRect.
        buttons[i]->SetTextRect(buttons[i]->absoluteRect);
    }
    box->GetCloseButton()->SetVisible(false);
    EXPECT_TRUE(testsupport::MatchesGolden("ui/golden/gui_modal.png", Frame(), 8));
}

TEST_F(GUIScreenGl, ListBoxesAtTheTopAndAtTheEndWithHoveredAndActiveRows) {
    UI::GUIListBox* top = List(20, 20);
    UI::GUIListBox* end = List(200, 20);
    top->SetActive(1);
    // The window that owns a list marks its chosen row with the atlas's second row cell.
    top->GetItem(1)->SetHighlightPos(0, 846);
    // The list starts at y 20 and a row with its spacing takes 20, so 20 + 2 * 20 + 9 = 69 is the
    // middle of row 2. Row 1 is the active one, so hovered and chosen rows are seen side by side.
    Mouse(UI::MouseMove, 60, 20 + 2 * 20 + 9);
    end->GetScrollBar()->SetScrollPos(1.0f);
    // Ten is one past the last index, 9. The checks below hold the list to a position where row 9
    // still shows and row 8 has already gone out of view.
    end->ScrollTo(10);
    end->SetActive(9);
    end->GetItem(9)->SetHighlightPos(0, 846);
    EXPECT_TRUE(end->GetItem(9)->visible);
    EXPECT_FALSE(end->GetItem(8)->visible);
    EXPECT_TRUE(testsupport::MatchesGolden("ui/golden/gui_list_boxes.png", Frame(), 8));
}

TEST_F(GUIScreenGl, ATabBarOnItsThirdPage) {
    UI::GUITabBar* bar = gui->AddTabBar(GUIRect{20, 140, 20, 260}, nullptr, -1);
    bar->Create(nullptr);
    const wchar_t* labels[] = {L"\u89d2\u8272", L"\u80cc\u5305", L"\u4efb\u52a1"};
    for (int k = 0; k < 3; ++k) {
        UI::GUITab* page = bar->AddTab(atlas.c_str(), 100 + k);
        UI::GUIButton* button = bar->GetTabButton(k);
        button->SetBaseRect(GUIRect{0, 20, 0, 64});
        // Buttons are 64 wide at steps of 66, so the third spans 132 to 196. They are 20 high, and
        // the page text starts at 30, below them.
        button->SetRect(GUIRect{0, 20, 66.0f * k, 66.0f * k + 64});
        button->SetTexturePos(160, 0);
        button->SetFont(font);
        button->textFormat = UI::TextCentre | UI::TextVCentre;
        button->SetText(labels[k]);
        button->SetTextRect(button->absoluteRect);
        std::wstring text = L"Page " + std::to_wstring(k + 1) + L" \u9875: " + labels[k];
        Text(GUIRect{30, 50, 8, 240}, text.c_str(), 0, page);
    }
    // Indexes count from zero, so 2 is the third page. A refusal ends the test here instead of
    // comparing a picture of the wrong page.
    ASSERT_TRUE(bar->SetActiveTab(2));
    EXPECT_TRUE(testsupport::MatchesGolden("ui/golden/gui_tab_bar.png", Frame(), 8));
}

TEST_F(GUIScreenGl, EditBoxesFocusedPastTheRightEdgeMaskedAndOverTwoRows) {
    UI::GUIEdit* focused = gui->AddEditBox(GUIRect{20, 40, 20, 148}, nullptr, -1);
    focused->Create(atlas.c_str(), font, kWhite);
    focused->SetTexturePos(0, 136);
    focused->SetTextOffset(GUIRect{3, 3, 4, 4});
    focused->SetMaxText(64);
    UI::GUIEdit* password = gui->AddEditBox(GUIRect{50, 70, 20, 148}, nullptr, -1);
    password->Create(atlas.c_str(), font, kWhite);
    password->SetTexturePos(0, 136);
    password->SetTextOffset(GUIRect{3, 3, 4, 4});
    password->SetMaxText(16);
    password->SetPassword(true);
    // Typed characters go to the focused element, so each box takes the focus, gets its text and
    // gives the focus up before the next one is filled.
    password->SetFocus(true);
    Type(L"s3cret\u5bc6");
    password->SetFocus(false);
    UI::GUIMultilineEdit* rows = gui->AddMultilineEditBox(GUIRect{80, 120, 20, 116}, nullptr, -1);
    rows->Create(atlas.c_str(), font, kWhite);
    rows->SetTexturePos(720, 300);
    rows->SetTextOffset(GUIRect{3, 3, 4, 4});
    rows->SetMaxText(64);
    rows->SetFocus(true);
    Type(L"\u591a\u884c\u6587\u5b57 wraps to row");
    rows->SetFocus(false);
    // Rows count from zero: the box is 96 wide less 4 on each side, too narrow for the string, so
    // the caret ends on the second row.
    EXPECT_EQ(rows->GetCaretRow(), 1);

    // This box takes the focus last and keeps it, so it is the one drawn as focused.
    focused->SetFocus(true);
    Type(L"Hello \u4f60\u597d\u4e16\u754c and \u4e2d\u6587 go");
    // The string is wider than the box, so its first characters must have scrolled out on the left
    // to keep the end in view.
    EXPECT_GT(focused->GetFirstVisible(), 0);
    // The six characters of "s3cret" and one Chinese character make seven, each shown as one
    // asterisk whatever its width.
    EXPECT_EQ(password->DisplayText(), L"*******");
    EXPECT_TRUE(testsupport::MatchesGolden("ui/golden/gui_text_entry.png", Frame(), 8));
}

}  // namespace
