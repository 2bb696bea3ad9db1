/*
 * Checks how timed states fill two rows of icons, replace each other, run out and show a tooltip,
 * and how one state is read from its ini section. The fixture puts its own status file behind
 * g_pStatusIni and opens a screen before the CPlayerStates singleton is initialised. Tests then
 * feed it messages through Set, move the clock by hand and call Update, which drops the states
 * that have ended. Results are read from the slots as well as from the GUI elements that show
 * them. The last test needs none of this and calls ReadStateInfo directly on malformed values.
 */
#include "windows/status/player_states.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "sbase/ini.h"
#include "state/engine_handles.h"
#include "support/temp_dir.h"
#include "ui/gui_text.h"
#include "windows/login_stage_screen.h"
#include "windows/status/state_info.h"
#include "windows/window_test_support.h"

namespace {

// Kind 5 holds four states of priorities 2, 1, 2 and 3; 7 is harmful; 20 to 27 are eight
// beneficial states of kinds of their own; 99 has no section. Icons sit on the icon sheet by id.
std::string StatusFixture() {
    std::string text = "[parameter]\nCount=0\n";
    // Style 1 is beneficial and 0 harmful. Icons are 36 wide and the column wraps at 360, so id 7
    // lies at 252, id 20 at 0 and id 21 at 36.
    auto state = [&text](int32_t id, int32_t style, int32_t kind, int32_t priority) {
        text += "[" + std::to_string(id) + "]\nName=State" + std::to_string(id) +
                "\nStyle=" + std::to_string(style) + "\nKind=" + std::to_string(kind) +
                "\npriority=" + std::to_string(priority) + "\nIconPos=" + std::to_string(id * 36 % 360) +
                ",400\nNote=Note of " + std::to_string(id) + "\n";
    };
    state(1, 1, 5, 2);
    state(2, 1, 5, 1);
    state(3, 1, 5, 2);
    state(4, 1, 5, 3);
    state(7, 0, 7, 1);
    for (int32_t id = 20; id < 28; ++id) state(id, 1, id, 1);
    return text;
}

// The buff icons from the content's layout on the login stage's screen, over the status file
// above and a clock set by hand.
class PlayerStatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetClockSource(&clock);
        clock.Set(1'000'000);
        screen.Open(dir.path(), LoginStageScreen::Scripts::On);
        // A failed ASSERT inside Open returns only from Open, so without this check the set-up
        // would go on with no screen.
        if (HasFatalFailure()) return;
        dir.Write("Status.ini", StatusFixture());
        file = new sbase::CIni("Status.ini", false);
        g_pStatusIni = file;
        states = CPlayerStates::GetInstance();
        ASSERT_TRUE(states->Init());
    }
    // Undoes the set-up backwards: the states go before the ini file and the screen they were
    // built on. The fixture owns the ini file, and the global pointer is cleared before the
    // delete.
    void TearDown() override {
        CPlayerStates::DestroyInstance();
        g_pStatusIni = nullptr;
        delete file;
        screen.Close();
        platform::SetClockSource(nullptr);
    }
    // Sends one message in which all states last equally long. An empty list is a message too, and
    // clears both rows.
    void Set(const std::vector<int32_t>& ids, uint16_t seconds = 30) {
        std::vector<uint16_t> times(ids.size(), seconds);
        states->SetStates(static_cast<int32_t>(ids.size()), ids.data(), times.data());
    }
    // The ids in slot order with empty slots left out, so a gap between two states would not show
    // here.
    std::vector<int32_t> Row(int32_t row) const {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < CPlayerStates::kSlots; ++i)
            if (!states->GetSlot(row, i).Empty()) ids.push_back(states->GetSlot(row, i).id);
        return ids;
    }
    UI::IGUIElement* Icon(int32_t row, int32_t slot) {
        return screen.gui->GetElementById(
            (row == 0 ? CPlayerStates::kFirstRowIcons : CPlayerStates::kSecondRowIcons) + slot, true);
    }
    // Hands the page a GUI event as if the caller had raised it. OnEvent returns false for each
    // notice sent here, even when it opens or closes the tooltip.
    void Notice(int32_t kind, UI::IGUIElement* caller) {
        UI::GUIEvent event = windowstest::GuiNotice(caller, kind);
        EXPECT_FALSE(states->OnEvent(&event));
    }
    bool TooltipShown() const { return states->GetNoteWindow()->visible; }

    platform::ManualClock clock;
    testsupport::ScopedTempDir dir;
    LoginStageScreen screen;
    sbase::CIni* file = nullptr;
    CPlayerStates* states = nullptr;
};

TEST_F(PlayerStatesTest, StatesTakeTheirRowAndSlotByIdKindAndPriority) {
    struct Case {
        const char* what;
        std::vector<std::vector<int32_t>> messages;
        std::vector<int32_t> first;
        std::vector<int32_t> second;
    };
    // A newcomer replaces a shown state of its kind when its priority is equal or higher;
    // otherwise it takes the next free slot. So 4 (priority 3) pushes out 1 (priority 2), but 1
    // arriving after 4 stands beside it. Replacing needs no free slot, so it also works in a full
    // row.
    const Case cases[] = {
        {"a lower priority of the kind stands beside", {{1}, {2}}, {1, 2}, {}},
        {"an equal priority replaces", {{1}, {3}}, {3}, {}},
        {"a higher priority replaces", {{1}, {4}}, {4}, {}},
        {"a weaker state leaves a stronger one standing", {{4, 1}}, {4, 1}, {}},
        {"a harmful state goes to the second row", {{7, 1}}, {1}, {7}},
        {"a message adds to the shown states", {{20}, {21}}, {20, 21}, {}},
        {"a ninth state is dropped",
         {{20, 21, 22, 23, 24, 25, 26, 27, 1}},
         {20, 21, 22, 23, 24, 25, 26, 27},
         {}},
        {"a ninth of a shown kind still replaces",
         {{20, 21, 22, 23, 24, 25, 26, 1}, {4}},
         {20, 21, 22, 23, 24, 25, 26, 4},
         {}},
        {"states without a section each stand alone", {{99, 98}}, {99, 98}, {}},
        {"no states clear both rows", {{1, 7}, {}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages add to what is shown, so the states of the previous case have to go first.
        Set({});
        for (const std::vector<int32_t>& message : c.messages) Set(message);
        EXPECT_EQ(Row(0), c.first);
        EXPECT_EQ(Row(1), c.second);
    }
}

TEST_F(PlayerStatesTest, AStateTakesItsLookFromTheStatusFile) {
    Set({7, 99});
    const CPlayerStates::State& harmful = states->GetSlot(1, 0);
    EXPECT_EQ(harmful.name, L"State7");
    EXPECT_EQ(harmful.note, L"Note of 7");
    EXPECT_EQ(harmful.kind, 7);
    EXPECT_FLOAT_EQ(harmful.iconPos[0], 252.0f);
    EXPECT_FLOAT_EQ(Icon(1, 0)->textureRect.left, 252.0f);
    EXPECT_FLOAT_EQ(Icon(1, 0)->textureRect.Width(), 36.0f) << "the whole cell, shown smaller";
    EXPECT_FLOAT_EQ(Icon(1, 0)->GetRelativeRect().Width(), 27.0f);

    // Without a section the style is -1, which does not count as harmful, so 99 lands in the first
    // row.
    const CPlayerStates::State& unknown = states->GetSlot(0, 0);
    EXPECT_EQ(unknown.id, 99);
    EXPECT_TRUE(unknown.name.empty());
    EXPECT_EQ(unknown.style, -1);
    EXPECT_EQ(unknown.kind, -1);
    EXPECT_EQ(unknown.priority, -1);
}

TEST_F(PlayerStatesTest, TheSameStateAgainRestartsItsTimeInPlace) {
    Set({20, 21});
    clock.Advance(20'000);
    // At 20 seconds, state 20 starts its 30 seconds anew and now lasts until 50, while 21 still
    // ends at 30. The check at 35 seconds falls between the two.
    Set({20});
    EXPECT_EQ(Row(0), (std::vector<int32_t>{20, 21}));
    clock.Advance(15'000);
    states->Update();
    EXPECT_EQ(Row(0), (std::vector<int32_t>{20})) << "21 ran out, 20 started again";
}

TEST_F(PlayerStatesTest, AnEndedStateLeavesItsPlaceToTheOnesAfterIt) {
    Set({20}, 1);
    Set({21, 22});
    states->Update();
    // The sheet position of state 21, here in slot 1. State 20 has a different one, so finding
    // this value in slot 0 later shows that the icon moved along with its state.
    const float secondCell = Icon(0, 1)->textureRect.left;
    EXPECT_TRUE(Icon(0, 2)->visible);
    clock.Advance(1000);
    states->Update();
    EXPECT_EQ(Row(0), (std::vector<int32_t>{21, 22}));
    EXPECT_FLOAT_EQ(Icon(0, 0)->textureRect.left, secondCell);
    EXPECT_TRUE(Icon(0, 0)->visible);
    EXPECT_TRUE(Icon(0, 1)->visible);
    EXPECT_FALSE(Icon(0, 2)->visible);
    EXPECT_TRUE(states->IsChanged());
}

// A state set 500 ms before the 32-bit tick count wraps lasts its full second.
TEST_F(PlayerStatesTest, StatesEndAfterTheirTimeAcrossTheWrap) {
    // The end, 1000 ms later, wraps round to tick 499. Comparing the current tick with that as
    // plain numbers would end the state at once.
    clock.Set(0xFFFFFFFFull - 500);
    Set({20}, 1);
    states->Update();
    EXPECT_EQ(Row(0), (std::vector<int32_t>{20}));
    // At 999 ms the state still stands; at exactly 1000 ms it is gone.
    clock.Advance(999);
    states->Update();
    EXPECT_EQ(Row(0), (std::vector<int32_t>{20}));
    clock.Advance(1);
    states->Update();
    EXPECT_TRUE(Row(0).empty());
    EXPECT_FALSE(Icon(0, 0)->visible);
}

TEST_F(PlayerStatesTest, TheTooltipCountsWholeSecondsAndGoesBeforeTheLast) {
    Set({7}, 2);
    states->Update();
    clock.Advance(500);
    Notice(UI::Hovered, Icon(1, 0));
    ASSERT_TRUE(TooltipShown());
    EXPECT_EQ(states->GetNoteName()->GetText(), L"State7");
    EXPECT_FLOAT_EQ(states->GetNoteName()->fontColor.fr, 1.0f) << "a harmful name is red";
    EXPECT_FLOAT_EQ(states->GetNoteName()->fontColor.fg, 0.0f);
    EXPECT_EQ(states->GetNoteText()->GetText(), L"Note of 7");
    EXPECT_EQ(states->GetNoteTime()->GetText(), L"剩余时间：1秒") << "1500 ms left";
    // Beneath the icon, right edge one pixel left of it.
    const UI::GUIRect icon = Icon(1, 0)->GetAbsoluteRect();
    const UI::GUIRect note = states->GetNoteWindow()->GetAbsoluteRect();
    EXPECT_FLOAT_EQ(note.right, icon.left - 1);
    EXPECT_FLOAT_EQ(note.top, icon.bottom + 1);

    // 500 + 501 ms have passed of 2000. With less than a whole second left the tooltip closes, and
    // hovering again does not bring it back, although the state has not ended yet.
    clock.Advance(501);
    states->Update();
    EXPECT_FALSE(TooltipShown()) << "999 ms left";
    Notice(UI::Hovered, Icon(1, 0));
    EXPECT_FALSE(TooltipShown());

    Set({20}, 9001);
    Notice(UI::Hovered, Icon(0, 0));
    EXPECT_FALSE(TooltipShown()) << "more than 9000 s left";
    // Exactly 9000 seconds is still within the limit. State 21 is of another kind than 20, so it
    // takes slot 1 beside it.
    Set({21}, 9000);
    Notice(UI::Hovered, Icon(0, 1));
    EXPECT_TRUE(TooltipShown());
    EXPECT_FLOAT_EQ(states->GetNoteName()->fontColor.fg, 1.0f) << "a beneficial name is green";
    EXPECT_EQ(states->GetNoteTime()->GetText(), L"剩余时间：9000秒");
    Notice(UI::Left, Icon(0, 1));
    EXPECT_FALSE(TooltipShown());
    Notice(UI::Hovered, Icon(0, 5));
    EXPECT_FALSE(TooltipShown()) << "an empty slot";
}

// A frame over a full set of states reads nothing from the status file.
TEST_F(PlayerStatesTest, FramesReadNoStatusFile) {
    // Eight states fill the first row and the harmful 7 goes to the second, so both rows are in
    // use.
    Set({20, 21, 22, 23, 24, 25, 26, 27, 7});
    // Taken after Set, so that reads made while the states are being set do not count. The ten
    // frames cover 160 ms, and no state ends in that time.
    const uint64_t reads = StateInfoReads();
    for (int frame = 0; frame < 10; ++frame) {
        clock.Advance(16);
        states->Update();
    }
    EXPECT_EQ(StateInfoReads(), reads);
}

TEST(StateInfo, NumbersThatDoNotParseKeepTheirResetValues) {
    testsupport::ScopedTempDir dir;
    // A number is read as far as it parses: "3z" gives 3. With nothing usable at the start the
    // reset value stays, -1 for style and priority and 0 for the icon numbers, and "inf" counts as
    // unusable. The two halves of a pair are judged separately, so 12 survives beside "abc".
    dir.Write("s.ini", "[5]\nName=NULL\nStyle=x\nKind=3z\npriority=\nIconPos=12,abc\nIconSize=inf,8\n");
    sbase::CIni file("s.ini", false);
    const StateInfo info = ReadStateInfo(&file, 5);
    EXPECT_EQ(info.name, "NULL") << "a name spelt NULL is a name";
    EXPECT_EQ(info.style, -1);
    EXPECT_EQ(info.kind, 3);
    EXPECT_EQ(info.priority, -1);
    EXPECT_FLOAT_EQ(info.iconPos[0], 12.0f);
    EXPECT_FLOAT_EQ(info.iconPos[1], 0.0f);
    EXPECT_FLOAT_EQ(info.iconSize[0], 0.0f);
    EXPECT_FLOAT_EQ(info.iconSize[1], 8.0f);
    EXPECT_TRUE(info.note.empty());
    // A null file is allowed and gives the reset values.
    EXPECT_EQ(ReadStateInfo(nullptr, 5).style, -1);
}

}  // namespace
