/*
 * Checks which element, window or receiver gets a key or mouse event, and in what order. The tests
 * feed input through the fixture's Key and Mouse and then look at three records: the events kept
 * by receivers, the script names run, and the visibility or state of the elements. The module
 * stands at the end of the path as the manager's own receiver, so an event found there was passed
 * on by the elements before it. Several tests clear a record midway, so that what follows counts
 * only the next input.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui_fake_engine.h"
#include "ui/gui_button.h"
#include "ui/gui_container.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"

namespace {

using UI::GUIRect;

// An element that keeps what reaches it and answers Esc and Enter as told.
class Probe : public UI::IGUIElement {
public:
    Probe(int32_t id, IGUIElement* parent, const GUIRect& rect)
        : IGUIElement(UI::TypeElement, id, parent, rect) {}
    // Keeps a copy of the event, so it can be read after the dispatch is over, and answers true so
    // that the event counts as taken.
    bool OnEvent(UI::GUIEvent* event) override {
        events.push_back(*event);
        return true;
    }
    bool OnEscapeKey() override {
        ++escapes;
        return acceptEsc;
    }
    std::vector<UI::GUIEvent> events;
    int escapes = 0;
    bool acceptEsc = false;
};

class DispatchTest : public ::testing::Test, public uitest::GUIFixture {
protected:
    DispatchTest() { gui->SetEventReceiver(&module); }
    // Makes a window that Esc can close. Within a layer, the window added later stands in front,
    // so the order of the calls matters to the tests.
    UI::GUIWindow* EscWindow(int layer, int id) {
        UI::GUIWindow* window = gui->AddWindow(GUIRect{0, 100, 0, 100}, false, layer, nullptr, id);
        window->SetUseEsc(true);
        return window;
    }
    uitest::RecordingReceiver module;
};

// Each release of Esc closes one window: the higher layer goes first, and within it the front
// window.
TEST_F(DispatchTest, EscOnReleaseClosesOnlyTheFrontWindowOfTheTopLayer) {
    UI::GUIWindow* low = EscWindow(0, 1);
    UI::GUIWindow* back = EscWindow(1, 2);
    UI::GUIWindow* front = EscWindow(1, 3);
    Key(27, true);  // a press goes to the module
    ASSERT_EQ(module.events.size(), 1u);
    EXPECT_TRUE(low->visible && back->visible && front->visible);
    EXPECT_TRUE(Key(27, false));
    EXPECT_FALSE(front->visible);
    EXPECT_TRUE(back->visible);
    EXPECT_TRUE(low->visible);
    // Of these two releases, the first closes back and the second low, since a hidden window no
    // longer takes Esc.
    Key(27, false);
    Key(27, false);
    EXPECT_FALSE(low->visible);
    // Nobody takes the next one: it reaches the module.
    module.events.clear();
    EXPECT_TRUE(Key(27, false));
    ASSERT_EQ(module.events.size(), 1u);
    EXPECT_EQ(module.events[0].keyCode, 27);
}

TEST_F(DispatchTest, EscActsAsTheWindowsCloseButtonWhileTheButtonIsEnabled) {
    UI::GUIWindow* back = EscWindow(0, 1);
    UI::GUIWindow* front = EscWindow(0, 2);
    UI::GUIButton* close = gui->AddButton(GUIRect{0, 10, 0, 10}, front, 3);
    close->Create(nullptr, nullptr, Color(1, 1, 1, 1));
    uitest::RecordingReceiver window;
    close->SetEventReceiver(&window);
    // From here on Esc no longer hides front by itself but sends a click from this button to the
    // button's receiver.
    front->SetEscButton(close);
    // The close path of the window decides: Esc leaves the hiding to it.
    EXPECT_TRUE(Key(27, false));
    ASSERT_EQ(window.events.size(), 1u);
    EXPECT_EQ(window.events[0].guiKind, UI::Clicked);
    EXPECT_EQ(window.events[0].caller, close);
    // The recording receiver only notes the click and hides nothing, so the window stays open.
    EXPECT_TRUE(front->visible);
    EXPECT_TRUE(back->visible);
    // A greyed close button holds the window open, and the Esc goes to the one behind.
    close->SetEnable(false);
    Key(27, false);
    EXPECT_EQ(window.events.size(), 1u);
    EXPECT_TRUE(front->visible);
    EXPECT_FALSE(back->visible);
}

TEST_F(DispatchTest, HotKeysCarryTheirModifiersAndReachHiddenWindows) {
    UI::GUIWindow* window = gui->AddWindow(GUIRect{0, 100, 0, 100}, false, 0, nullptr, 1);
    UI::GUIText* altH = gui->AddText(GUIRect{0, 10, 0, 10}, window, 2);
    UI::GUIText* ctrlShiftA = gui->AddText(GUIRect{0, 10, 0, 10}, window, 3);
    // The letter is in the low part and its modifiers are above it: 4168 is 4096 + 72 for 'H' with
    // Alt, and 3137 is 3072 + 65 for 'A' with Ctrl and Shift.
    altH->hotKey = 4168;
    altH->BindScriptEvent(UI::ScriptOnHotKey, "altH");
    ctrlShiftA->hotKey = 3137;
    ctrlShiftA->BindScriptEvent(UI::ScriptOnHotKey, "ctrlShiftA");
    window->SetVisible(false);
    // The press runs nothing; a hot key fires on the release.
    Key('H', true, true);
    EXPECT_TRUE(scripts.runs.empty());
    Key('H', false, true);
    Key('A', false, false, true, true);
    // Without its modifiers the same letter matches neither hot key, so the list below has just
    // two runs.
    Key('A', false);
    EXPECT_EQ(scripts.runs, (std::vector<std::string>{"altH", "ctrlShiftA"}));
}

TEST_F(DispatchTest, TheModalElementTakesEveryKeyAndTheMouseFirst) {
    UI::GUIWindow* window = EscWindow(0, 1);
    auto* focus = new Probe(9, window, GUIRect{0, 10, 0, 10});
    // This makes the probe the modal element, which is asked before windows and before whatever
    // lies under the mouse.
    gui->SetTop(focus, false);
    EXPECT_TRUE(Key(27, false));
    EXPECT_TRUE(window->visible);
    EXPECT_TRUE(Mouse(UI::MouseMove, 500, 500));
    // The key and the move both arrived, although (500, 500) is far outside the probe's rectangle.
    ASSERT_EQ(focus->events.size(), 2u);
    EXPECT_TRUE(module.events.empty());
    gui->ReleaseModal(focus);
    // The element hears of its own release as its last event. After that Esc reaches the window
    // again.
    EXPECT_EQ(focus->events.back().guiKind, UI::ModalReleased);
    Key(27, false);
    EXPECT_FALSE(window->visible);
}

TEST_F(DispatchTest, LeavingAButtonTellsItAndTheMoveGoesToTheModule) {
    UI::GUIButton* button = gui->AddButton(GUIRect{10, 30, 10, 60}, nullptr, 1);
    button->Create(nullptr, nullptr, Color(1, 1, 1, 1));
    button->BindScriptEvent(UI::ScriptOnHovered, "hovered");
    button->BindScriptEvent(UI::ScriptOnLeft, "left");
    uitest::RecordingReceiver window;
    button->SetEventReceiver(&window);
    Mouse(UI::MouseMove, 20, 20);
    EXPECT_EQ(button->GetState(), UI::ButtonHovered);
    EXPECT_EQ(gui->GetHoveredElement(), button);
    module.events.clear();
    Mouse(UI::MouseMove, 500, 500);
    EXPECT_EQ(button->GetState(), UI::ButtonNormal);
    // Over empty space on the screen the hovered element is the root itself, not null.
    EXPECT_EQ(gui->GetHoveredElement(), gui);
    EXPECT_EQ(scripts.runs, (std::vector<std::string>{"hovered", "left"}));
    EXPECT_EQ(window.Kinds(), (std::vector<int32_t>{UI::Hovered, UI::Left}));
    // The record was emptied before the second move, so this one event is the move itself; the
    // button's Left went to its own receiver.
    ASSERT_EQ(module.events.size(), 1u);
    EXPECT_EQ(module.events[0].mouseKind, UI::MouseMove);
}

// What the mouse was over and no longer is, however it went: the element hears it left at once
// (a window closing under a still mouse included), and so does the leave watcher, whichever
// receiver the element has; nothing is hovered then, and the next move is no second Left.
TEST_F(DispatchTest, AnElementHiddenUnderTheMouseOrLeftForNothingHearsItLeftOnce) {
    // Each case is one way for the element to stop being under the mouse. The two that go through
    // Key and Mouse capture the fixture; the others act on the elements they are given.
    struct Case {
        const char* name;
        std::function<void(UI::GUIWindow& window, UI::IGUIElement& panel)> leave;
    };
    const Case cases[] = {
        {"its window hidden", [](UI::GUIWindow& window, UI::IGUIElement&) { window.SetVisible(false); }},
        {"Esc", [this](UI::GUIWindow&, UI::IGUIElement&) { Key(27, false); }},
        {"the panel holding it hidden",
         [](UI::GUIWindow&, UI::IGUIElement& panel) { panel.SetVisible(false); }},
        {"the mouse off the screen",
         [this](UI::GUIWindow&, UI::IGUIElement&) { Mouse(UI::MouseMove, 2000, 20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UI::GUIWindow* window = EscWindow(0, 1);
        // The panel sits between window and button, so hiding it hides the button while the window
        // itself stays visible.
        UI::GUIText* panel = gui->AddText(GUIRect{0, 50, 0, 80}, window, 2);
        UI::GUIButton* button = gui->AddButton(GUIRect{10, 30, 10, 60}, panel, 3);
        button->Create(nullptr, nullptr, Color(1, 1, 1, 1));
        button->BindScriptEvent(UI::ScriptOnLeft, "left");
        // The button's window answers everything, so nothing of it climbs to the module.
        uitest::RecordingReceiver owner;
        owner.answer = true;
        button->SetEventReceiver(&owner);
        uitest::RecordingReceiver watcher;
        gui->SetLeaveWatcher(&watcher);
        Mouse(UI::MouseMove, 20, 20);
        // Without this the button might never have been hovered, and a missing Left would say
        // nothing about the case.
        ASSERT_EQ(gui->GetHoveredElement(), button);

        c.leave(*window, *panel);
        EXPECT_EQ(owner.Kinds(), (std::vector<int32_t>{UI::Hovered, UI::Left}));
        EXPECT_EQ(button->GetState(), UI::ButtonNormal);
        EXPECT_EQ(scripts.runs, std::vector<std::string>{"left"});
        ASSERT_EQ(watcher.Kinds(), std::vector<int32_t>{UI::Left});
        EXPECT_EQ(watcher.events[0].caller, button);
        // Null holds until the mouse moves again, unlike a move onto empty space, which makes the
        // root the hovered element.
        EXPECT_EQ(gui->GetHoveredElement(), nullptr);
        Mouse(UI::MouseMove, 500, 500);
        EXPECT_EQ(owner.Kinds().size(), 2u) << "no second Left";
        EXPECT_EQ(watcher.events.size(), 1u);

        // watcher and owner live only for this pass of the loop, so the manager must let go of the
        // one, and the window with the button that points at the other must go, before the pass
        // ends.
        gui->SetLeaveWatcher(nullptr);
        gui->RemoveElement(window);
        window->Release();
        // The script record belongs to the fixture and would carry this case's "left" into the
        // next one.
        scripts.runs.clear();
    }
}

TEST_F(DispatchTest, AContainerClipsTheHitsOfItsChildren) {
    UI::GUIWindow* window = gui->AddWindow(GUIRect{0, 400, 0, 400}, false, 0, nullptr, 1);
    UI::GUIContainer* container = gui->AddContainer(GUIRect{100, 200, 100, 200}, window, 2);
    // Child rectangles count from the container's corner: this one covers 110 to 130 on the screen
    // both ways.
    auto* inside = new Probe(3, container, GUIRect{10, 30, 10, 30});
    // On the screen this one runs from 220 to 240 downwards, below the container's bottom edge at
    // 200. The point x 115, y 225 lies within it, yet the window behind is found.
    auto* scrolledOut = new Probe(4, container, GUIRect{120, 140, 10, 30});
    EXPECT_EQ(gui->GetElementAt(115, 115), inside);
    EXPECT_EQ(gui->GetElementAt(115, 225), window);
    EXPECT_NE(gui->GetElementAt(115, 225), scrolledOut);
    window->SetVisible(false);
    // A hidden window takes its whole subtree out of the search, which then ends at the root.
    EXPECT_EQ(gui->GetElementAt(115, 115), gui);
}

TEST_F(DispatchTest, AnEventCallingItselfTheRootIsNotPassedToTheModule) {
    UI::GUIEvent event;
    event.type = UI::GUIEventKey;
    event.keyCode = 'Q';
    event.caller = gui;
    // False says that nobody took the event. The same event without a caller is passed on to the
    // module.
    EXPECT_FALSE(gui->PostEvent(&event));
    EXPECT_TRUE(module.events.empty());
    event.caller = nullptr;
    EXPECT_TRUE(gui->PostEvent(&event));
    EXPECT_EQ(module.events.size(), 1u);
}

TEST_F(DispatchTest, AClickWhoseHandlerClosesItsWindowEndsTheDispatch) {
    UI::GUIWindow* window = gui->AddWindow(GUIRect{0, 100, 0, 100}, false, 0, nullptr, 1);
    UI::GUIButton* button = gui->AddButton(GUIRect{10, 30, 10, 60}, window, 2);
    button->Create(nullptr, nullptr, Color(1, 1, 1, 1));
    button->BindScriptEvent(UI::ScriptOnClick, "click");
    // The window's owner closes (releases) the window when it is told of the click.
    struct Closer : UI::IEventReceiver {
        UI::GUIWindow* window = nullptr;
        bool OnEvent(UI::GUIEvent* event) override {
            if (event->type == UI::GUIEventGUI && event->guiKind == UI::Clicked) {
                // This runs inside the dispatch of the button's own click, so the button's window
                // is taken out and released while the manager is still busy with that button.
                UI::GUIManager::Instance()->RemoveElement(window);
                window->Release();
            }
            return true;
        }
    } closer;
    closer.window = window;
    button->SetEventReceiver(&closer);
    EXPECT_TRUE(Mouse(UI::MouseLeftDown, 20, 20));
    // The press makes the button modal, so the release goes to it and completes the click.
    EXPECT_EQ(gui->GetModalElement(), button);
    EXPECT_TRUE(Mouse(UI::MouseLeftUp, 20, 20));
    // The receiver hears the click before the script would run, and with the window gone the
    // script is left out.
    EXPECT_TRUE(scripts.runs.empty());
    // This reads the button after its window was released, so it relies on the object outlasting
    // the dispatch with its released mark set.
    EXPECT_TRUE(button->released);
    EXPECT_EQ(gui->GetModalElement(), nullptr);

    // The next press behaves normally.
    UI::GUIButton* other = gui->AddButton(GUIRect{10, 30, 10, 60}, nullptr, 3);
    other->Create(nullptr, nullptr, Color(1, 1, 1, 1));
    other->BindScriptEvent(UI::ScriptOnClick, "other");
    Mouse(UI::MouseLeftDown, 20, 20);
    Mouse(UI::MouseLeftUp, 20, 20);
    EXPECT_EQ(scripts.runs, std::vector<std::string>{"other"});
}

}  // namespace
