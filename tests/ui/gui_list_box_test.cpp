/*
 * Checks how a list box lays out, scrolls, highlights, selects and gives up its rows. The fixture
 * holds one window, and MakeBox fills a box in it with rows and connects a receiver and a
 * selection script. Tests then act through posted mouse events or direct calls, and read the
 * outcome from the rows' visible flags, their highlight images, the recorded events and the script
 * runs. The layout numbers rest on the box being 100 high.
 */
#include "ui/gui_list_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "gui_fake_engine.h"
#include "support/temp_dir.h"
#include "ui/gui_list_item.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"

namespace {

using UI::GUIRect;

// A box 100 high and 200 wide at (10, 50) of its window, with a 20 wide scroll bar on the right.
class ListBoxTest : public ::testing::Test, public uitest::GUIFixture {
protected:
    ListBoxTest() { window = gui->AddWindow(GUIRect{0, 400, 0, 400}, false, 0, nullptr, 1); }
    UI::GUIListBox* MakeBox(int32_t rowHeight, int32_t spacing, int32_t rows) {
        UI::GUIListBox* box = gui->AddListBox(GUIRect{50, 150, 10, 210}, window, 2);
        box->Create(nullptr, "main.rvo", rowHeight);
        // Rect values run top, bottom, left, right, and are relative to the box: the bar covers x
        // 180 to 200, which leaves 180 for the rows.
        box->GetScrollBar()->SetRect(GUIRect{0, 100, 180, 200});
        box->SetRowSpacing(spacing);
        box->SetEventReceiver(&owner);
        box->BindScriptEvent(UI::ScriptOnSelected, "selected");
        // Create has to follow AddItem, because a row has no highlight image before it and
        // Highlighted reads that image from each row.
        for (int32_t i = 0; i < rows; ++i) box->AddItem()->Create(nullptr, "main.rvo");
        return box;
    }
    // Index and relative top of every shown row.
    static std::vector<std::pair<int32_t, float>> ShownRows(UI::GUIListBox* box) {
        std::vector<std::pair<int32_t, float>> shown;
        for (int32_t i = 0; i < box->GetItemCount(); ++i) {
            UI::GUIListItem* row = box->GetItem(i);
            // Rows scrolled out of view stay in the box with visible off, so this flag decides
            // what counts as shown.
            if (row->visible) shown.emplace_back(row->GetIndex(), row->relativeRect.top);
        }
        return shown;
    }
    static std::vector<int32_t> Highlighted(UI::GUIListBox* box) {
        std::vector<int32_t> lit;
        for (int32_t i = 0; i < box->GetItemCount(); ++i)
            if (box->GetItem(i)->GetHighlight()->visible) lit.push_back(i);
        return lit;
    }
    // Rows are 20 high without spacing: row k of the shown window lies at y 50 + 20k + 10.
    void Click(int32_t shownRow) {
        // Row 3, for instance, is clicked at y 120, the middle of its span from 110 to 130; x 50
        // is clear of the scroll bar, which starts at 190 in the window.
        Mouse(UI::MouseMove, 50, 60 + 20 * shownRow);
        Mouse(UI::MouseLeftDown, 50, 60 + 20 * shownRow);
        Mouse(UI::MouseLeftUp, 50, 60 + 20 * shownRow);
    }
    uitest::RecordingReceiver owner;
    UI::GUIWindow* window = nullptr;
};

TEST_F(ListBoxTest, RowsStackAtTheirPitchInTheScrolledWindow) {
    using Shown = std::vector<std::pair<int32_t, float>>;
    struct Case {
        const char* name;
        int32_t spacing;
        int32_t rows;
        float position;
        Shown shown;
    };
    // The pitch is row height plus spacing, so a spacing of 5 puts row 4 at 4 * 25 = 100. Position
    // 0.5 of ten rows starts at row 5, while 1.0 starts at row 9, not 10, so the last row stays in
    // view.
    const std::vector<Case> cases = {
        {"spaced", 5, 5, 0.0f, {{0, 0.0f}, {1, 25.0f}, {2, 50.0f}, {3, 75.0f}, {4, 100.0f}}},
        {"more rows than fit", 0, 10, 0.0f, {{0, 0.0f}, {1, 20.0f}, {2, 40.0f}, {3, 60.0f}, {4, 80.0f}}},
        {"half way", 0, 10, 0.5f, {{5, 0.0f}, {6, 20.0f}, {7, 40.0f}, {8, 60.0f}, {9, 80.0f}}},
        {"at the end", 0, 10, 1.0f, {{9, 0.0f}}},
        {"fewer rows than fit", 0, 3, 0.0f, {{0, 0.0f}, {1, 20.0f}, {2, 40.0f}}},
    };
    for (const Case& c : cases) {
        UI::GUIListBox* box = MakeBox(20, c.spacing, c.rows);
        // The count is 100 / 20 = 5 in each case: neither the spacing nor the number of rows
        // present changes it.
        EXPECT_EQ(box->GetVisibleRows(), 5) << c.name;
        box->GetScrollBar()->SetScrollPos(c.position);
        EXPECT_EQ(ShownRows(box), c.shown) << c.name;
        // Rows leave room for the scroll bar.
        EXPECT_EQ(box->GetItem(c.rows - 1)->absoluteRect.Width(), 180.0f) << c.name;
        // Remove detaches the box from the shared window before Release gives it up, so the next
        // case starts without it.
        box->Remove();
        box->Release();
    }
}

TEST_F(ListBoxTest, TheHoveredAndTheActiveRowAreHighlighted) {
    UI::GUIListBox* box = MakeBox(20, 0, 4);
    Click(0);
    EXPECT_EQ(box->GetActive(), 0);
    EXPECT_EQ(owner.WidgetKinds(), std::vector<int32_t>{UI::ItemClicked});
    for (const UI::GUIEvent& e : owner.events) {
        if (e.type == UI::GUIEventGUI && e.guiKind == UI::ItemClicked) {
            // The event names the clicked row as its caller, not the box.
            EXPECT_EQ(e.caller, box->GetItem(0));
        }
    }
    EXPECT_EQ(scripts.runs, std::vector<std::string>{"selected"});

    // Moving from the active row onto others keeps the active row lit.
    Mouse(UI::MouseMove, 50, 80);
    // y 80 falls in row 1, which spans 70 to 90, and the later y 100 in row 2. Leaving row 1 must
    // put its light out again, while row 0 keeps its own for being active.
    EXPECT_EQ(Highlighted(box), (std::vector<int32_t>{0, 1}));
    Mouse(UI::MouseMove, 50, 100);
    EXPECT_EQ(Highlighted(box), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(box->GetHoveredRow(), 2);
    // This point is inside the window but outside the box, so no row is hovered and only the
    // active one stays lit.
    Mouse(UI::MouseMove, 300, 300);
    EXPECT_EQ(Highlighted(box), std::vector<int32_t>{0});

    // The active row again: ItemReselected, and no OnSelected.
    owner.events.clear();
    Click(0);
    EXPECT_EQ(owner.WidgetKinds(), std::vector<int32_t>{UI::ItemReselected});
    EXPECT_EQ(scripts.runs.size(), 1u);

    Click(3);
    EXPECT_EQ(box->GetActive(), 3);
    EXPECT_EQ(Highlighted(box), std::vector<int32_t>{3});
    EXPECT_EQ(scripts.runs.size(), 2u);

    // Selecting from code notifies nobody; an index out of range clears the selection.
    owner.events.clear();
    box->SetActive(1);
    // The mouse still rests on row 3 from the last click, yet its light goes out when the
    // selection moves to row 1.
    EXPECT_EQ(Highlighted(box), std::vector<int32_t>{1});
    // With four rows, 4 is the first index out of range.
    box->SetActive(4);
    EXPECT_EQ(box->GetActive(), -1);
    EXPECT_TRUE(Highlighted(box).empty());
    EXPECT_TRUE(owner.events.empty());
    EXPECT_EQ(scripts.runs.size(), 2u);
}

TEST_F(ListBoxTest, RemovingARowRenumbersTheRestAndClearsTheSelection) {
    UI::GUIListBox* box = MakeBox(20, 0, 4);
    UI::GUIListItem* third = box->GetItem(2);
    UI::GUIListItem* second = box->GetItem(1);
    box->SetActive(2);
    // Row 2 is the active one and row 1 is removed, so the selection is dropped even though the
    // active row itself survives and moves up to index 1.
    box->RemoveItem(1);
    EXPECT_EQ(box->GetItemCount(), 3);
    EXPECT_EQ(box->GetItem(1), third);
    EXPECT_EQ(third->GetIndex(), 1);
    EXPECT_EQ(box->GetActive(), -1);
    EXPECT_TRUE(Highlighted(box).empty());
    // A removed row joins the back of the pool for its type.
    EXPECT_EQ(gui->GetPool(UI::TypeListItem).back(), second);
    EXPECT_EQ(ShownRows(box), (std::vector<std::pair<int32_t, float>>{{0, 0.0f}, {1, 20.0f}, {2, 40.0f}}));

    // Three rows are left, so -1 and 3 are the nearest bad indexes on either side; removing there
    // does nothing and looking up gives null.
    for (int32_t bad : {-1, 3}) {
        box->RemoveItem(bad);
        EXPECT_EQ(box->GetItem(bad), nullptr);
    }
    EXPECT_EQ(box->GetItemCount(), 3);

    box->Clear();
    EXPECT_EQ(box->GetItemCount(), 0);
    EXPECT_EQ(box->children.size(), 1u);  // the scroll bar
    // A row taken from the pool starts afresh.
    UI::GUIListItem* row = box->AddItem();
    // The count was zero after Clear, so numbering restarts at 0 whatever index the pooled row had
    // before. Its old highlight must be gone too, until Create is called again.
    EXPECT_EQ(row->GetIndex(), 0);
    EXPECT_EQ(row->GetHighlight(), nullptr);
}

// How often the window's render lists name the element.
size_t Listed(UI::IGUIElement* window, const UI::IGUIElement* element) {
    // Summing over all lists also catches an image that is named twice, whether within one list or
    // across two.
    size_t count = 0;
    for (const auto& list : window->GetRenderLists())
        count += static_cast<size_t>(std::count(list.begin(), list.end(), element));
    return count;
}

TEST_F(ListBoxTest, ClearingTakesTheRowsAndTheirImagesWhereverTheRowsStandAmongTheChildren) {
    for (const bool shuffled : {false, true}) {
        SCOPED_TRACE(shuffled ? "rows out of row order" : "rows in row order");
        UI::GUIListBox* box = MakeBox(20, 0, 2);
        UI::GUIText* label = gui->AddText(GUIRect{0, 10, 0, 10}, box, 5);
        label->Create("main.rvo", nullptr, Color(1.0f, 1.0f, 1.0f, 1.0f));
        for (int32_t i = 0; i < 2; ++i) box->AddItem()->Create(nullptr, "main.rvo");
        // The children are scroll bar, row, row, label, row, row. The label splits the rows, so
        // they cannot be cleared as one block, and swapping slots 1 and 2 also breaks their order.
        if (shuffled) std::swap(box->children[1], box->children[2]);
        std::vector<UI::IGUIElement*> rows, highlights;
        for (int32_t i = 0; i < box->GetItemCount(); ++i) {
            rows.push_back(box->GetItem(i));
            highlights.push_back(box->GetItem(i)->GetHighlight());
        }
        // Lists built anew name every image once, however often they are built.
        window->UpdateRenderBuffer();
        window->UpdateRenderBuffer();
        for (const UI::IGUIElement* image : highlights) EXPECT_EQ(Listed(window, image), 1u);
        EXPECT_EQ(Listed(window, label), 1u);

        box->Clear();
        EXPECT_EQ(box->children, (std::vector<UI::IGUIElement*>{box->GetScrollBar(), label}));
        // Clear has given the rows up, so these pointers are only compared by address and not
        // followed.
        for (const UI::IGUIElement* image : highlights) EXPECT_EQ(Listed(window, image), 0u);
        EXPECT_EQ(Listed(window, label), 1u);
        // Released from the first row on.
        const auto& pool = gui->GetPool(UI::TypeListItem);
        // Only the last four entries are compared, since the pool may already hold other rows in
        // front of them.
        EXPECT_EQ(std::vector<UI::IGUIElement*>(pool.end() - 4, pool.end()), rows);
        box->Remove();
        box->Release();
    }
}

TEST_F(ListBoxTest, HidingTheBoxScrollsBackToTheTop) {
    UI::GUIListBox* box = MakeBox(20, 0, 10);
    box->GetScrollBar()->SetScrollPos(1.0f);
    box->SetVisible(false);
    EXPECT_EQ(box->GetScrollBar()->GetScrollPos(), 0.0f);
    // At position 1.0 only row 9 was shown. Hiding the box must lay the rows out again, and it
    // leaves the rows' own visible flags on, so ShownRows still finds row 0 at the top.
    EXPECT_EQ(ShownRows(box).front(), (std::pair<int32_t, float>{0, 0.0f}));
}

TEST_F(ListBoxTest, ARowHeightOfZeroCountsAsOneAndIsLogged) {
    testsupport::ScopedTempDir dir;
    // Made before MakeBox, which passes the zero height to Create; the message is then read back
    // from this directory.
    std::filesystem::create_directory("Log");
    UI::GUIListBox* box = MakeBox(0, 0, 2);
    EXPECT_EQ(box->GetRowHeight(), 1);
    // With the height taken as 1, the box holds 100 / 1 = 100 rows and the second row starts at 1.
    EXPECT_EQ(box->GetVisibleRows(), 100);
    EXPECT_EQ(ShownRows(box), (std::vector<std::pair<int32_t, float>>{{0, 0.0f}, {1, 1.0f}}));
    std::string logged;
    // Every entry is read, so the test does not depend on what the log file is called.
    for (const auto& entry : std::filesystem::directory_iterator("Log")) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        logged += text.str();
    }
    EXPECT_NE(logged.find("row height 0 counts as 1"), std::string::npos) << logged;
}

}  // namespace
