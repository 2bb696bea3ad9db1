/*
 * Drives buttons, check boxes and scroll bars with simulated mouse input and compares what reaches
 * a recording receiver, the bound scripts and the widget's own state. WidgetTest supplies a GUI
 * with one 400 by 400 window at 0, 0, so rectangles given inside it are also screen positions. A
 * test adds a widget, creates its looks, attaches owner and then sends events through Mouse or
 * straight to OnEvent. GUIRect is written top, bottom, left, right, while Mouse takes x before y.
 */
#include <gtest/gtest.h>

#include "gui_fake_engine.h"
#include "ui/gui_button.h"
#include "ui/gui_check_box.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_window.h"

namespace {

using UI::GUIRect;

// The GUI and the script recorder come from the GUIFixture base, which is built before this
// constructor body runs, so gui can be used there. gtest builds the fixture anew for each test, so
// recordings do not carry over.
class WidgetTest : public ::testing::Test, public uitest::GUIFixture {
protected:
    WidgetTest() {
        gui->SetEventReceiver(&module);
        window = gui->AddWindow(GUIRect{0, 400, 0, 400}, false, 0, nullptr, 1);
    }
    uitest::RecordingReceiver module;
    // Stays unattached until a test hands it to a widget, so what earlier setup calls report is
    // not recorded here.
    uitest::RecordingReceiver owner;
    UI::GUIWindow* window = nullptr;
};

struct Step {
    int32_t mouse;
    int32_t x;
    int32_t y;
};

TEST_F(WidgetTest, ButtonEventSequences) {
    // kinds and scripts are compared in order, not as sets; state is read after the last step,
    // with the pointer where that step left it.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<int32_t> kinds;
        std::vector<std::string> scripts;
        int32_t state;
    };
    // A drag begins on a move off the held button, not on the release: down at 20, 20 and up at
    // 300, 300 without a move gives no notification, while a move in between gives DragBegin and
    // then Dropped. Coming back before the release turns the drop into a click.
    const std::vector<Case> cases = {
        {"click",
         {{UI::MouseMove, 20, 20}, {UI::MouseLeftDown, 20, 20}, {UI::MouseLeftUp, 20, 20}},
         {UI::Clicked},
         {"sound", "click"},
         UI::ButtonHovered},
        {"out and back in",
         {{UI::MouseLeftDown, 20, 20},
          {UI::MouseMove, 300, 300},
          {UI::MouseMove, 20, 20},
          {UI::MouseLeftUp, 20, 20}},
         {UI::DragBegin, UI::Clicked},
         {"sound", "click"},
         UI::ButtonHovered},
        {"released outside",
         {{UI::MouseLeftDown, 20, 20}, {UI::MouseLeftUp, 300, 300}},
         {},
         {},
         UI::ButtonNormal},
        {"dragged and dropped",
         {{UI::MouseLeftDown, 20, 20}, {UI::MouseMove, 300, 300}, {UI::MouseLeftUp, 300, 300}},
         {UI::DragBegin, UI::Dropped},
         {},
         UI::ButtonNormal},
        {"right click",
         {{UI::MouseRightDown, 20, 20}, {UI::MouseRightUp, 20, 20}},
         {UI::RClicked},
         {"rclick"},
         UI::ButtonHovered},
    };
    for (const Case& c : cases) {
        UI::GUIButton* button = gui->AddButton(GUIRect{10, 30, 10, 60}, window, 2);
        button->Create("main.rvo", nullptr, Color(1, 1, 1, 1));
        button->BindScriptEvent(UI::ScriptOnSound, "sound");
        button->BindScriptEvent(UI::ScriptOnClick, "click");
        button->BindScriptEvent(UI::ScriptOnRClick, "rclick");
        owner.events.clear();
        scripts.runs.clear();
        // Attached after Create and the script bindings, and after both recordings were cleared,
        // so the steps below are the sole source of what is compared.
        button->SetEventReceiver(&owner);
        for (const Step& step : c.steps) Mouse(step.mouse, step.x, step.y);
        EXPECT_EQ(owner.WidgetKinds(), c.kinds) << c.name;
        EXPECT_EQ(scripts.runs, c.scripts) << c.name;
        EXPECT_EQ(button->GetState(), c.state) << c.name;
        // A press must not leave a modal element behind, whether it ended as a click, a drop or a
        // release elsewhere.
        EXPECT_EQ(gui->GetModalElement(), nullptr) << c.name;
        // Takes the pointer off the button before it is removed, so the next case does not begin
        // at 20, 20.
        Mouse(UI::MouseMove, 300, 300);
        button->Remove();
        button->Release();
    }
}

TEST_F(WidgetTest, ADroppedNotificationNamesTheElementUnderThePointer) {
    UI::GUIButton* source = gui->AddButton(GUIRect{10, 30, 10, 60}, window, 2);
    UI::GUIButton* target = gui->AddButton(GUIRect{100, 130, 10, 60}, window, 3);
    source->Create(nullptr, nullptr, Color(1, 1, 1, 1));
    target->Create(nullptr, nullptr, Color(1, 1, 1, 1));
    source->SetEventReceiver(&owner);
    Mouse(UI::MouseLeftDown, 20, 20);
    // x 20, y 110 lies in target, which spans 10 to 60 across and 100 to 130 down.
    Mouse(UI::MouseMove, 20, 110);
    Mouse(UI::MouseLeftUp, 20, 110);
    ASSERT_EQ(owner.WidgetKinds(), (std::vector<int32_t>{UI::DragBegin, UI::Dropped}));
    // Dropped is read one place before the end, because one more event, which WidgetKinds leaves
    // out, is recorded after it.
    EXPECT_EQ(owner.events[owner.events.size() - 2].caller, target);
}

TEST_F(WidgetTest, ButtonCellsFollowTheStateAndAPushedButtonStaysPressed) {
    UI::GUIButton* button = gui->AddButton(GUIRect{10, 30, 10, 60}, window, 2);
    button->Create("main.rvo", nullptr, Color(1, 1, 1, 1));
    button->SetTexturePos(100.0f, 200.0f);
    auto* overlay = static_cast<uitest::FakeOverlay*>(button->imageOverlay);
    // The texture position is x, y, so the cell starts at left 100, top 200 and has the button's
    // size, 50 by 20.
    EXPECT_EQ(overlay->state.source, (GUIRect{200, 220, 100, 150}));
    button->SetPushed(true);
    // Cells are stacked downwards by the button's height: pressed is two down, 200 + 2 * 20 = 240.
    EXPECT_EQ(overlay->state.source, (GUIRect{240, 260, 100, 150}));
    Mouse(UI::MouseMove, 20, 20);
    Mouse(UI::MouseLeftDown, 20, 20);
    Mouse(UI::MouseLeftUp, 20, 20);
    // Neither the full click above nor SetNormal may lift a push; that takes SetPushed(false).
    button->SetNormal();
    EXPECT_EQ(button->GetState(), UI::ButtonPressed);
    button->SetPushed(false);
    button->SetEnable(false);
    // The disabled cell is three heights down, 200 + 3 * 20 = 260.
    EXPECT_EQ(overlay->state.source, (GUIRect{260, 280, 100, 150}));
    // A disabled button passes a press to its receiver and to its parent, which starts a drag.
    button->SetEventReceiver(&owner);
    Mouse(UI::MouseLeftDown, 20, 20);
    EXPECT_EQ(owner.events.size(), 1u);
    EXPECT_TRUE(window->IsDragging());
}

TEST_F(WidgetTest, CheckBoxFlipsOnAPressAndReleaseOnly) {
    UI::GUICheckBox* box = gui->AddCheckBox(GUIRect{10, 30, 10, 30}, window, 2);
    box->Create("main.rvo", nullptr, Color(1, 1, 1, 1));
    box->BindScriptEvent(UI::ScriptOnChecked, "checked");
    box->SetEventReceiver(&owner);
    Mouse(UI::MouseLeftDown, 20, 20);
    // The release lies far outside the box and still flips it, unlike a button, which needs the
    // pointer back for a click.
    Mouse(UI::MouseLeftUp, 300, 300);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(box->GetState(), UI::GUICheckBox::Checked);
    EXPECT_EQ(owner.WidgetKinds(), std::vector<int32_t>{UI::CheckChanged});
    // An up without a press re-applies the cell and fires the script, but does not flip.
    UI::GUIEvent up;
    up.type = UI::GUIEventMouse;
    up.mouseKind = UI::MouseLeftUp;
    box->OnEvent(&up);
    EXPECT_TRUE(box->IsChecked());
    // One run comes from the press and release, the other from the lone up.
    EXPECT_EQ(scripts.runs, (std::vector<std::string>{"checked", "checked"}));
    box->SetChecked(false);
    // A change made by code is silent: the count stays at the one notification from the mouse.
    EXPECT_EQ(owner.WidgetKinds().size(), 1u);
    EXPECT_EQ(box->GetState(), UI::GUICheckBox::Unchecked);
}

TEST_F(WidgetTest, ScrollBarPositionsAndNotifications) {
    UI::GUIScrollBar* bar = gui->AddScrollBar(GUIRect{0, 100, 300, 320}, window, 2);
    bar->SetScrollPos(0.5f);  // no thumb yet: nothing
    EXPECT_EQ(bar->GetScrollPos(), 0.0f);
    bar->Create("main.rvo", false);
    bar->SetThumbSize(GUIRect{0, 20, 0, 20});
    bar->SetEventReceiver(&owner);
    bar->BindScriptEvent(UI::ScriptOnChange, "change");
    struct Case {
        float set;
        float position;
        float thumbTop;
    };
    // The thumb's top is the position times 90, the bar's 100 less half the 20 high thumb, held at
    // 80 so that it stays inside. 0.5 gives 45, 8/9 gives exactly 80, and 1.0 would give 90 but is
    // held. A position below 0 becomes 0.
    for (Case c : {Case{1.0f, 1.0f, 80.0f}, Case{8.0f / 9.0f, 8.0f / 9.0f, 80.0f}, Case{0.5f, 0.5f, 45.0f},
                   Case{-0.5f, 0.0f, 0.0f}}) {
        owner.events.clear();
        bar->SetScrollPos(c.set);
        EXPECT_FLOAT_EQ(bar->GetScrollPos(), c.position);
        EXPECT_NEAR(bar->GetThumb()->relativeRect.top, c.thumbTop, 1e-3);
        EXPECT_EQ(owner.Kinds(), std::vector<int32_t>{UI::ScrollChanged});
    }
    bar->SetScrollPos(0.5f);
    owner.events.clear();
    scripts.runs.clear();
    Mouse(UI::MouseWheel, 310, 50, 1);
    // A wheel value of 1 moves the position back by 0.05.
    EXPECT_FLOAT_EQ(bar->GetScrollPos(), 0.45f);
    // One wheel event leaves two entries and two script runs, where SetScrollPos left a single
    // entry.
    EXPECT_EQ(owner.Kinds().size(), 2u);
    EXPECT_EQ(scripts.runs.size(), 2u);

    // Dragging follows the pointer along the bar.
    Mouse(UI::MouseLeftDown, 310, 50);
    Mouse(UI::MouseMove, 310, 75);
    // The position is the pointer's place on the bar, 75 / 100, not the old 0.45 plus the distance
    // moved.
    EXPECT_FLOAT_EQ(bar->GetScrollPos(), 0.75f);
    Mouse(UI::MouseLeftUp, 310, 75);
    EXPECT_EQ(gui->GetModalElement(), nullptr);
}

// Top and bottom are both 0, so there is no length to scroll along. The wheel event is still
// answered as handled and the position stays.
TEST_F(WidgetTest, AScrollBarOfNoLengthIgnoresTheWheel) {
    UI::GUIScrollBar* bar = gui->AddScrollBar(GUIRect{0, 0, 300, 320}, window, 2);
    bar->Create(nullptr, false);
    bar->SetScrollPos(0.5f);
    UI::GUIEvent wheel;
    wheel.type = UI::GUIEventMouse;
    wheel.mouseKind = UI::MouseWheel;
    wheel.wheel = 1;
    EXPECT_TRUE(bar->OnEvent(&wheel));
    EXPECT_FLOAT_EQ(bar->GetScrollPos(), 0.5f);
}

}  // namespace
