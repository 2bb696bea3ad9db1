#pragma once
#include <cstdint>

#include "platform/win/window_message.h"

namespace UI {
struct GUIEvent;
}

// Window message the engine posts when the graphics device is lost.
constexpr UINT WM_DEVICE_LOST = 3030;

// Copies of the Shift and Control flags of the last key message.
extern bool g_bShiftDown;
extern bool g_bCtrlDown;
// Which cursor the pointer shows over the window: 0 normal, 1 attack, 2 undo, 3 hand.
extern int32_t g_nCursorKind;

// The main window's procedure: posts input to the GUI in one long-lived event record,
// rescales the GUI when the client area changes size, answers device loss and closing.
platform::LRESULT MainWndProc(HWND hwnd, UINT message, platform::WPARAM wParam, platform::LPARAM lParam);

// The record every input message writes into; each message overwrites only its own fields.
const UI::GUIEvent& MainWindowEvent();
// A fresh record and the design screen as the previous size, as at start-up.
void ResetMainWindowInput();
