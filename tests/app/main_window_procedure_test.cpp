/*
 * Feeds raw window messages to the window procedure and checks what comes out: events in the GUI,
 * key presses in the current module, quit messages in the queue and the cursor in use. Send passes
 * a message in, the procedure posts an event through g_pGUIManager, and what no element takes ends
 * in the fixture's Recorder, read back with Last. The procedure keeps its event record, key state,
 * mouse scale and module id in globals. The fixture therefore resets the input state around each
 * test, and a test that changes another global puts it back itself.
 */
#include "app/main_window_procedure.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/module_switch.h"
#include "platform/win/keyboard_state.h"
#include "platform/win/message_loop.h"
#include "platform/win/virtual_keys.h"
#include "recording_module.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "ui/gui_button.h"
#include "ui/gui_manager.h"
#include "ui/gui_message_box.h"
#include "ui/gui_window.h"
#include "windows/services/message_box_ui.h"
#include "windows/status/system_setup_ui.h"

namespace {

using namespace platform;
using UI::GUIRect;

class Recorder : public UI::IEventReceiver {
public:
    // Stores a copy, so later changes to the sender's event cannot alter what a test reads back.
    // Returning true reports the event as taken.
    bool OnEvent(UI::GUIEvent* event) override {
        events.push_back(*event);
        return true;
    }
    // Drops mouse and key events as well as GUI kinds up to UI::Left, so a click can be compared
    // with a list holding only the kind it should raise.
    std::vector<int32_t> GuiKinds() const {
        std::vector<int32_t> kinds;
        for (const auto& e : events)
            if (e.type == UI::GUIEventGUI && e.guiKind > UI::Left) kinds.push_back(e.guiKind);
        return kinds;
    }
    std::vector<UI::GUIEvent> events;
};

// The window procedure posting into a GUI on a 1024 x 768 screen whose module records what
// no element takes. The window is 512 x 384, so mouse positions are doubled.
class MainWindowProcedureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMainWindowInput();
        ResetKeyboardState();
        g_fMouseScaleX = 2.0f;
        g_fMouseScaleY = 2.0f;
        gui = UI::GUIManager::Instance();
        // GUIRect runs top, bottom, left, right: the height 768 comes before the width 1024, and
        // the rectangles below follow the same order.
        gui->SetRect(GUIRect{0, 768, 0, 1024});
        gui->SetEventReceiver(&module);
        g_pGUIManager = gui;
    }
    void TearDown() override {
        // Cleared before the release, so the global does not point at a manager that has been
        // given up.
        g_pGUIManager = nullptr;
        gui->Release();
        g_fMouseScaleX = g_fMouseScaleY = 1.0f;
        ResetMainWindowInput();
        ResetKeyboardState();
    }
    void Send(UINT message, WPARAM w = 0, LPARAM l = 0) { MainWndProc(nullptr, message, w, l); }
    // Needs at least one recorded event, since back() on an empty vector is undefined. An event
    // taken by a window or button does not show up here.
    const UI::GUIEvent& Last() const { return module.events.back(); }

    UI::GUIManager* gui = nullptr;
    Recorder module;
};

TEST_F(MainWindowProcedureTest, MouseMessagesArriveScaledWithTheirKind) {
    struct Case {
        UINT message;
        int32_t kind;
    };
    for (Case c : {Case{WM_MOUSEMOVE, UI::MouseMove}, Case{WM_LBUTTONDOWN, UI::MouseLeftDown},
                   Case{WM_LBUTTONUP, UI::MouseLeftUp}, Case{WM_RBUTTONDOWN, UI::MouseRightDown},
                   Case{WM_RBUTTONUP, UI::MouseRightUp}, Case{WM_MBUTTONDOWN, UI::MouseMiddleDown},
                   Case{WM_MBUTTONUP, UI::MouseMiddleUp}}) {
        Send(c.message, 0, MAKELPARAM(100, 50));
        EXPECT_EQ(Last().type, UI::GUIEventMouse);
        EXPECT_EQ(Last().mouseKind, c.kind);
        EXPECT_EQ(Last().mouseX, 200);
        EXPECT_EQ(Last().mouseY, 100);
    }
    // Left of and above the client area while captured: negative, not a large positive number.
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(-3, -4));
    // Both halves of the LPARAM must be read as signed 16-bit values: -3 * 2 = -6, whereas an
    // unsigned reading would give 65533 * 2 = 131066.
    EXPECT_EQ(Last().mouseX, -6);
    EXPECT_EQ(Last().mouseY, -8);
}

TEST_F(MainWindowProcedureTest, TheWheelCountsWholeNotches) {
    // The wheel delta sits in the high word of WPARAM, 120 to a notch, and the division drops the
    // remainder: 120 gives 1, -240 gives -2 and 60 gives 0. The position is scaled as for other
    // mouse messages, 10 to 20.
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(10, 10));
    EXPECT_EQ(Last().mouseKind, UI::MouseWheel);
    EXPECT_EQ(Last().wheel, 1);
    EXPECT_EQ(Last().mouseX, 20);
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, -240), MAKELPARAM(10, 10));
    EXPECT_EQ(Last().wheel, -2);
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 60), MAKELPARAM(10, 10));
    EXPECT_EQ(Last().wheel, 0);
}

TEST_F(MainWindowProcedureTest, KeysCarryShiftCtrlAndAltOnlyForTheirPost) {
    // Puts 7 * 2 = 14 into the event record, which the key messages below must leave alone.
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(7, 8));
    // Shift, Ctrl and Alt are read from the key state table and not from the message, so the test
    // sets them there before each send.
    SetKeyDown(VK_SHIFT, true);
    Send(WM_KEYDOWN, 'A');
    EXPECT_EQ(Last().type, UI::GUIEventKey);
    EXPECT_EQ(Last().keyCode, 'A');
    EXPECT_EQ(Last().keyDown, 1);
    EXPECT_EQ(Last().shift, 1);
    EXPECT_EQ(Last().ctrl, 0);
    EXPECT_TRUE(g_bShiftDown);
    SetKeyDown(VK_SHIFT, false);
    SetKeyDown(VK_CONTROL, true);
    Send(WM_KEYUP, 'A');
    EXPECT_EQ(Last().keyDown, 0);
    EXPECT_EQ(Last().charCode, 0);
    EXPECT_EQ(Last().shift, 0);
    EXPECT_EQ(Last().ctrl, 1);
    EXPECT_EQ(Last().mouseX, 14);  // the record keeps the last mouse position
    SetKeyDown(VK_CONTROL, false);

    SetKeyDown(VK_MENU, true);
    Send(WM_SYSKEYDOWN, 'H');
    EXPECT_EQ(Last().alt, 1);
    // Alt is set in the posted event only. If it stayed in the shared record, later events would
    // still carry it after the key was let go.
    EXPECT_EQ(MainWindowEvent().alt, 0);
    Send(WM_SYSKEYUP, 'H');
    EXPECT_EQ(Last().alt, 1);
    EXPECT_EQ(Last().keyDown, 0);
    Send(WM_KILLFOCUS);
    EXPECT_EQ(MainWindowEvent().keyDown, 0);
}

TEST_F(MainWindowProcedureTest, CharactersBelow128AndInputMethodCharacters) {
    Send(WM_CHAR, 'x');
    EXPECT_EQ(Last().isChar, 1);
    EXPECT_EQ(Last().charCode, 'x');
    EXPECT_EQ(Last().keyCode, 'x');
    // Neither of the next two characters adds an event: 200 is not below 128, and 'y' comes with
    // lParam 1 where the accepted 'x' had 0.
    size_t count = module.events.size();
    Send(WM_CHAR, 200);
    Send(WM_CHAR, 'y', 1);
    EXPECT_EQ(module.events.size(), count);
    Send(WM_IME_CHAR, 0x4E2D);
    EXPECT_EQ(Last().charCode, 0x4E2D);
    EXPECT_EQ(Last().keyCode, 'x');  // unchanged
}

TEST_F(MainWindowProcedureTest, KeyPressesReachAReadyModuleWhateverTheGUIDid) {
    RecordingModule current;
    g_pCurModule = &current;
    Send(WM_KEYDOWN, 'A');
    Send(WM_KEYUP, 'A');
    // The 'A' sent before this is lost because the module was not ready. Of the four messages
    // after it only the WM_KEYDOWN is delivered, so the list holds Escape once.
    current.ready = true;
    Send(WM_KEYDOWN, VK_ESCAPE);
    Send(WM_KEYUP, VK_ESCAPE);
    Send(WM_SYSKEYDOWN, 'H');
    Send(WM_CHAR, 'x');
    g_pCurModule = nullptr;
    EXPECT_EQ(current.keys, std::vector<int32_t>{VK_ESCAPE});
}

TEST_F(MainWindowProcedureTest, ClosingQuitsOutsideTheGameAndAsksToLeaveInIt) {
    // Leaves the messages waiting in the loop's queue.
    auto takeQuit = [] {
        // Reads the queue to its end instead of stopping at the first WM_QUIT, so the next call
        // starts with nothing left over.
        WindowMessage message{};
        bool quit = false;
        while (PeekMessage(message)) quit = quit || message.message == WM_QUIT;
        return quit;
    };
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    // Throws away whatever starting the event subsystem queued, so a quit found below comes from
    // WM_CLOSE.
    takeQuit();
    for (int32_t id : {MODULE_NULL, MODULE_LOGO, MODULE_LOGIN, MODULE_LOADING}) {
        g_nCurModuleID = id;
        EXPECT_EQ(MainWndProc(nullptr, WM_CLOSE, 0, 0), 0) << id;
        EXPECT_TRUE(takeQuit()) << id;
    }
    // In the game the close is answered here and goes no further: the exit countdown starts
    // and the client quits only when it ends.
    g_nCurModuleID = MODULE_MAIN;
    // The window must exist before the close arrives, because the exit countdown runs in it.
    CSystemSetupUI::GetInstance();
    EXPECT_EQ(MainWndProc(nullptr, WM_CLOSE, 0, 0), 1);
    EXPECT_FALSE(takeQuit());
    EXPECT_TRUE(CSystemSetupUI::GetInstance()->IsExitRunning());
    CSystemSetupUI::DestroyInstance();
    MessageBoxUI::DestroyInstance();
    g_nCurModuleID = MODULE_NULL;
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(MainWindowProcedureTest, TheWindowsFirstSizeBeforeTheGUIExistsIsOnlyRemembered) {
    // With no manager the size 800 x 600 is stored as the base for later ratios and nothing is
    // scaled.
    g_pGUIManager = nullptr;
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(800, 600));
    g_pGUIManager = gui;
    EXPECT_EQ(gui->GetRect(), (GUIRect{0, 768, 0, 1024}));
    // The same size again gives factors of exactly 1.
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(800, 600));
    EXPECT_EQ(gui->GetRect(), (GUIRect{0, 768, 0, 1024}));
    // 1600 / 800 and 1200 / 600 are both 2, so 1024 x 768 becomes 2048 x 1536.
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(1600, 1200));
    EXPECT_EQ(gui->GetRect(), (GUIRect{0, 1536, 0, 2048}));
}

TEST_F(MainWindowProcedureTest, AResizeScalesTheGUIOnceByTheRatio) {
    UI::GUIWindow* window = gui->AddWindow(GUIRect{100, 200, 100, 300}, false, 0, nullptr, 1);
    // The factor is 1280 / 1024 = 960 / 768 = 1.25, which takes the window's 100, 200, 100, 300 to
    // 125, 250, 125, 375.
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(1280, 960));
    EXPECT_EQ(gui->GetRect(), (GUIRect{0, 960, 0, 1280}));
    EXPECT_EQ(window->absoluteRect, (GUIRect{125, 250, 125, 375}));
    // A minimised window reports 0 x 0. That size must not become the base of the next ratio, so
    // restoring to 1280 x 960 leaves the window as it was.
    Send(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(1280, 960));
    EXPECT_EQ(window->absoluteRect, (GUIRect{125, 250, 125, 375}));
}

TEST_F(MainWindowProcedureTest, MessagesClickDragAndAnswerAScreenBuiltInCode) {
    UI::GUIWindow* window = gui->AddWindow(GUIRect{100, 300, 100, 400}, false, 1, nullptr, 1);
    window->Create(nullptr, nullptr, Color(1, 1, 1, 1));
    Recorder owner;
    // The rectangle is relative to the window, so on screen the button covers y 250 to 280 and x
    // 120 to 220. The click at (80, 130) lands at (160, 260), inside it.
    UI::GUIButton* button = gui->AddButton(GUIRect{150, 180, 20, 120}, window, 2);
    button->Create(nullptr, nullptr, Color(1, 1, 1, 1));
    button->SetEventReceiver(&owner);
    window->SetEventReceiver(&owner);

    // Window pixels are half the design pixels.
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(80, 130));
    Send(WM_LBUTTONDOWN, 0, MAKELPARAM(80, 130));
    Send(WM_LBUTTONUP, 0, MAKELPARAM(80, 130));
    EXPECT_EQ(owner.GuiKinds(), std::vector<int32_t>{UI::Clicked});

    // The drag runs from (120, 120) to (140, 130) in design pixels, so the window moves 20 right
    // and 10 down: left 100 to 120, top 100 to 110.
    Send(WM_LBUTTONDOWN, 0, MAKELPARAM(60, 60));
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(70, 65));
    Send(WM_LBUTTONUP, 0, MAKELPARAM(70, 65));
    EXPECT_EQ(window->absoluteRect, (GUIRect{110, 310, 120, 420}));

    // 13 is Enter and 27 is Escape. The box answers when the key is released, so it must still be
    // visible after the press.
    for (UINT key : {13u, 27u}) {
        UI::GUIMessageBox* box = gui->AddMessageBox(GUIRect{300, 400, 300, 600}, true, 3, nullptr, 7);
        box->Create(nullptr, nullptr, Color(1, 1, 1, 1));
        Recorder answer;
        box->SetEventReceiver(&answer);
        Send(WM_KEYDOWN, key);
        EXPECT_TRUE(box->visible);
        Send(WM_KEYUP, key);
        EXPECT_FALSE(box->visible);
        EXPECT_EQ(answer.GuiKinds(),
                  std::vector<int32_t>{key == 13u ? UI::MessageBoxOK : UI::MessageBoxCancel});
    }
}

TEST_F(MainWindowProcedureTest, SetCursorPicksTheCursorOfTheKindAndSkipsTheDefaultProcedure) {
    // Only the addresses matter: four distinct handles show which one was chosen.
    CursorHandle normal, attack, hand, undo;
    g_hCursorNormal = &normal;
    g_hCursorAttack = &attack;
    g_hCursorHand = &hand;
    g_hCursorUndo = &undo;
    struct Case {
        int32_t kind;
        HCURSOR cursor;
    };
    // Kinds outside 1 to 3, including -1, fall back to the normal cursor.
    for (Case c : {Case{1, &attack}, Case{2, &undo}, Case{3, &hand}, Case{0, &normal}, Case{4, &normal},
                   Case{-1, &normal}}) {
        g_nCursorKind = c.kind;
        EXPECT_EQ(MainWndProc(nullptr, WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), TRUE);
        EXPECT_EQ(GetCursor(), c.cursor) << c.kind;
    }
    // The globals and the current cursor point at locals of this test, so they are cleared before
    // those go out of scope.
    g_nCursorKind = 0;
    SetCursor(nullptr);
    g_hCursorNormal = g_hCursorAttack = g_hCursorHand = g_hCursorUndo = nullptr;
}

}  // namespace
