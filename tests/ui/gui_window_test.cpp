/*
 * Checks windows, their frames, message boxes and scrolling containers by sending mouse and key
 * input to a GUI and reading back rectangles, visibility and recorded notifications. WindowTest
 * attaches module to the whole GUI, and its Window helper attaches owner to a fresh window, so a
 * test can tell which of the two an event reached. Rectangles are top, bottom, left, right and
 * relative to the parent; mouse positions are x, y on the screen. For a window at 100, 100 the two
 * differ by 100.
 */
#include "ui/gui_window.h"

#include <gtest/gtest.h>

#include "gui_fake_engine.h"
#include "ui/gui_button.h"
#include "ui/gui_container.h"
#include "ui/gui_message_box.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_text.h"

namespace {

using UI::GUIRect;

class WindowTest : public ::testing::Test, public uitest::GUIFixture {
protected:
    WindowTest() { gui->SetEventReceiver(&module); }
    // Makes a window 300 wide and 200 high at 100, 100. A call adds another window to the same
    // GUI, and the caller gets a pointer to an element that the GUI also holds.
    UI::GUIWindow* Window() {
        UI::GUIWindow* window = gui->AddWindow(GUIRect{100, 300, 100, 400}, false, 1, nullptr, 1);
        window->Create("main.rvo", nullptr, Color(1, 1, 1, 1));
        // Attached after Create, so owner starts empty for the test.
        window->SetEventReceiver(&owner);
        window->BindScriptEvent(UI::ScriptOnClose, "close");
        window->BindScriptEvent(UI::ScriptOnOpen, "open");
        return window;
    }
    uitest::RecordingReceiver module;
    uitest::RecordingReceiver owner;
};

TEST_F(WindowTest, TheCloseButtonHidesTheWindowAndThenReportsTheClick) {
    UI::GUIWindow* window = Window();
    UI::GUIButton* close = window->GetCloseButton();
    // Relative to the window, so on the screen the button spans x 380 to 400 and y 100 to 120; the
    // press at 390, 110 lands in it.
    close->SetRect(GUIRect{0, 20, 280, 300});
    window->SetVisible(true);  // already visible: nothing
    EXPECT_TRUE(owner.events.empty());
    Mouse(UI::MouseLeftDown, 390, 110);
    Mouse(UI::MouseLeftUp, 390, 110);
    EXPECT_FALSE(window->visible);
    // The order matters to a receiver: when Clicked arrives, the window has already been hidden.
    EXPECT_EQ(owner.WidgetKinds(), (std::vector<int32_t>{UI::WindowHidden, UI::Clicked}));
    EXPECT_EQ(scripts.runs, std::vector<std::string>{"close"});
}

TEST_F(WindowTest, TheOtherButtonClicksAndTheDragButtonMovesTheWindow) {
    UI::GUIWindow* window = Window();
    // A right release is enough for a window click; no right press comes before it.
    Mouse(UI::MouseRightUp, 150, 150);
    // Guards the index below, which would wrap around with fewer than two events.
    ASSERT_GE(owner.events.size(), 2u);
    EXPECT_EQ(owner.WidgetKinds(), std::vector<int32_t>{UI::WindowClicked});
    // The notification comes before the raw mouse event that caused it. This is a reference into
    // the list, so it must be read before events is cleared.
    const UI::GUIEvent& clicked = owner.events[owner.events.size() - 2];
    EXPECT_EQ(clicked.mouseX, 150);
    EXPECT_EQ(clicked.mouseY, 150);
    EXPECT_EQ(owner.events.back().mouseKind, UI::MouseRightUp);

    owner.events.clear();
    Mouse(UI::MouseLeftDown, 150, 150);
    EXPECT_TRUE(window->IsDragging());
    Mouse(UI::MouseMove, 155, 150);
    Mouse(UI::MouseMove, 160, 152);
    Mouse(UI::MouseLeftUp, 160, 152);
    EXPECT_FALSE(window->IsDragging());
    // The window moves by the pointer's whole way from the press: 160 - 150 = 10 to the right and
    // 152 - 150 = 2 down.
    EXPECT_EQ(window->absoluteRect, (GUIRect{102, 302, 110, 410}));
    // One notification for each move; the release at the last position adds none.
    EXPECT_EQ(owner.WidgetKinds(), (std::vector<int32_t>{UI::WindowMoved, UI::WindowMoved}));
    EXPECT_EQ(gui->GetModalElement(), nullptr);
}

TEST_F(WindowTest, AFrameIsNinePiecesStretchedToTheWindow) {
    UI::GUIWindow* window = gui->AddWindow(GUIRect{0, 100, 0, 200}, false, 0, nullptr, 1);
    // 7 is the side of the square corners and 5 the thickness of the edges and the inset of the
    // body.
    window->CreateFrame("main.rvo", 7, 5, nullptr, Color(1, 1, 1, 1));
    struct Case {
        int32_t piece;
        GUIRect rect;
        float scaleX;
        float scaleY;
    };
    // Edges run between the corners, so the top one goes from 7 to 200 - 7 = 193. Its scale equals
    // its length, 193 - 7 = 186, and stays 1 across its thickness. The body starts at 5 rather
    // than 7 and so reaches 2 under the corners.
    for (Case c : {Case{UI::IGUIWindow::FrameTopLeft, {0, 7, 0, 7}, 1, 1},
                   Case{UI::IGUIWindow::FrameTopRight, {0, 7, 193, 200}, 1, 1},
                   Case{UI::IGUIWindow::FrameBottomLeft, {93, 100, 0, 7}, 1, 1},
                   Case{UI::IGUIWindow::FrameBottomRight, {93, 100, 193, 200}, 1, 1},
                   Case{UI::IGUIWindow::FrameBody, {5, 95, 5, 195}, 190, 90},
                   Case{UI::IGUIWindow::FrameTop, {0, 5, 7, 193}, 186, 1},
                   Case{UI::IGUIWindow::FrameLeft, {7, 93, 0, 5}, 1, 86},
                   Case{UI::IGUIWindow::FrameRight, {7, 93, 195, 200}, 1, 86},
                   Case{UI::IGUIWindow::FrameBottom, {95, 100, 7, 193}, 186, 1}}) {
        UI::GUIText* piece = window->GetFramePiece(c.piece);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->relativeRect, c.rect) << c.piece;
        auto* overlay = static_cast<uitest::FakeOverlay*>(piece->imageOverlay);
        EXPECT_EQ(overlay->scaleX, c.scaleX) << c.piece;
        EXPECT_EQ(overlay->scaleY, c.scaleY) << c.piece;
    }
    // An index past the nine pieces answers null instead of reading beyond them.
    EXPECT_EQ(window->GetFramePiece(9), nullptr);
    // A new size lays the frame out again. Corners keep their side of 7, so the bottom right one
    // starts at 50 - 7 = 43 and 100 - 7 = 93.
    window->SetRect(GUIRect{0, 50, 0, 100});
    EXPECT_EQ(window->GetFramePiece(UI::IGUIWindow::FrameBottomRight)->relativeRect,
              (GUIRect{43, 50, 93, 100}));
}

TEST_F(WindowTest, AModalMessageBoxAnswersEnterEscAndItsButtons) {
    UI::GUIWindow* behind = Window();
    // The window behind would accept Esc as well; it has to stay visible while the modal box takes
    // the key.
    behind->SetUseEsc(true);
    struct Case {
        const char* name;
        int32_t key;  // 0: click the button
        int button;   // 0 OK, 1 cancel, 2 third
        int32_t kind;
    };
    for (Case c : {Case{"enter", 13, 0, UI::MessageBoxOK}, Case{"esc", 27, 0, UI::MessageBoxCancel},
                   Case{"ok", 0, 0, UI::MessageBoxOK}, Case{"third", 0, 2, UI::MessageBoxCancel}}) {
        UI::GUIMessageBox* box = gui->AddMessageBox(GUIRect{200, 300, 200, 500}, true, 3, nullptr, 7);
        box->Create("main.rvo", nullptr, Color(1, 1, 1, 1));
        // Indexed by Case::button. The third is the close button, which answers the same as
        // cancel.
        UI::GUIButton* buttons[] = {box->GetOKButton(), box->GetCancelButton(), box->GetCloseButton()};
        for (int i = 0; i < 3; ++i)
            buttons[i]->SetRect(
                GUIRect{70, 90, static_cast<float>(20 + 100 * i), static_cast<float>(90 + 100 * i)});
        uitest::RecordingReceiver answer;
        box->SetEventReceiver(&answer);
        // A modal box sits in a screen element of its own, which is hidden together with the box
        // and has to be removed below.
        UI::IGUIElement* screen = box->parent;
        if (c.key) {
            Key(c.key, false);
        } else {
            // Button i spans x 220 + 100 * i to 290 + 100 * i on the screen and y 270 to 290, so
            // this point is inside the chosen one.
            int x = 230 + 100 * c.button;
            Mouse(UI::MouseLeftDown, x, 280);
            Mouse(UI::MouseLeftUp, x, 280);
        }
        EXPECT_EQ(answer.Kinds(), std::vector<int32_t>{c.kind}) << c.name;
        EXPECT_FALSE(box->visible) << c.name;
        EXPECT_FALSE(screen->visible) << c.name;
        EXPECT_TRUE(behind->visible) << c.name;
        // Done while answer still exists, and so that the next case does not find an old screen
        // over its box.
        gui->RemoveElement(screen);
        screen->Release();
    }
}

// The parent here is an ordinary window, not a modal screen, so answering must leave it visible.
// No receiver is attached to the box, and the answer works without one.
TEST_F(WindowTest, ABoxInsideAWindowHidesAloneWhenAnswered) {
    UI::GUIWindow* window = Window();
    UI::GUIMessageBox* box = gui->AddMessageBox(GUIRect{20, 120, 20, 220}, false, 0, window, 7);
    box->Create(nullptr, nullptr, Color(1, 1, 1, 1));
    EXPECT_TRUE(box->OnEnterKey());
    EXPECT_FALSE(box->visible);
    EXPECT_TRUE(window->visible);
}

TEST_F(WindowTest, AModalScreenSwallowsTheMouseOutsideItsBox) {
    UI::GUIWindow* behind = Window();
    UI::GUIMessageBox* box = gui->AddMessageBox(GUIRect{200, 300, 200, 500}, true, 3, nullptr, 7);
    box->Create(nullptr, nullptr, Color(1, 1, 1, 1));
    module.events.clear();
    // 150, 150 is over the window behind but outside the box, which starts at 200, 200. The press
    // counts as handled, yet reaches neither that window nor the module.
    EXPECT_TRUE(Mouse(UI::MouseLeftDown, 150, 150));
    EXPECT_FALSE(behind->IsDragging());
    for (const UI::GUIEvent& event : module.events) EXPECT_NE(event.type, UI::GUIEventMouse);
}

TEST_F(WindowTest, AContainerScrollsItsContentByTheHiddenPart) {
    UI::GUIWindow* window = gui->AddWindow(GUIRect{0, 400, 0, 400}, false, 0, nullptr, 1);
    UI::GUIContainer* container = gui->AddContainer(GUIRect{0, 100, 0, 200}, window, 2);
    container->ScrollUp();  // no scroll bar: nothing
    UI::GUIScrollBar* bar = container->GetScrollBar();
    bar->Create(nullptr, false);
    UI::GUIText* top = gui->AddText(GUIRect{0, 50, 0, 100}, container, 3);
    UI::GUIText* bottom = gui->AddText(GUIRect{250, 300, 0, 100}, container, 4);
    // The content ends at 300 and the container shows 100, so 200 are hidden. Half of that shifts
    // it up by 100: 0 becomes -100 and 250 becomes 150.
    bar->SetScrollPos(0.5f);
    EXPECT_EQ(top->relativeRect.top, -100.0f);
    EXPECT_EQ(bottom->relativeRect.top, 150.0f);
    // Both pieces now lie outside the visible 0 to 100, so they must not take clicks meant for
    // something else.
    EXPECT_TRUE(top->ignoreMouse);
    EXPECT_TRUE(bottom->ignoreMouse);
    EXPECT_TRUE(top->hasClip);
    container->ScrollDown();
    EXPECT_EQ(bar->GetScrollPos(), 1.0f);
    // Shifts count from the original place, not the last one: 250 - 200 = 50, not 150 - 200.
    EXPECT_EQ(bottom->relativeRect.top, 50.0f);
    EXPECT_FALSE(bottom->ignoreMouse);
    container->ScrollUp();
    // One call goes from 1.0 straight to 0.0.
    EXPECT_EQ(bar->GetScrollPos(), 0.0f);
    EXPECT_EQ(top->relativeRect.top, 0.0f);

    // Content shorter than the container is not moved.
    bottom->SetBaseRect(GUIRect{50, 80, 0, 100});
    // Base and current rectangle get the same place, so the content now ends at 80 and nothing of
    // it is hidden.
    bottom->SetRect(GUIRect{50, 80, 0, 100});
    bar->SetScrollPos(0.7f);
    EXPECT_EQ(bottom->relativeRect.top, 50.0f);
}

}  // namespace
