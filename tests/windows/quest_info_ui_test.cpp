/*
 * Drives the quest log and checks what it shows and sends: held quests in their category lists,
 * the detail of the selected one, the quests found on each map, and the cancel request. Tests
 * prepare records, put them into the player's list with Hold, then either open the log, which
 * lists them, or pass them to AddQuest. Clicks go through Notify to the log's own handler, while
 * the wheel test posts real mouse events to the GUI manager. Results are read back from element
 * ids, rectangles, walks, notices and sent bytes.
 */
#include "windows/npc_quest/quest_info_ui.h"

#include <gtest/gtest.h>

#include <vector>

#include "protocol/message_id.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_tab_bar.h"
#include "windows/quest_windows_fixture.h"

namespace {

using questtest::Bytes;
using questtest::Msg;
using questtest::Request;
using questtest::Walks;

// Quests of the sample quest table: the errand (category 1, items on map 1), the priest's hunt
// (category 3, map 3) and the notice board's bounties 100 to 124 (givers on maps 1 and 2 in
// turn; 102 asks for an item beside two places to explore).
constexpr int32_t kErrand = 1, kHunt = 7, kFirstBounty = 100, kExploreBounty = 102;
// Tests edit this quest's shared QuestInfo, so TearDown has to put the changed fields back.
constexpr int32_t kUnlisted = 300;
constexpr uint16_t kWolf = 101, kFang = 201;
constexpr int32_t kCount = 360018;

class QuestInfoUITest : public questtest::QuestWindowsTest {
protected:
    // QuestManager is a singleton, so an edited category or giver map would reach the tests that
    // run afterwards. Any further field a test changes on kUnlisted needs restoring here too.
    void TearDown() override {
        QuestInfo* info = QuestManager::Instance()->GetQuestInfo(kUnlisted);
        info->category = 0;
        info->giverMap = -1;
        QuestWindowsTest::TearDown();
    }
    UI::GUIListBox* List(int category) {
        return dynamic_cast<UI::GUIListBox*>(Element(QuestInfoUI::kFirstCategoryList + category));
    }
    // The quest line of a category's row.
    std::wstring RowLine(int category, int row) {
        UI::GUIListItem* item = List(category)->GetItem(row);
        // The last child holds the status text and the one before it the quest line. A row with
        // fewer than two children would make the unsigned index wrap.
        return item->children[item->children.size() - 2]->GetText();
    }
    // The row is made active first because the event names only the list, not the row that was
    // hit.
    void ClickRow(int category, int row) {
        List(category)->SetActive(row);
        Notify(log, List(category), UI::ItemClicked);
    }
    // Passes on Notify's result, which is not a sign of a walk: found lines return true even when
    // the giver is on another map, and the responder's name returns false although it does walk.
    bool Click(int32_t id) { return Notify(log, Element(id), UI::Clicked); }
    static std::wstring Title(int32_t quest) { return TextTable::Instance()->GetQuestText(quest)->title; }
};

TEST_F(QuestInfoUITest, OpeningShowsTheFirstQuestOfTheFirstCategoryThatHasOne) {
    // The hunt is held first on purpose. Selection goes by category, so the errand in category 1
    // must win over the hunt in category 3.
    Hold(Record(kHunt));
    // Held with 3, the errand's row reads as complete below.
    Hold(Record(kErrand), 3);
    log->Show(true);
    EXPECT_EQ(List(1)->GetActive(), 0);
    EXPECT_EQ(List(3)->GetActive(), -1);
    EXPECT_EQ(log->selectedQuest, kErrand);
    EXPECT_TRUE(Visible(360010));
    EXPECT_EQ(Text(360020), Title(kErrand));
    EXPECT_NE(RowLine(1, 0).find(Title(kErrand)), std::wstring::npos);
    EXPECT_EQ(List(1)->GetItem(0)->children.back()->GetText(), Msg("QuestStatusComplete"));
    // The categories stack without gaps, each list as tall as its rows.
    EXPECT_EQ(Top(360211), Bottom(360200));
    // One row is 30 pixels high, and the empty category 0 list below has no height at all.
    EXPECT_EQ(Bottom(360201) - Top(360201), 30.0f);
    EXPECT_EQ(Top(360212), Bottom(360201));
    EXPECT_EQ(Bottom(360200), Top(360200));
    EXPECT_EQ(Text(kCount), L"2/20");
}

TEST_F(QuestInfoUITest, TheCountFollowsTheHeldQuestsAndATwiceListedQuestIsLoggedOnce) {
    for (int k = 0; k < 20; ++k) Hold(Record(kFirstBounty + k));
    log->Show(true);
    EXPECT_EQ(Text(kCount), L"20/20");
    log->AddQuest(player.quests[4]);
    EXPECT_EQ(log->GetRows().size(), 20u) << "listed once";
    // Only the log's listing goes; the entry stays in player.quests, yet the count must still drop
    // to 19.
    log->RemoveQuest(&player.quests[4]);
    EXPECT_EQ(Text(kCount), L"19/20");
    EXPECT_EQ(log->GetCategory(4).size(), 3u);
}

TEST_F(QuestInfoUITest, QuestsWithoutDataOrWithAForeignCategoryAreSkipped) {
    // A default entry carries no quest data, so there is nothing to list and AddQuest must leave
    // the rows alone.
    QuestEntry nothing;
    log->AddQuest(nothing);
    // 7 is outside the log's categories, so there is no list that could take the row.
    QuestManager::Instance()->GetQuestInfo(kUnlisted)->category = 7;
    log->AddQuest(Hold(Record(kUnlisted)));
    EXPECT_TRUE(log->GetRows().empty());
    // A quest without a text file shows the text table's fallback.
    QuestManager::Instance()->GetQuestInfo(kUnlisted)->category = 0;
    // The same entry is accepted now, which shows that the category is read when the quest is
    // added.
    log->AddQuest(player.quests.back());
    // Asserted, since RowLine uses row 0 without checking that it exists.
    ASSERT_EQ(List(0)->GetItemCount(), 1);
    EXPECT_NE(RowLine(0, 0).find(Msg("WStringNull")), std::wstring::npos);
}

TEST_F(QuestInfoUITest, OpeningListsEveryHeldQuestOnceInItsCategoryInTheHeldOrder) {
    for (int k = 0; k < 6; ++k) Hold(Record(kFirstBounty + k));
    Hold(Record(kErrand), 3);
    // Bounty 102 is held a second time, making eight entries for seven expected rows.
    Hold(*QuestManager::Instance()->GetQuest(kFirstBounty + 2));
    log->Show(true);
    std::vector<int32_t> listed;
    for (const QuestInfoUI::Row& row : log->GetRows()) listed.push_back(row.questId);
    // GetRows keeps the held order across categories, so the errand comes last although its
    // category is 1.
    EXPECT_EQ(listed, (std::vector<int32_t>{100, 101, 102, 103, 104, 105, kErrand}));
    size_t rows = 0;
    for (int c = 0; c < QuestInfoUI::kCategories; ++c) {
        const std::vector<int32_t>& quests = log->GetCategory(c);
        ASSERT_EQ(List(c)->GetItemCount(), static_cast<int32_t>(quests.size())) << c;
        for (size_t i = 0; i < quests.size(); ++i)
            EXPECT_NE(RowLine(c, static_cast<int>(i)).find(Title(quests[i])), std::wstring::npos) << c;
        // Each list is as tall as its rows, and the next category's title stands under it.
        EXPECT_EQ(Bottom(QuestInfoUI::kFirstCategoryList + c) - Top(QuestInfoUI::kFirstCategoryList + c),
                  30.0f * static_cast<float>(quests.size()));
        // The last category has no title below it to compare with.
        if (c + 1 < QuestInfoUI::kCategories) {
            EXPECT_EQ(Top(360211 + c), Bottom(QuestInfoUI::kFirstCategoryList + c)) << c;
        }
        rows += quests.size();
    }
    // Six bounties and the errand add up to seven, so no quest sits in two categories.
    EXPECT_EQ(rows, 7u);
    // A quest taken off the log can be listed again.
    log->RemoveQuest(&player.quests[2]);
    log->AddQuest(player.quests[2]);
    // A quest added again goes to the end instead of back to its former third place.
    EXPECT_EQ(log->GetRows().back().questId, kFirstBounty + 2);
    EXPECT_EQ(log->GetRows().size(), 7u);
}

TEST_F(QuestInfoUITest, TwentyFiveFoundQuestsShowTwentyFiveLinesUnderTheirMaps) {
    std::vector<int32_t> found;
    for (int k = 0; k < 25; ++k) found.push_back(kFirstBounty + k);
    // No label exists for map 999, so this quest gets no line: 26 ids go in and 25 lines come out.
    // It stands first, where counting it would shift the lines after it.
    QuestManager::Instance()->GetQuestInfo(kUnlisted)->giverMap = 999;
    found.insert(found.begin(), kUnlisted);
    log->SendFindQuest();
    EXPECT_EQ(Sent(), std::vector<Bytes>{Request(MSG_FindQuest, 8, {})});
    // The button is hidden while an answer is awaited and comes back once SetFindQuestList
    // delivers it.
    EXPECT_FALSE(Visible(QuestInfoUI::kRefreshButton));
    log->SetFindQuestList(found.data(), static_cast<int32_t>(found.size()));
    EXPECT_EQ(log->GetFindCount(), 25);
    for (int k = 0; k < 20; ++k) EXPECT_TRUE(Visible(QuestInfoUI::kFirstFindLine + k)) << k;
    ASSERT_NE(log->GetFoundLine(24), nullptr);
    // The first twenty lines are checked by element id, the five beyond them through GetFoundLine.
    // Each of these must start exactly where the line before it ends.
    for (size_t k = 20; k < 25; ++k) {
        EXPECT_TRUE(log->GetFoundLine(k)->visible) << k;
        EXPECT_EQ(log->GetFoundLine(k)->GetRelativeRect().top,
                  log->GetFoundLine(k - 1)->GetRelativeRect().bottom)
            << k;
    }
    EXPECT_EQ(log->GetFoundLine(24)->GetText(), Title(kFirstBounty + 23) + L" (133,143)");
    EXPECT_TRUE(Visible(QuestInfoUI::kRefreshButton));
    // Labels are indexed by map number, and those of maps without a found giver stay hidden.
    EXPECT_FALSE(Visible(QuestInfoUI::kFirstMapLabel + 0));
    EXPECT_TRUE(Visible(QuestInfoUI::kFirstMapLabel + 1));
    EXPECT_TRUE(Visible(QuestInfoUI::kFirstMapLabel + 2));
    EXPECT_FALSE(Visible(QuestInfoUI::kFirstMapLabel + 3));
    EXPECT_EQ(Text(QuestInfoUI::kFirstMapLabel + 1), Msg("Sparta"));
    // Map 1's thirteen bounties (the even ones) first, then map 2's under its own label.
    EXPECT_EQ(Text(QuestInfoUI::kFirstFindLine), Title(kFirstBounty) + L" (110,120)");
    EXPECT_EQ(Text(QuestInfoUI::kFirstFindLine + 13), Title(kFirstBounty + 1) + L" (111,121)");
    EXPECT_EQ(Top(QuestInfoUI::kFirstFindLine), Bottom(QuestInfoUI::kFirstMapLabel + 1));
    EXPECT_EQ(Top(QuestInfoUI::kFirstMapLabel + 2), Bottom(QuestInfoUI::kFirstFindLine + 12) + 5.0f);

    // The player stands on map 1: its givers are walked to, map 2's are not.
    EXPECT_TRUE(Click(QuestInfoUI::kFirstFindLine));
    EXPECT_TRUE(Click(QuestInfoUI::kFirstFindLine + 13));
    EXPECT_EQ(Walks(), (std::vector<std::pair<float, float>>{{110.0f, 120.0f}}));
    EXPECT_EQ(Notices().back(), Msg("FindPathError02"));
    // The last line's giver is on map 2 too: no walk.
    EXPECT_TRUE(Notify(log, log->GetFoundLine(24), UI::Clicked));
    EXPECT_EQ(Walks().size(), 1u);

    // A second answer with fewer quests hides the lines it does not fill.
    log->SetFindQuestList(found.data(), 3);
    // Three ids fill only two lines here, because the first is kUnlisted, still on map 999.
    EXPECT_FALSE(log->GetFoundLine(24)->visible);
}

// The found lines that run past the pane's foot scroll up under the wheel, over a line or over
// the pane between them, and go back to the top with a new answer.
TEST_F(QuestInfoUITest, TheWheelScrollsTheFoundLinesToTheLast) {
    std::vector<int32_t> found;
    for (int k = 0; k < 25; ++k) found.push_back(kFirstBounty + k);
    log->Show(true);
    dynamic_cast<UI::GUITabBar*>(Element(QuestInfoUI::kTabBar))->SetActiveTab(1);
    log->SetFindQuestList(found.data(), static_cast<int32_t>(found.size()));
    UI::IGUIElement* pane = Element(361000);
    UI::IGUIElement* last = log->GetFoundLine(24);
    // Without an overflow there would be nothing to scroll, and the checks after the loop would
    // prove nothing.
    ASSERT_GT(last->GetAbsoluteRect().bottom, pane->GetAbsoluteRect().bottom)
        << "the list runs past the pane";
    const float firstTop = Element(QuestInfoUI::kFirstFindLine)->GetAbsoluteRect().top;
    const UI::GUIRect line = Element(QuestInfoUI::kFirstFindLine + 2)->GetAbsoluteRect();
    UI::GUIEvent wheel;
    wheel.type = UI::GUIEventMouse;
    wheel.mouseKind = UI::MouseWheel;
    // Four pixels inside the third line, so the first turn lands on a line and not on the bare
    // pane.
    wheel.mouseX = static_cast<int32_t>(line.left + 4.0f);
    wheel.mouseY = static_cast<int32_t>(line.top + 4.0f);
    // Twenty turns also check the stop at the end: the last line must come up into the pane but
    // not leave it at the top.
    for (int turn = 0; turn < 20; ++turn) {
        wheel.wheel = -1;
        g_pGUIManager->PostEvent(&wheel);
        // From the second turn on the pointer is near the pane's right edge, to cover turns made
        // beside the lines.
        wheel.mouseX = static_cast<int32_t>(pane->GetAbsoluteRect().right - 30.0f);
    }
    EXPECT_LT(Element(QuestInfoUI::kFirstFindLine)->GetAbsoluteRect().top, firstTop);
    EXPECT_LE(last->GetAbsoluteRect().bottom, pane->GetAbsoluteRect().bottom) << "the last line shows";
    EXPECT_GE(last->GetAbsoluteRect().top, pane->GetAbsoluteRect().top);

    log->SetFindQuestList(found.data(), static_cast<int32_t>(found.size()));
    EXPECT_EQ(Element(QuestInfoUI::kFirstFindLine)->GetAbsoluteRect().top, firstTop);
}

TEST_F(QuestInfoUITest, TheDetailShowsProgressExplorePointsAndWalks) {
    QuestRecord& hunt = Record(kHunt);
    // Both objectives name the same creature. Progress belongs to the objective's index, so
    // counters[0] = 3 gives 3/10 on the first line and leaves the second at 0/5.
    hunt.monsterObjectives[0] = {kWolf, 10};
    hunt.monsterObjectives[1] = {kWolf, 5};
    QuestEntry& hunting = Hold(hunt);
    hunting.counters[0] = 3;
    QuestRecord& bounty = Record(kExploreBounty);
    bounty.itemObjectives[0] = {kFang, 2};
    // The record receives plain pointers; the points stay owned by the QuestInfo, which must
    // outlive their use.
    for (const auto& point : QuestManager::Instance()->GetQuestInfo(kExploreBounty)->explorerPoints)
        bounty.explorerPoints.push_back(point.get());
    // Item progress starts at kUseCounters, apart from the monster counters that start at 0, so
    // this is the 1 in 1/2.
    Hold(bounty).counters[QuestEntry::kUseCounters] = 1;
    log->Show(true);

    ClickRow(3, 0);
    const std::wstring wolf = TextTable::Instance()->GetQuestMonster(kWolf);
    // Progress is padded on the left to six characters: two spaces before 3/10, three before 0/5.
    EXPECT_EQ(Text(QuestInfoUI::kFirstMonsterLine), wolf + L"  3/10");
    EXPECT_EQ(Text(QuestInfoUI::kFirstMonsterLine + 1), wolf + L"   0/5");
    EXPECT_FALSE(Visible(QuestInfoUI::kFirstMonsterLine + 2));
    EXPECT_FALSE(Visible(QuestInfoUI::kFirstSharedLine));
    // Walks: the hunt's creatures are on map 3, the player on map 1.
    EXPECT_FALSE(Click(QuestInfoUI::kFirstMonsterLine));
    EXPECT_TRUE(Walks().empty());
    EXPECT_EQ(Notices().back(), Msg("FindPathError02"));
    player.mapId = 3;
    Click(QuestInfoUI::kFirstMonsterLine + 1);
    EXPECT_EQ(Walks(), (std::vector<std::pair<float, float>>{{530.0f, 540.0f}}));

    // The bounty: its item on line 0 with an empty status, the second place on line 1; no
    // rewards, so the append text stands 10 pixels below the reward caption.
    ClickRow(2, 0);
    EXPECT_EQ(List(3)->GetActive(), -1) << "the other lists lose their selection";
    const QuestText& text = *TextTable::Instance()->GetQuestText(kExploreBounty);
    EXPECT_EQ(Text(QuestInfoUI::kFirstSharedLine),
              TextTable::Instance()->GetQuestItem(kFang) + std::wstring(L"   1/2"));
    EXPECT_EQ(Element(QuestInfoUI::kFirstSharedLine)->children.back()->GetText(), L"");
    EXPECT_EQ(Text(QuestInfoUI::kFirstSharedLine + 1), text.explorerStatus[1]);
    EXPECT_EQ(Element(QuestInfoUI::kFirstSharedLine + 1)->children.back()->GetText(),
              Msg("ExplorerIncomplete"));
    EXPECT_FALSE(Visible(QuestInfoUI::kFirstSharedLine + 2));
    EXPECT_EQ(Top(QuestInfoUI::kFirstSharedLine + 1), Bottom(QuestInfoUI::kFirstSharedLine));
    EXPECT_FALSE(Visible(360035));
    EXPECT_EQ(Top(360036), Bottom(360034) + 10.0f);
    EXPECT_EQ(Top(360031), Bottom(QuestInfoUI::kFirstSharedLine + 1) + 10.0f);
    // Bounty 102 is even, so its giver is on map 1.
    player.mapId = 1;
    Walks().clear();
    EXPECT_TRUE(Click(QuestInfoUI::kFirstSharedLine));
    EXPECT_EQ(Notices().back(), Msg("FindPathError03"));
    EXPECT_FALSE(Click(QuestInfoUI::kResponderName));
    // The single walk comes from the responder's name, at 110 + 2 and 120 + 2. The item line
    // before it gave only a notice.
    EXPECT_EQ(Walks(), (std::vector<std::pair<float, float>>{{112.0f, 122.0f}}));
}

TEST_F(QuestInfoUITest, CancellingAsksFirstAndOnlyForASelectedQuest) {
    Hold(Record(kErrand));
    log->Show(true);
    // Opening has already selected the errand, so the selection is cleared to reach the case
    // without one.
    List(1)->SetActive(-1);
    Click(QuestInfoUI::kCancelButton);
    MessageBoxUI* box = MessageBoxUI::Find();
    EXPECT_FALSE(box->IsShown());
    ClickRow(1, 0);
    Click(QuestInfoUI::kCancelButton);
    EXPECT_TRUE(box->IsShown());
    EXPECT_EQ(box->code, MSGBOX_QUEST_CANCEL);
    // Called directly in place of confirming the box. The request is 20 bytes long with the quest
    // id at offset 12.
    log->SendCancel();
    EXPECT_EQ(Sent(), std::vector<Bytes>{Request(MSG_NPCCANCELQUEST, 20, {{12, kErrand}})});
    log->RemoveQuest(&player.quests.back());
    // Removing the selected quest must also clear the selection and hide its detail, or a later
    // cancel could still name it.
    EXPECT_EQ(log->selectedQuest, -1);
    EXPECT_FALSE(Visible(360010));
    EXPECT_EQ(Text(kCount), L"0/20");
}

}  // namespace
