/*
 * Turns the window's messages into GUI events, all through one shared record, and posts them to
 * the GUI manager. Each handler writes only the fields its message carries, so the rest keep what
 * earlier messages left in them. Post is the one way to the GUI, and there a held item may be put
 * back instead of the event being delivered. Key presses also go to the current module, and
 * messages that do not return early end in DefWindowProc.
 */
#include "app/main_window_procedure.h"

#include <SDL_timer.h>

#include "app/frame_tick.h"
#include "app/module_switch.h"
#include "platform/win/cursor.h"
#include "platform/win/game_window.h"
#include "platform/win/keyboard_state.h"
#include "platform/win/message_loop.h"
#include "platform/win/virtual_keys.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "ui/gui_event.h"
#include "ui/igui_manager.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/d3d9/render_system.h"
#include "windows/services/hand_ui.h"
#include "windows/status/system_setup_ui.h"

using namespace platform;

namespace {

// The GUI's one input record, which script event handles read too.
UI::GUIEvent& g_event = UI::GetGUIEvent();
// The GUI's size memory: the client size it was last scaled to.
float g_previousWidth = 1024.0f;
float g_previousHeight = 768.0f;

// The right button pressed, or Esc released, while the cursor holds something puts it back where
// it came from, over a window or the world, and does nothing else: no slot under the mouse is
// used, bought or sold, and no window closes.
bool CursorPutsBack() {
    const bool rightPress = g_event.type == UI::GUIEventMouse && g_event.mouseKind == UI::MouseRightDown;
    // The isChar test matters: the character message of an Esc press also leaves keyDown at 0 and
    // keyCode at 27, and would otherwise pass for the release.
    const bool escapeReleased = g_event.type == UI::GUIEventKey && g_event.isChar == 0 &&
                                g_event.keyDown == 0 && g_event.keyCode == VK_ESCAPE;
    HandUI* hand = rightPress || escapeReleased ? HandUI::Find() : nullptr;
    return hand && hand->PutBack();
}

void Post() {
    // An event that put the held thing back is used up and never reaches the GUI. Without a GUI
    // manager nothing is put back either.
    if (g_pGUIManager && !CursorPutsBack()) g_pGUIManager->PostEvent(&g_event);
}

// The high bit of the key state means held, which makes the value negative; the low bit is only
// the toggle state.
bool KeyHeld(int key) { return GetKeyState(key) < 0; }

// Positions are sign-extended, so that a captured drag past the left or top edge goes on.
void SetMousePosition(int x, int y) {
    // The cast cuts toward zero: at a scale of 0.5, 301 becomes 150 and -3 becomes -1.
    g_event.mouseX = static_cast<int32_t>(static_cast<float>(x) * g_fMouseScaleX);
    g_event.mouseY = static_cast<int32_t>(static_cast<float>(y) * g_fMouseScaleY);
}

void PostMouse(int32_t kind, LPARAM lParam) {
    g_event.type = UI::GUIEventMouse;
    g_event.mouseKind = kind;
    // Through int16_t a low word of 0xFFFB reads as -5, not 65531.
    SetMousePosition(static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam))),
                     static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam))));
    Post();
}

void PostKey(WPARAM key, bool down) {
    g_event.type = UI::GUIEventKey;
    g_event.keyCode = static_cast<int32_t>(key);
    g_event.keyDown = down ? 1 : 0;
    g_event.isChar = 0;
    // Only a release clears the character; a press leaves the last one in the record.
    if (!down) g_event.charCode = 0;
    g_event.shift = KeyHeld(VK_SHIFT) ? 1 : 0;
    g_event.ctrl = KeyHeld(VK_CONTROL) ? 1 : 0;
    // The global flags are set before the event is posted, so handlers that read them agree with
    // the record.
    g_bShiftDown = g_event.shift != 0;
    g_bCtrlDown = g_event.ctrl != 0;
    Post();
}

void PostSystemKey(WPARAM key, bool down) {
    g_event.type = UI::GUIEventKey;
    g_event.keyCode = static_cast<int32_t>(key);
    g_event.keyDown = down ? 1 : 0;
    g_event.isChar = 0;
    g_event.alt = KeyHeld(VK_MENU) ? 1 : 0;
    Post();
    // Alt is set only while this event is delivered. The record is shared, so a later mouse or
    // plain key event would otherwise still carry it.
    g_event.alt = 0;
}

void PostCharacter(WPARAM character) {
    g_event.type = UI::GUIEventKey;
    g_event.isChar = 1;
    g_event.keyDown = 0;
    g_event.charCode = static_cast<uint16_t>(character);
    Post();
}

HCURSOR CursorOfKind(int32_t kind) {
    switch (kind) {
        case 1:
            return g_hCursorAttack;
        case 2:
            return g_hCursorUndo;
        case 3:
            return g_hCursorHand;
        default:
            return g_hCursorNormal;
    }
}

// The GUI is scaled by the ratio to the last size, not to the design size: going from 1024 to 2048
// wide gives 2, and going back gives 0.5. A zero size is ignored and not remembered, since the
// next ratio would divide by it.
void Rescale(LPARAM lParam) {
    auto width = static_cast<float>(LOWORD(static_cast<uintptr_t>(lParam)));
    auto height = static_cast<float>(HIWORD(static_cast<uintptr_t>(lParam)));
    float x = width / g_previousWidth;
    float y = height / g_previousHeight;
    if (x == 0.0f || y == 0.0f || (x == 1.0f && y == 1.0f)) return;
    g_previousWidth = width;
    g_previousHeight = height;
    if (g_pGUIManager) g_pGUIManager->Scale(x, y);
}

}  // namespace

const UI::GUIEvent& MainWindowEvent() { return g_event; }

// With the size memory back at 1024 by 768, the next WM_SIZE is measured from the design size
// again.
void ResetMainWindowInput() {
    g_event = UI::GUIEvent{};
    g_previousWidth = 1024.0f;
    g_previousHeight = 768.0f;
}

LRESULT MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            if (wParam == SIZE_MINIMIZED) g_bWindowRestored = false;
            if (wParam == SIZE_RESTORED) g_bWindowRestored = true;
            // A minimised window reports a zero size, which Rescale skips, so restoring it to its
            // former size scales nothing.
            Rescale(lParam);
            break;
        case WM_KILLFOCUS:
            // The release of a key held now may go to another window, so the record drops it here,
            // without posting an event.
            g_event.keyDown = 0;
            g_event.alt = 0;
            break;
        case WM_ACTIVATEAPP:
            g_bAppActive = wParam != 0;
            break;
        case WM_CLOSE:
            // In the game, closing asks the player first; the window stays.
            if (CSystemSetupUI* settings = CSystemSetupUI::Find();
                settings && g_nCurModuleID == MODULE_MAIN) {
                settings->RequestExit();
                // Returning here keeps the message from DefWindowProc, which would destroy the
                // window.
                return 1;
            }
            PostQuitMessage(0);
            break;
        case WM_SETCURSOR:
            SetCursor(CursorOfKind(g_nCursorKind));
            // Returning TRUE stops the default handling from setting a cursor of its own.
            return TRUE;
        case WM_KEYDOWN:
            // A held key repeats this message, so with the free camera each repeat of an arrow key
            // turns it by another step.
            PostKey(wParam, true);
            // The module hears every key press, whatever the GUI made of it.
            if (g_pCurModule && g_pCurModule->IsReady())
                g_pCurModule->OnKeyDown(static_cast<int32_t>(wParam));
            break;
        case WM_KEYUP:
            PostKey(wParam, false);
            break;
        case WM_CHAR:
            // Codes from 128 up are dropped here, and so is any character whose lParam is exactly
            // 1.
            if (wParam < 128 && lParam != 1) {
                g_event.keyCode = static_cast<int32_t>(wParam);
                PostCharacter(wParam);
            }
            break;
        case WM_IME_CHAR:
            PostCharacter(wParam);
            break;
        case WM_SYSKEYDOWN:
            PostSystemKey(wParam, true);
            break;
        case WM_SYSKEYUP:
            PostSystemKey(wParam, false);
            break;
        case WM_MOUSEMOVE:
            // Posting comes first because it fills in the scaled position that Follow reads below.
            PostMouse(UI::MouseMove, lParam);
            // The held thing follows the mouse over windows too, which take their moves.
            if (HandUI* hand = HandUI::Find()) hand->Follow(g_event.mouseX, g_event.mouseY);
            break;
        case WM_LBUTTONDOWN:
            PostMouse(UI::MouseLeftDown, lParam);
            break;
        case WM_RBUTTONDOWN:
            PostMouse(UI::MouseRightDown, lParam);
            break;
        case WM_MBUTTONDOWN:
            PostMouse(UI::MouseMiddleDown, lParam);
            break;
        case WM_LBUTTONUP:
            PostMouse(UI::MouseLeftUp, lParam);
            break;
        case WM_RBUTTONUP:
            PostMouse(UI::MouseRightUp, lParam);
            break;
        case WM_MBUTTONUP:
            PostMouse(UI::MouseMiddleUp, lParam);
            break;
        case WM_MOUSEWHEEL: {
            g_event.type = UI::GUIEventMouse;
            // A notch is 120, so -240 gives -2, and a turn of less than a notch gives 0. The main
            // module subtracts this from the camera distance, so one notch forward brings the
            // camera one unit nearer.
            g_event.wheel = static_cast<int32_t>(GET_WHEEL_DELTA_WPARAM(wParam) / 120.0);
            g_event.mouseKind = UI::MouseWheel;
            // The wheel's position is on the screen.
            POINT origin{0, 0};
            // The client area's corner on the screen is taken off the position: a screen x of 500
            // with the corner at 300 gives 200. If the handle has no window, the position is used
            // as it came.
            if (GameWindow* window = GameWindow::FromHandle(hwnd)) origin = window->ClientToScreen(origin);
            SetMousePosition(static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam))) - origin.x,
                             static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam))) - origin.y);
            Post();
            break;
        }
        case WM_DEVICE_LOST:
            if (v3d::vela3DLib* root = v3d::get_root(); root && root->get_render_system())
                root->get_render_system()->reset();
            // The short sleep yields the processor while the device is being recovered.
            SDL_Delay(1);
            break;
        default:
            break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
