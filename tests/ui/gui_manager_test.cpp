/*
 * Checks what the GUI manager does with elements as a whole: pooling, layers, modal windows,
 * window groups, look-ups, updates and loading. Tests add elements through the manager, act on
 * them, and inspect its layers, its pools and the recorded script runs. The back of a layer's list
 * is its top. Taking an element away by hand needs two steps, RemoveElement to detach it and
 * Release to return it to its pool.
 */
#include "ui/gui_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui_fake_engine.h"
#include "ui/gui_button.h"
#include "ui/gui_modal_screen.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"

namespace {

using UI::GUIRect;

class GUIManagerTest : public ::testing::Test, public uitest::GUIFixture {
protected:
    bool InLayer(int layer, UI::IGUIElement* e) {
        const auto& list = gui->GetLayer(layer);
        // Looks only at the layer's own list, so a window inside a modal screen is not found.
        return std::find(list.begin(), list.end(), e) != list.end();
    }
};

TEST_F(GUIManagerTest, PoolsKeep129AndHandOutTheOldestFirst) {
    std::vector<UI::GUIButton*> buttons;
    // One more than the pool holds: the 130th release pushes out buttons[0], which leaves
    // buttons[1] as the oldest.
    for (int i = 0; i < 130; ++i) buttons.push_back(gui->AddButton(GUIRect{0, 10, 0, 10}, nullptr, i));
    for (UI::GUIButton* button : buttons) {
        gui->RemoveElement(button);
        button->Release();
    }
    const auto& pool = gui->GetPool(UI::TypeButton);
    EXPECT_EQ(pool.size(), 129u);
    EXPECT_EQ(pool.front(), buttons[1]);
    // Taking an element out shrinks the pool from 129 to 128, which the last check sees because
    // pool is a reference.
    EXPECT_EQ(gui->AddButton(GUIRect{0, 10, 0, 10}, nullptr, 7), buttons[1]);
    // A second release of an element already in its pool changes nothing.
    buttons[5]->Release();
    EXPECT_EQ(pool.size(), 128u);
}

TEST_F(GUIManagerTest, AWindowGoesIntoItsLayerAndAModalOneIntoAScreenThere) {
    UI::GUIWindow* plain = gui->AddWindow(GUIRect{0, 100, 0, 100}, false, 2, nullptr, 1);
    EXPECT_TRUE(InLayer(2, plain));
    EXPECT_FALSE(InLayer(0, plain));
    EXPECT_EQ(gui->GetLayer(2).size(), 1u);

    UI::GUIWindow* modal = gui->AddWindow(GUIRect{10, 110, 10, 110}, true, 2, nullptr, 2);
    // The manager puts a screen between itself and the modal window. The layer lists the screen,
    // and the window hangs below it.
    UI::IGUIElement* screen = modal->parent;
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->type, UI::TypeModalScreen);
    EXPECT_EQ(screen->parent, gui);
    EXPECT_TRUE(InLayer(2, screen));
    EXPECT_FALSE(InLayer(2, modal));
    // The screen covers the whole 1024 by 768 area, while the window keeps the rectangle it was
    // given.
    EXPECT_EQ(screen->absoluteRect, (GUIRect{0, 768, 0, 1024}));
    EXPECT_EQ(modal->absoluteRect, (GUIRect{10, 110, 10, 110}));
}

TEST_F(GUIManagerTest, SetTopRaisesWithinTheLayerAndLeavesTheModalElementAlone) {
    UI::GUIWindow* a = gui->AddWindow(GUIRect{0, 100, 0, 100}, false, 1, nullptr, 1);
    UI::GUIWindow* b = gui->AddWindow(GUIRect{0, 100, 0, 100}, false, 1, nullptr, 2);
    gui->BringToTop(b);
    EXPECT_EQ(gui->GetLayer(1).back(), b);
    gui->BringToTop(a);
    EXPECT_EQ(gui->GetLayer(1).back(), a);
    // Unlike BringToTop, SetTop also makes the window modal. The layer now runs a, b.
    gui->SetTop(b, false);
    EXPECT_EQ(gui->GetModalElement(), b);
    EXPECT_EQ(gui->GetLayer(1).back(), b);
    gui->BringToTop(a);
    gui->SetTop(b, false);  // already modal: not even raised
    // Raising a gave the order b, a. Had the repeated SetTop raised b, the back would be b again.
    EXPECT_EQ(gui->GetLayer(1).back(), a);
}

TEST_F(GUIManagerTest, ChangingTheReceiverReleasesTheWindowsOfReleaseKindOne) {
    uitest::RecordingReceiver first, second;
    gui->SetEventReceiver(&first);
    UI::GUIWindow* kept = gui->AddWindow(GUIRect{0, 100, 0, 100}, false, 1, nullptr, 1);
    UI::GUIWindow* module = gui->AddWindow(GUIRect{0, 100, 0, 100}, false, 1, nullptr, 2);
    module->releaseKind = 1;
    // Setting the same receiver again is no change, so the marked window must survive it.
    gui->SetEventReceiver(&first);
    EXPECT_TRUE(InLayer(1, module));
    gui->SetEventReceiver(&second);
    EXPECT_FALSE(InLayer(1, module));
    EXPECT_TRUE(InLayer(1, kept));
    // The released window is gone from the look-up by id as well as from its layer.
    EXPECT_EQ(gui->GetElementById(2, false), nullptr);
    EXPECT_TRUE(module->released);
}

TEST_F(GUIManagerTest, ShowingAWindowOfAGroupHidesTheOthersOfItsGroup) {
    UI::GUIWindow* a = gui->AddWindow(GUIRect{0, 100, 0, 100}, false, 0, nullptr, 1);
    UI::GUIWindow* b = gui->AddWindow(GUIRect{0, 100, 0, 100}, false, 3, nullptr, 2);
    UI::GUIWindow* c = gui->AddWindow(GUIRect{0, 100, 0, 100}, false, 1, nullptr, 3);
    // The two windows stand in layers 0 and 3, so a group reaches across layers; c keeps the
    // default group.
    a->group = b->group = 3;
    // Hidden first, so that the next call really changes b from hidden to shown.
    b->SetVisible(false);
    b->SetVisible(true);
    EXPECT_FALSE(a->visible);
    EXPECT_TRUE(b->visible);
    EXPECT_TRUE(c->visible);
    c->SetVisible(true);  // group -1 hides nothing
    EXPECT_TRUE(b->visible);
}

TEST_F(GUIManagerTest, LookUpsFindTopLevelElementsOrTheWholeTree) {
    UI::GUIWindow* window = gui->AddWindow(GUIRect{0, 100, 0, 100}, false, 0, nullptr, 1);
    UI::GUIText* text = gui->AddText(GUIRect{0, 10, 0, 10}, window, 5);
    text->SetName("label");
    // With false only the top level is searched, and the text with id 5 sits one level down inside
    // the window.
    EXPECT_EQ(gui->GetElementById(5, false), nullptr);
    EXPECT_EQ(gui->GetElementById(5, true), text);
    EXPECT_EQ(gui->GetElementByName("label", true), text);
    EXPECT_EQ(window->FindChildByName("label"), text);
    EXPECT_EQ(gui->GetElementById(1, false), window);
}

TEST_F(GUIManagerTest, AReleasedElementIsNoLongerTheEventElementNorUpdated) {
    UI::GUIText* live = gui->AddText(GUIRect{0, 10, 0, 10}, nullptr, 1);
    UI::GUIText* other = gui->AddText(GUIRect{0, 10, 0, 10}, nullptr, 2);
    live->BindScriptEvent(UI::ScriptOnUpdate, "first");
    other->BindScriptEvent(UI::ScriptOnUpdate, "second");
    gui->RegisterElement(live);
    gui->RegisterElement(other);
    // The first handler releases both registered elements while the walk goes on.
    scripts.onRun = [&](const std::string&) {
        // Only the second element goes here; the first stays registered until it is released
        // below. The walk inside Update must cope with its list shrinking, and must not reach the
        // released element.
        gui->RemoveElement(other);
        other->Release();
    };
    gui->Update();
    EXPECT_EQ(scripts.runs, std::vector<std::string>{"first"});
    // The event element is the one whose script ran last, and it stays set after Update returns.
    // Releasing that element has to reset it, or the manager would keep pointing at a pooled
    // element.
    EXPECT_EQ(gui->GetEventElement(), live);
    gui->RemoveElement(live);
    live->Release();
    EXPECT_EQ(gui->GetEventElement(), nullptr);
    scripts.runs.clear();
    gui->Update();
    EXPECT_TRUE(scripts.runs.empty());
}

TEST_F(GUIManagerTest, ReleaseMarkedReleasesTheMarkedSubtrees) {
    UI::GUIWindow* window = gui->AddWindow(GUIRect{0, 100, 0, 100}, false, 0, nullptr, 1);
    UI::GUIText* a = gui->AddText(GUIRect{0, 10, 0, 10}, window, 2);
    UI::GUIText* b = gui->AddText(GUIRect{0, 10, 0, 10}, window, 3);
    UI::GUIWindow* marked = gui->AddWindow(GUIRect{0, 100, 0, 100}, false, 0, nullptr, 4);
    // Two neighbouring children and one top-level window are marked. The neighbours matter: a walk
    // that steps on after removing a would skip b.
    a->loadRelease = b->loadRelease = marked->loadRelease = true;
    gui->ReleaseElements(2);
    EXPECT_TRUE(window->children.empty());
    EXPECT_TRUE(a->released && b->released && marked->released);
    // The unmarked window stays as the only one in layer 0, although its children are gone.
    EXPECT_EQ(gui->GetLayer(0).size(), 1u);
}

TEST_F(GUIManagerTest, CompletingTheLoadFiresTheLoadEventOnceFromTheRootDown) {
    UI::GUIWindow* window = gui->AddWindow(GUIRect{0, 100, 0, 100}, false, 0, nullptr, 1);
    UI::GUIText* text = gui->AddText(GUIRect{0, 10, 0, 10}, window, 2);
    UI::GUIWindow* later = gui->AddWindow(GUIRect{0, 100, 0, 100}, false, 2, nullptr, 3);
    gui->BindScriptEvent(UI::ScriptOnLoad, "root");
    window->BindScriptEvent(UI::ScriptOnLoad, "window");
    text->BindScriptEvent(UI::ScriptOnLoad, "text");
    later->BindScriptEvent(UI::ScriptOnLoad, "later");
    ASSERT_TRUE(scripts.runs.empty()) << "binding a handler runs nothing";

    gui->CompleteLoad();

    // The order is depth first: the manager itself, then the window with its child, and only then
    // the window in the higher layer. Each name appears once.
    EXPECT_EQ(scripts.runs, (std::vector<std::string>{"root", "window", "text", "later"}));
}

}  // namespace
