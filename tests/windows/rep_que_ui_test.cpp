/*
 * Drives the dungeon queue's windows and the revive panel through real layouts and scripts, then
 * checks what they show and which requests reach the recording connection. The fixture owns the
 * clock, the player and the connection, and lends them to the program through globals, so both
 * windows read the same state the tests write. A test puts the queue in a state, either directly
 * or by raising the event a message would raise, then clicks or moves the clock and reads
 * visibility, texts and sent bytes. Time passes only when a test advances the clock, which makes
 * each countdown exact to the millisecond.
 */
#include "windows/status/rep_que_ui.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/text_table.h"
#include "platform/win/clock.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_button.h"
#include "ui/gui_element.h"
#include "ui/gui_window.h"
#include "ui/lua_system.h"
#include "ui/script_api.h"
#include "ui/script_game.h"
#include "windows/login_stage_screen.h"
#include "windows/status/revive_ui.h"
#include "world/player.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Little-endian and signed: four 0xFF bytes read as -1. The top byte is widened to unsigned before
// its shift, since shifting it as an int could reach the sign bit. The caller must make sure that
// at + 3 lies inside the packet.
int32_t Read32(const Bytes& bytes, size_t at) {
    return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                static_cast<uint32_t>(bytes[at + 3]) << 24);
}
// Little-endian without sign extension, so a type is compared as 0 to 65535; the bytes 0x27 0x27
// give 39 * 256 + 39 = 10023, which is kRevive.
int32_t Read16(const Bytes& bytes, size_t at) { return bytes[at] | bytes[at + 1] << 8; }

// Request types as they stand in bytes 2 and 3 of a sent packet.
constexpr int32_t kQuit = 10190;
constexpr int32_t kApply = 10179;
constexpr int32_t kConfirm = 10183;
constexpr int32_t kRevive = 10023;

// Both windows from the content's layouts on the login stage's screen with its scripts, against
// a main player in a dungeon queue, a recording connection and a clock set by hand.
class QueueAndReviveTest : public ::testing::Test {
protected:
    // The clock goes in before the screen opens, and the player and connection before the windows
    // are made, so nothing built here starts against a null global or the real time. The ids set
    // on the player come back in the packets: 5 at offset 4 of the queue's requests, 77 at offset
    // 4 of the revive request.
    void SetUp() override {
        clock.Set(1'000'000);
        platform::SetClockSource(&clock);
        screen.Open(dir.path(), LoginStageScreen::Scripts::On);
        // A fatal assertion inside Open only leaves Open, so SetUp has to stop here itself before
        // it uses the Lua state.
        if (HasFatalFailure()) return;
        lua_State* L = LuaSystem::Instance()->GetState();
        RegisterReviveScriptAPI(L);
        UI::RegisterGameScriptAPI(L);
        UI::GetScriptGame().queue = QueueScriptPiece();
        player.serverId = 77;
        player.dungeonTeam.queueId = 5;
        player.dungeonTeam.room = 9;
        MainPlayer = &player;
        g_pNetClient = &net;
        queue = CRepQueUI::GetInstance();
        ASSERT_TRUE(queue->Init());
        revive = ReviveUI::GetInstance();
        ASSERT_TRUE(revive->Load());
    }
    // Runs even when SetUp stopped early. The windows go while the screen they live on is still
    // open, and the globals are cleared before the fixture's members they point to are destroyed.
    // The clock is unhooked last, so closing still runs on the test's time.
    void TearDown() override {
        CRepQueUI::DestroyInstance();
        ReviveUI::DestroyInstance();
        UI::GetScriptGame() = UI::ScriptGame{};
        g_pNetClient = nullptr;
        MainPlayer = nullptr;
        screen.Close();
        platform::SetClockSource(nullptr);
    }

    // Finds a part by its window's name and its own. A missing window or part records a failure
    // naming both and gives null, and the test runs on.
    static UI::IGUIElement* Part(const char* window, const char* name) {
        UI::IGUIElement* top = g_pGUIManager->GetElementByName(window, false);
        UI::IGUIElement* part = top ? top->GetChildByName(name, true) : nullptr;
        EXPECT_NE(part, nullptr) << window << " " << name;
        return part;
    }
    // Reads the window's own flag; the window must already be loaded.
    static bool Shown(const char* window) { return g_pGUIManager->GetElementByName(window, false)->visible; }
    // A click on the part as the button reports it; what the queue answered.
    bool Click(const char* window, const char* name) {
        // The event is handed straight to the queue instead of going through the GUI manager, so
        // hidden buttons can be clicked too. That is how the tests show that a button of another
        // state does nothing.
        UI::IGUIElement* part = Part(window, name);
        if (!part) return false;
        // Since the click skips the GUI's routing, this checks that the part would really report
        // to the queue. The icon's window is exempt from that check.
        if (std::string(window) != "RepIconWnd") {
            EXPECT_EQ(part->eventReceiver, queue) << name;
        }
        UI::GUIEvent event;
        event.type = UI::GUIEventGUI;
        event.guiKind = UI::Clicked;
        event.caller = part;
        return queue->OnEvent(&event);
    }
    // Sets the state and refreshes the windows with no event raised and no countdown started; use
    // Count where time matters.
    void Enter(int32_t state) {
        player.dungeonTeam.queue.state = state;
        queue->SetState();
    }
    // An offer, an invitation or a reset counting down from now, told as its message tells it
    // while nothing shows.
    void Count(int32_t state, int32_t seconds) {
        // Closes what an earlier pass left open, so the window seen afterwards was opened by the
        // event.
        Enter(DungeonQueue::kNone);
        DungeonQueue& model = player.dungeonTeam.queue;
        model.state = state;
        // The countdown starts before the event is raised, so the listener already finds it
        // running. A state other than the three below raises nothing.
        model.StartCountdown(seconds);
        if (state == DungeonQueue::kEntryOffered)
            WorldEvents().Raise(DungeonQueueChanged{EntryOffered{model}});
        if (state == DungeonQueue::kInvited) WorldEvents().Raise(DungeonQueueChanged{DungeonInvited{model}});
        if (state == DungeonQueue::kReset) WorldEvents().Raise(DungeonQueueChanged{ResetCounting{model}});
    }
    int32_t State() const { return player.dungeonTeam.queue.state; }
    // One jump of the clock followed by one update of each window, however long the jump. A test
    // that needs many frames has to call this in steps.
    void Advance(uint64_t ms) {
        clock.Advance(ms);
        queue->Update();
        revive->Update();
    }
    // Copies the packets of one type in the order they were sent; those too short to hold a type
    // are passed over.
    std::vector<Bytes> SentOf(int32_t type) const {
        std::vector<Bytes> found;
        for (const Bytes& bytes : net.sent)
            if (bytes.size() >= 4 && Read16(bytes, 2) == type) found.push_back(bytes);
        return found;
    }

    // Members die in reverse order: the screen before the directory it was opened on, and the
    // clock after everything that may read it.
    platform::ManualClock clock;
    testsupport::ScopedTempDir dir;
    LoginStageScreen screen;
    FakeNetClient net;
    CPlayer player;
    // Borrowed from the singletons; TearDown destroys the instances, so these must not be deleted.
    CRepQueUI* queue = nullptr;
    ReviveUI* revive = nullptr;
};

// Each row enters a state, clicks one button and checks the request, the state after it and the
// icon. In the second row EnterBtn in state 2 sends type 10179 with queue id 5 at offset 4 and
// answer 1 at offset 12; the state stays 2 and the icon shows. LeaveBtn2 in the same state sends
// answer 0 and ends in state 0 without an icon.
TEST_F(QueueAndReviveTest, EachStatesButtonsAnswerAsTheStateSays) {
    const struct {
        int32_t state;
        const char* window;
        const char* button;
        int32_t sent;    // the request's type, 0 none
        int32_t answer;  // the apply request's answer
        int32_t stateAfter;
        bool icon;
    } cases[] = {
        {1, "BattleWaitWin", "LeaveBtn1", kQuit, 0, 0, false},
        {2, "BattleEnterWin", "EnterBtn", kApply, 1, 2, true},
        {2, "BattleEnterWin", "LeaveBtn2", kApply, 0, 0, false},
        {4, "BattleInvWin", "EnterBtn", kApply, 1, 4, true},
        {4, "BattleInvWin", "LeaveBtn2", kApply, 0, 0, false},
        {5, "BattleResetWin", "ResetBtn1", kConfirm, 0, 0, false},
        // Another state's button, and the scores' window, which has none.
        {2, "BattleInvWin", "EnterBtn", 0, 0, 2, false},
        {1, "BattleResetWin", "ResetBtn1", 0, 0, 1, false},
        {3, "BattleEnterWin", "EnterBtn", 0, 0, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.button + " in state " + std::to_string(c.state));
        // Passing through 0 clears the window or icon of the previous row; without it a row that
        // stays in state 2 would leave its icon to the next.
        Enter(0);
        Enter(c.state);
        // Cleared after the state is entered, so the packet counted below can only come from the
        // click.
        net.sent.clear();
        EXPECT_FALSE(Click(c.window, c.button)) << "clicks climb on";
        EXPECT_EQ(State(), c.stateAfter);
        EXPECT_EQ(Shown("RepIconWnd"), c.icon);
        ASSERT_EQ(net.sent.size(), c.sent == 0 ? 0u : 1u);
        // Rows without a request have no packet to read, and net.sent[0] would be out of range.
        if (c.sent == 0) continue;
        const Bytes& bytes = net.sent[0];
        EXPECT_EQ(Read16(bytes, 2), c.sent);
        EXPECT_EQ(Read32(bytes, 4), 5);
        if (c.sent == kApply) {
            EXPECT_EQ(Read32(bytes, 12), c.answer);
        }
        // Only leaving for state 0 is checked for a closed window here; the rows that keep their
        // state and collapse are covered by the icon column.
        if (c.stateAfter == 0) {
            EXPECT_FALSE(Shown(c.window));
        }
    }
}

TEST_F(QueueAndReviveTest, EnteringCollapsesToTheIconAndTheIconOpensTheWindowAgain) {
    Enter(2);
    EXPECT_TRUE(Shown("BattleEnterWin"));
    Click("BattleEnterWin", "EnterBtn");
    EXPECT_FALSE(Shown("BattleEnterWin"));
    EXPECT_TRUE(Shown("RepIconWnd"));
    // While collapsed the window's own buttons are not there to press; the icon is.
    net.sent.clear();
    Click("BattleEnterWin", "LeaveBtn2");
    EXPECT_TRUE(net.sent.empty());
    // Refreshing the same state must not reopen the window; it stays folded, with the icon of the
    // offer and not the one for waiting.
    queue->SetState();
    EXPECT_TRUE(Part("RepIconWnd", "RepEnterIcon")->visible);
    EXPECT_FALSE(Part("RepIconWnd", "RepWaitIcon")->visible);
    Click("RepIconWnd", "RepEnterIcon");
    EXPECT_TRUE(Shown("BattleEnterWin"));
    EXPECT_FALSE(Shown("RepIconWnd"));
    // CurrentIcon gives the element now standing for the queue, which is the full window once it
    // is open again.
    EXPECT_EQ(queue->CurrentIcon(), g_pGUIManager->GetElementByName("BattleEnterWin", false));
}

// Only whole seconds count. With 30 to go, 999 ms change nothing and 1000 ms give 29; at 28,500 ms
// 28 seconds have passed and 2 are left; at 30,000 ms the state falls to 0 and both window and
// icon go. Nothing is sent, unlike a click on LeaveBtn2, which sends answer 0.
TEST_F(QueueAndReviveTest, AnOfferLeftAloneCountsDownThenClosesWithoutARequest) {
    for (int32_t state : {2, 4}) {
        SCOPED_TRACE(state);
        const char* window = state == 2 ? "BattleEnterWin" : "BattleInvWin";
        Count(state, 30);
        net.sent.clear();
        Advance(999);
        EXPECT_EQ(Part(window, "EnterText5")->GetText(), L"") << "not before a second passed";
        Advance(1);
        EXPECT_EQ(Part(window, "EnterText5")->GetText(), L"29");
        Advance(27'500);
        EXPECT_EQ(Part(window, "EnterText5")->GetText(), L"2");
        EXPECT_EQ(State(), state);
        Advance(1'500);
        EXPECT_EQ(State(), 0);
        EXPECT_FALSE(Shown(window));
        EXPECT_FALSE(Shown("RepIconWnd"));
        EXPECT_TRUE(net.sent.empty());
    }
}

// Ten seconds less three show 7. At zero the text turns into the waiting message while state and
// window stay, where an offer would have closed.
TEST_F(QueueAndReviveTest, TheResetCountsDownThenAsksToWait) {
    Count(5, 10);
    Advance(3'000);
    EXPECT_EQ(Part("BattleResetWin", "ResetText4")->GetText(), L"7");
    Advance(7'000);
    EXPECT_EQ(Part("BattleResetWin", "ResetText4")->GetText(),
              TextTable::Instance()->GetMessage("PleaseWait"));
    EXPECT_EQ(State(), 5);
    EXPECT_TRUE(Shown("BattleResetWin"));
}

TEST_F(QueueAndReviveTest, ScoresFillTheWindowOfTheirKind) {
    // Region and scores are given before state 3 is entered, so the window has to keep them until
    // it opens.
    queue->SetRegionName(1);
    // The first number is a time in seconds, split into minutes and seconds: 125 gives 2 and 5.
    // The third picks the window, 1 for BattleScoreWinSig and 2 for BattleScoreWin.
    queue->ShowScore({125, 11, 1, 22, 0, 0});
    Enter(3);
    EXPECT_TRUE(Shown("BattleScoreWinSig"));
    const std::pair<const char*, std::wstring> single[] = {
        {"ScoreTextSig1", TextTable::Instance()->GetQuestRegion(1)},
        {"ScoreTextSig3", L"2"},
        {"ScoreTextSig3_2", L"5"},
        {"ScoreTextSig5", L"11"},
        {"ScoreTextSig7", L"22"},
    };
    for (const auto& [name, text] : single)
        EXPECT_EQ(Part("BattleScoreWinSig", name)->GetText(), text) << name;

    // Still in state 3, so the new kind swaps the window at once without SetState. 59 seconds show
    // as 0 and 59, and the texts don't follow the order of the fields: the last one, 4, lands in
    // ScoreText7 and the 3 before it in ScoreText11.
    queue->ShowScore({59, 1, 2, 2, 3, 4});
    EXPECT_EQ(queue->CurrentIcon(), g_pGUIManager->GetElementByName("BattleScoreWin", false));
    const std::pair<const char*, const wchar_t*> full[] = {
        {"ScoreText3", L"0"}, {"ScoreText3_2", L"59"}, {"ScoreText5", L"1"},
        {"ScoreText7", L"4"}, {"ScoreText9", L"2"},    {"ScoreText11", L"3"},
    };
    for (const auto& [name, text] : full) EXPECT_EQ(Part("BattleScoreWin", name)->GetText(), text) << name;
}

// The scores have no button: their close button, and Esc, fold them back into the icon, which
// opens them again.
TEST_F(QueueAndReviveTest, TheScoresCloseBackIntoTheIcon) {
    for (const char* window : {"BattleScoreWinSig", "BattleScoreWin"}) {
        SCOPED_TRACE(window);
        // The name is compared as a std::string because comparing two char pointers would compare
        // addresses, not text.
        queue->ShowScore({3600, 0, window == std::string("BattleScoreWin") ? 2 : 1, 0, 0, 0});
        Enter(3);
        ASSERT_TRUE(Shown(window));
        auto* frame = dynamic_cast<UI::IGUIWindow*>(g_pGUIManager->GetElementByName(window, false));
        ASSERT_NE(frame, nullptr);
        UI::GUIButton* close = frame->GetCloseButton();
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(close->visible);
        // The button sends its own notice here, so the path from the close button to the queue is
        // tested as well, which Click would skip.
        close->NotifyFresh(UI::Clicked);
        EXPECT_FALSE(Shown(window));
        EXPECT_TRUE(Shown("RepIconWnd"));
        queue->SetState();
        EXPECT_FALSE(Shown(window)) << "a new score keeps the icon";

        Click("RepIconWnd", "RepEnterIcon");
        ASSERT_TRUE(Shown(window));
        UI::GUIEvent escape;
        escape.type = UI::GUIEventKey;
        escape.keyCode = 27;
        // Posted to the GUI manager, so the key must find the open window by itself; true means
        // that something took it.
        EXPECT_TRUE(g_pGUIManager->PostEvent(&escape));
        EXPECT_FALSE(Shown(window));
        EXPECT_TRUE(Shown("RepIconWnd"));
        // Leaves state 3, so the second window starts from nothing and not from the first one's
        // icon.
        Enter(DungeonQueue::kNone);
    }
}

TEST_F(QueueAndReviveTest, TheScriptsIconCallCollapsesTheQueuesWindow) {
    Enter(1);
    EXPECT_TRUE(Shown("BattleWaitWin"));
    // DoString gives 0 when the script ran without an error, so a missing function would fail here
    // and not at the checks below.
    EXPECT_EQ(LuaSystem::Instance()->DoString("GameAPI.SetIconVisible()"), 0);
    EXPECT_FALSE(Shown("BattleWaitWin"));
    EXPECT_TRUE(Shown("RepIconWnd"));
}

// The choice outlives each showing: it is 2 before a script sets one, a text leaves it unchanged,
// 1 replaces it, and 3.7 is cut to 3. The rows therefore depend on their order.
TEST_F(QueueAndReviveTest, ReviveAsksOnceTenSecondsAfterTheStartWithTheLastChoice) {
    const struct {
        const char* script;
        int32_t choice;
    } cases[] = {
        // In order: each choice stays until the next.
        {"", 2},
        {"Revive.SetReviveType('here')", 2},
        {"Revive.SetReviveType(1)", 1},
        {"Revive.SetReviveType(3.7)", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        net.sent.clear();
        ASSERT_EQ(LuaSystem::Instance()->DoString(c.script), 0);
        revive->Show(true);
        EXPECT_TRUE(revive->IsShown());
        EXPECT_TRUE(revive->IsRunning()) << "opening the panel starts its countdown";
        // 24 steps of 500 ms make 12 seconds, two more than the countdown. The updates after its
        // end would send a second request if it could fire twice.
        for (int step = 0; step < 24; ++step) Advance(500);
        EXPECT_FALSE(revive->IsRunning());
        EXPECT_FALSE(revive->IsShown());
        const std::vector<Bytes> sent = SentOf(kRevive);
        ASSERT_EQ(sent.size(), 1u);
        // The whole packet, little-endian: length 12, type 0x2727 = 10023, the player's serverId
        // 77 and the choice, the last two in four bytes each.
        EXPECT_EQ(sent[0],
                  (Bytes{12, 0, 0x27, 0x27, 77, 0, 0, 0, static_cast<unsigned char>(c.choice), 0, 0, 0}));
    }
}

// Whole seconds are taken from ten: 3.5 s leave 7, and 8.9 s leave 2. The script ends the
// countdown there, so the next five seconds pass the ten-second mark without a request.
TEST_F(QueueAndReviveTest, TheCountdownShowsTheSecondsLeftAndStopsWhenTheScriptEndsIt) {
    revive->Show(true);
    Advance(3'500);
    EXPECT_EQ(Part("ReviveBGWin", "ReviveTimeText")->GetText(), L"7");
    Advance(5'400);
    EXPECT_EQ(Part("ReviveBGWin", "ReviveTimeText")->GetText(), L"2");
    ASSERT_EQ(LuaSystem::Instance()->DoString("Revive.TimeEnd()"), 0);
    Advance(5'000);
    EXPECT_TRUE(SentOf(kRevive).empty());
    EXPECT_TRUE(revive->IsShown()) << "the panel stays for the player's own choice";
    // Showing it again while shown starts nothing anew.
    revive->Show(true);
    EXPECT_FALSE(revive->IsRunning());
}

}  // namespace
