/*
 * Checks the dialogue in which a quest is offered or handed in. SetQuest fills it for an offer and
 * SetCompleteQuest for a hand-in, so a test completes the record before calling either, and a
 * hand-in also needs the quest held by the player. Ticks reach the view as CheckChanged events and
 * decide the reward index that the complete button sends. The layout tests compare neighbouring
 * rectangles, as each block moves with the height of the one above it.
 */
#include "windows/npc_quest/quest_view_ui.h"

#include <gtest/gtest.h>

#include "protocol/message_id.h"
#include "ui/gui_check_box.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "windows/quest_windows_fixture.h"

namespace {

using questtest::Bytes;
using questtest::Msg;
using questtest::Request;

constexpr int32_t kQuest = 12;
// kNone marks an objective slot that is not used.
constexpr uint16_t kWolf = 101, kFang = 201, kNone = 0xFFFF;
constexpr int32_t kBlade = 1101, kSword = 1001, kPotion = 4001;
constexpr int32_t kItemList = 350028, kMonsterList = 350029;
constexpr int32_t kRewardCaption = 350024, kAcceptReward = 350025, kAppend = 350026;

class QuestViewUITest : public questtest::QuestWindowsTest {
protected:
    UI::GUICheckBox* Slot(int k) {
        return dynamic_cast<UI::GUICheckBox*>(Element(QuestViewUI::kFirstReward + k));
    }
    // The player ticks or unticks the box.
    void Tick(int k, bool ticked) {
        // The box changes before the event goes out, because the event names only the box and not
        // its new state.
        Slot(k)->SetChecked(ticked);
        Notify(view, Slot(k), UI::CheckChanged);
    }
    void Click(int32_t id) { Notify(view, Element(id), UI::Clicked); }
    // Builds the expected text of a target row, with the progress right-aligned in eight
    // characters: 0/2 gets five spaces in front. The padding is an unsigned subtraction, so the
    // progress must not be longer than eight.
    std::wstring Line(uint16_t key, bool item, int required) {
        TextTable* texts = TextTable::Instance();
        const std::wstring progress = L"0/" + std::to_wstring(required);
        return std::wstring(item ? texts->GetQuestItem(key) : texts->GetQuestMonster(key)) +
               std::wstring(8 - progress.size(), L' ') + progress;
    }
};

TEST_F(QuestViewUITest, TheOfferShowsItsTargetRowsAndStacksTheRewardsBelowThem) {
    const struct {
        const char* name;
        uint16_t items[4];
        uint16_t monsters[4];
        std::vector<std::wstring> itemLines, monsterLines;
    } cases[] = {
        {"two items",
         {kFang, kFang, kNone, kNone},
         {kNone, kNone, kNone, kNone},
         {Line(kFang, true, 2), Line(kFang, true, 3)},
         {}},
        {"a gap before the item",
         {kNone, kFang, kNone, kNone},
         {kNone, kNone, kNone, kWolf},
         {Line(kFang, true, 3)},
         {Line(kWolf, false, 7)}},
        {"monsters only",
         {kNone, kNone, kNone, kNone},
         {kWolf, kWolf, kNone, kNone},
         {},
         {Line(kWolf, false, 4), Line(kWolf, false, 5)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuestRecord& quest = Record(kQuest);
        // All four slots are written for every case, unused ones included, so no target of the
        // case before remains.
        for (int k = 0; k < 4; ++k) {
            // The required number tells which slot a row came from: items need 2 + k and monsters
            // 4 + k. An item in slot 1 therefore reads 0/3 and a monster in slot 3 reads 0/7.
            quest.itemObjectives[k] = {c.items[k], static_cast<uint16_t>(2 + k)};
            quest.monsterObjectives[k] = {c.monsters[k], static_cast<uint16_t>(4 + k)};
        }
        view->SetQuest(&quest);
        auto* items = dynamic_cast<UI::GUIListBox*>(Element(kItemList));
        auto* monsters = dynamic_cast<UI::GUIListBox*>(Element(kMonsterList));
        for (auto [list, lines, first] :
             {std::tuple{items, &c.itemLines, 350101}, std::tuple{monsters, &c.monsterLines, 350201}}) {
            EXPECT_EQ(list->visible, !lines->empty());
            for (int k = 0; k < 4; ++k) {
                // Used slots are packed to the top, so the item behind a gap appears in row 0 and
                // the rows after it are hidden.
                const bool shown = k < static_cast<int>(lines->size());
                EXPECT_EQ(list->GetItem(k)->visible, shown) << "row " << k;
                if (shown) {
                    EXPECT_EQ(Text(first + k), (*lines)[static_cast<size_t>(k)]);
                }
            }
        }
        // The lists stand directly below the objectives, one row per target; the caption 10 below.
        float y = Bottom(350023);
        // y runs down the stack at 20 pixels a row. One item and one monster put the caption at 20
        // + 20 + 10 = 50 below the objectives.
        for (auto [list, count] :
             {std::pair{items, c.itemLines.size()}, std::pair{monsters, c.monsterLines.size()}}) {
            // An empty list is hidden and takes no space, so the next one moves up into its place.
            if (count == 0) continue;
            EXPECT_EQ(list->GetRelativeRect().top, y);
            y += static_cast<float>(count) * 20.0f;
            EXPECT_EQ(list->GetRelativeRect().bottom, y);
        }
        EXPECT_EQ(Top(kRewardCaption), y + 10.0f);
        EXPECT_TRUE(Visible(QuestViewUI::kAccept) && Visible(QuestViewUI::kDecline));
        EXPECT_FALSE(Visible(QuestViewUI::kComplete) || Visible(QuestViewUI::kClose));
    }
}

TEST_F(QuestViewUITest, RewardsShowTheirCountsButCannotBeTickedWhileOffered) {
    QuestRecord& quest = Record(kQuest);
    Reward(quest, 0, kBlade);
    Reward(quest, 1, kPotion, 5);
    view->SetQuest(&quest);
    EXPECT_TRUE(Slot(0)->visible && Slot(1)->visible);
    EXPECT_FALSE(Slot(2)->visible || Slot(3)->visible);
    EXPECT_EQ(Slot(0)->GetText(), L"") << "one of a kind shows no count";
    EXPECT_EQ(Slot(1)->GetText(), L"5");
    // Offered rewards are only for viewing; the boxes become usable in a hand-in.
    EXPECT_FALSE(Slot(0)->IsEnable() || Slot(1)->IsEnable());
    EXPECT_TRUE(Visible(kAcceptReward));
    EXPECT_EQ(Top(kAcceptReward), Bottom(kRewardCaption) + 10.0f);
    EXPECT_EQ(Top(QuestViewUI::kFirstReward), Bottom(kAcceptReward));
    EXPECT_EQ(Top(kAppend), Bottom(QuestViewUI::kFirstReward) + 10.0f);

    // The same view is filled again with a quest without rewards, so what the first one showed
    // must disappear and the append text must close the gap.
    QuestRecord& plain = Record(1);
    view->SetQuest(&plain);
    EXPECT_FALSE(Visible(kAcceptReward));
    EXPECT_FALSE(Slot(0)->visible);
    EXPECT_EQ(Top(kAppend), Bottom(kRewardCaption) + 10.0f);
}

TEST_F(QuestViewUITest, OneTickedRewardAtATime) {
    QuestRecord& quest = Record(kQuest);
    for (int k = 0; k < 3; ++k) Reward(quest, k, kSword);
    Hold(quest, 3);
    view->SetCompleteQuest(&quest);
    EXPECT_TRUE(Slot(2)->IsEnable());
    // Only slots that hold a reward are enabled, even in a hand-in.
    EXPECT_FALSE(Slot(3)->IsEnable());
    Tick(2, true);
    // Ticking a second box must untick the first, leaving one choice.
    Tick(0, true);
    EXPECT_TRUE(Slot(0)->IsChecked());
    EXPECT_FALSE(Slot(2)->IsChecked());
    EXPECT_EQ(view->GetChosenReward(), 0);
    // Unticking leaves no choice, -1, and does not bring back the earlier tick on slot 2.
    Tick(0, false);
    EXPECT_EQ(view->GetChosenReward(), -1);
}

TEST_F(QuestViewUITest, HandingInSendsTheChosenRewardOrAsksForOne) {
    const struct {
        int rewards;
        int ticked;    // -1: none
        int32_t sent;  // the reward index sent; -2: nothing sent
    } cases[] = {{0, -1, -1}, {1, -1, 0}, {2, -1, -2}, {2, 1, 1}, {4, 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rewards << " rewards, ticked " << c.ticked);
        // Emptied so that each case holds the quest just once.
        player.quests.clear();
        QuestRecord& quest = Record(kQuest);
        for (int k = 0; k < c.rewards; ++k) Reward(quest, k, kSword);
        Hold(quest, 3);
        view->SetCompleteQuest(&quest);
        view->Show(true);
        EXPECT_EQ(Text(350021), TextTable::Instance()->GetQuestText(kQuest)->completionText);
        if (c.ticked >= 0) Tick(c.ticked, true);
        // Notices pile up over the cases, so only the growth since this point counts.
        const size_t notices = Notices().size();
        Click(QuestViewUI::kComplete);
        if (c.sent == -2) {
            EXPECT_TRUE(Sent().empty());
            ASSERT_EQ(Notices().size(), notices + 1);
            EXPECT_EQ(Notices().back(), Msg("ChooseQuestReward"));
            // The dialogue stays open so that the player can still choose.
            EXPECT_TRUE(view->IsShown());
        } else {
            EXPECT_EQ(Sent(),
                      std::vector<Bytes>{Request(MSG_NPC_COMPLETEQUEST, 16, {{8, kQuest}, {12, c.sent}})});
            EXPECT_FALSE(view->IsShown());
        }
    }
}

TEST_F(QuestViewUITest, AHandInOfAQuestNoLongerHeldSendsNothing) {
    QuestRecord& held = Record(1);
    Hold(held, 3);
    // A valid hand-in is loaded first, so there is an earlier quest id that could wrongly be left
    // behind.
    view->SetCompleteQuest(&held);
    QuestRecord& gone = Record(kQuest);
    view->SetCompleteQuest(&gone);
    // A quest that is not held resets the id to -1, which makes the complete button do nothing.
    EXPECT_EQ(view->GetQuestId(), -1);
    Click(QuestViewUI::kComplete);
    EXPECT_TRUE(Sent().empty()) << "the previous quest is not handed in in its place";
}

TEST_F(QuestViewUITest, AcceptingSendsTheRequestUnlessTheListIsFull) {
    QuestRecord& quest = Record(kQuest);
    // Nineteen held quests are one short of the limit, so this accept still goes through.
    for (int k = 0; k < 19; ++k) Hold(Record(200 + k));
    view->SetQuest(&quest);
    view->Show(true);
    Click(QuestViewUI::kAccept);
    Bytes accept = Request(MSG_NPC_ACCEPTQUEST, 232, {{12, kQuest}});
    for (size_t k = 0; k < 4; ++k) {
        // Four blocks of 40 bytes start at 72, 112, 152 and 192, and the last ends at the full
        // 232. In each, six 32-bit fields are filled with ones, while offset 4 and the bytes from
        // 28 on keep what Request put there.
        const size_t at = 72 + 40 * k;
        for (size_t i : {at, at + 8, at + 12, at + 16, at + 20, at + 24})
            std::memset(accept.data() + i, 0xFF, 4);
    }
    // Kept in a variable because each call of Sent() yields only what was sent since the call
    // before, as the count of 1 further down relies on.
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], accept);
    EXPECT_EQ(sent[1], Request(MSG_FindQuest, 8, {})) << "the log asks again what can be taken";
    EXPECT_FALSE(view->IsShown());

    // The twentieth quest fills the list, so the same click now brings a notice in place of the
    // accept request.
    Hold(Record(219));
    view->SetQuest(&quest);
    view->Show(true);
    Click(QuestViewUI::kAccept);
    EXPECT_EQ(Sent().size(), 1u) << "only the search";
    EXPECT_EQ(Notices().back(), Msg("QuestIsFull"));
    EXPECT_FALSE(view->IsShown()) << "the dialogue closes all the same";
}

}  // namespace
