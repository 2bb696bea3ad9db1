/*
 * Drives a bar of three tabs by direct calls and by clicks on its buttons, and checks which page
 * shows, what state the buttons are in and who is told of the change. The fixture places the bar
 * in a window and attaches the recording receiver and the two script events only after the tabs
 * are added, so both records are empty when a test begins. Shown and States gather pages and
 * buttons into vectors that are compared as a whole.
 */
#include "ui/gui_tab_bar.h"

#include <gtest/gtest.h>

#include "gui_fake_engine.h"
#include "ui/gui_button.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_tab.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"

namespace {

using UI::GUIRect;

class TabBarTest : public ::testing::Test, public uitest::GUIFixture {
protected:
    // The GUIFixture base is constructed before this body runs, so gui is ready for use here.
    TabBarTest() {
        window = gui->AddWindow(GUIRect{0, 400, 0, 400}, false, 0, nullptr, 1);
        bar = gui->AddTabBar(GUIRect{10, 60, 10, 310}, window, 5);
        bar->Create(nullptr);
        for (int32_t k = 0; k < 3; ++k) {
            bar->AddTab("main.rvo", 100 + k);
            bar->GetTabButton(k)->SetRect(GUIRect{0, 20, 50.0f * k, 50.0f * k + 40});
        }
        bar->SetEventReceiver(&owner);
        bar->BindScriptEvent(UI::ScriptOnSound, "sound");
        bar->BindScriptEvent(UI::ScriptOnTabChange, "tabchange");
    }
    // The bar starts at 10, button k at 50 * k inside it, and 20 is half the button's width of 40:
    // for k = 2 that gives x = 130. A y of 20 is 10 below the bar's top, the middle of a button 20
    // high.
    void ClickButton(int32_t k) {
        int32_t x = 10 + 50 * k + 20;
        Mouse(UI::MouseMove, x, 20);
        Mouse(UI::MouseLeftDown, x, 20);
        Mouse(UI::MouseLeftUp, x, 20);
    }
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (int32_t k = 0; k < bar->GetTabCount(); ++k) shown.push_back(bar->GetTab(k)->visible);
        return shown;
    }
    std::vector<int32_t> States() const {
        std::vector<int32_t> states;
        for (int32_t k = 0; k < bar->GetTabCount(); ++k) states.push_back(bar->GetTabButton(k)->GetState());
        return states;
    }
    uitest::RecordingReceiver owner;
    UI::GUIWindow* window = nullptr;
    UI::GUITabBar* bar = nullptr;
};

TEST_F(TabBarTest, TheFirstTabIsActiveAndClickingAnotherSwitchesPages) {
    // A child of the first page, used further down to see that hiding a page reaches the elements
    // on it.
    UI::GUIText* onFirst = gui->AddText(GUIRect{0, 10, 0, 10}, bar->GetTab(0), 7);
    EXPECT_EQ(bar->GetActiveTab(), 0);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(States(), (std::vector<int32_t>{UI::ButtonPressed, UI::ButtonNormal, UI::ButtonNormal}));
    EXPECT_FALSE(bar->GetTabButton(0)->IsEnable());
    EXPECT_TRUE(bar->GetTab(1)->tabHidden);
    // The second argument of AddTab is the page's id, so 102 belongs to the page with index 2.
    EXPECT_EQ(bar->GetChildById(102, false), bar->GetTab(2));
    EXPECT_EQ(bar->GetTab(2)->GetIndex(), 2);

    ClickButton(2);
    EXPECT_EQ(bar->GetActiveTab(), 2);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(States(), (std::vector<int32_t>{UI::ButtonNormal, UI::ButtonNormal, UI::ButtonPressed}));
    EXPECT_TRUE(bar->GetTabButton(0)->IsEnable());
    EXPECT_FALSE(bar->GetTabButton(2)->IsEnable());
    EXPECT_TRUE(onFirst->tabHidden);
    // A click on another tab runs the sound script before the change script.
    EXPECT_EQ(scripts.runs, (std::vector<std::string>{"sound", "tabchange"}));
    EXPECT_EQ(owner.WidgetKinds(), std::vector<int32_t>{UI::TabChanged});

    // The same tab again: the script hears of it, the receiver does not.
    EXPECT_TRUE(bar->SetActiveTab(2));
    // The direct call adds one run to the two from the click.
    EXPECT_EQ(scripts.runs.size(), 3u);
    EXPECT_EQ(owner.WidgetKinds().size(), 1u);
    // Its button is disabled, so clicking it does nothing.
    ClickButton(2);
    EXPECT_EQ(scripts.runs.size(), 3u);
}

// Rows a list gets while its page is hidden (a list refilled by a message while the player looks
// at another page) are hidden with the page, and show with it.
TEST_F(TabBarTest, RowsAddedToAHiddenPageStayHiddenUntilItShows) {
    UI::GUIListBox* list = gui->AddListBox(GUIRect{0, 100, 0, 100}, bar->GetTab(1), 9);
    list->Create(nullptr, nullptr, 20);
    UI::GUIListItem* row = list->AddItem();
    row->Create(nullptr, "main.rvo");
    // A child of the row, two levels below the page, so the hidden mark has to pass down through
    // the list.
    UI::GUIText* cell = gui->AddText(GUIRect{0, 10, 0, 10}, row, -1);
    EXPECT_TRUE(row->tabHidden);
    EXPECT_TRUE(cell->tabHidden);
    EXPECT_TRUE(cell->IsRenderSuppressed());
    bar->SetActiveTab(1);
    EXPECT_FALSE(row->tabHidden);
    UI::GUIText* later = gui->AddText(GUIRect{0, 10, 0, 10}, row, -1);
    EXPECT_FALSE(later->tabHidden) << "an element added to the shown page shows";
}

TEST_F(TabBarTest, ADisabledTabKeepsItsButtonWhileThePagesSwitch) {
    bar->SetTabEnabled(1, false);
    EXPECT_FALSE(bar->GetTabButton(1)->IsEnable());
    // Disabling a tab blocks clicks on its button but not a direct call.
    EXPECT_TRUE(bar->SetActiveTab(1));
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(bar->SetActiveTab(0));
    // Leaving a page normally enables its button again, as the first test shows. A tab disabled by
    // SetTabEnabled must keep its button disabled through that switch.
    EXPECT_FALSE(bar->GetTabButton(1)->IsEnable());
    EXPECT_EQ(bar->GetTabButton(1)->GetState(), UI::ButtonDisabled);
    bar->SetTabEnabled(1, true);
    ClickButton(1);
    EXPECT_EQ(bar->GetActiveTab(), 1);
}

TEST_F(TabBarTest, IndexesOutOfRangeChangeNothing) {
    // The valid indexes are 0 to 2, so -1 and 3 are the nearest values outside on either side.
    // SetTabEnabled returns nothing, so its effect is judged by the checks after the loop.
    for (int32_t bad : {-1, 3}) {
        EXPECT_FALSE(bar->SetActiveTab(bad)) << bad;
        EXPECT_EQ(bar->GetTab(bad), nullptr) << bad;
        EXPECT_EQ(bar->GetTabButton(bad), nullptr) << bad;
        bar->SetTabEnabled(bad, false);
    }
    EXPECT_EQ(bar->GetActiveTab(), 0);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(scripts.runs.empty());
    EXPECT_TRUE(owner.events.empty());
}

TEST_F(TabBarTest, APooledBarStartsEmpty) {
    bar->Remove();
    bar->Release();
    UI::GUITabBar* again = gui->AddTabBar(GUIRect{10, 60, 10, 310}, window, 6);
    // The manager hands out the released object again. If it did not, the checks below would look
    // at a new bar and say nothing about leftover tabs, so a mismatch ends the test.
    ASSERT_EQ(again, bar);
    EXPECT_EQ(again->GetTabCount(), 0);
    EXPECT_EQ(again->GetActiveTab(), -1);
    again->Create(nullptr);
    UI::GUITab* page = again->AddTab(nullptr, 200);
    EXPECT_EQ(page->GetID(), 200);
    EXPECT_EQ(page->GetIndex(), 0);
    // The first tab added becomes the active one, which moves the index from -1 to 0.
    EXPECT_EQ(again->GetActiveTab(), 0);
}

}  // namespace
