#pragma once
#include <cstdint>

#include "platform/win/window_message.h"
#include "state/engine_handles.h"

namespace UI {
struct GUIEvent;
}

// Window message the engine posts when the graphics device is lost.
constexpr UINT WM_DEVICE_LOST = 3030;

// The main window's procedure: posts input to the GUI in one long-lived event record,
// rescales the GUI when the client area changes size, answers device loss and closing.
platform::LRESULT MainWndProc(HWND hwnd, UINT message, platform::WPARAM wParam, platform::LPARAM lParam);

// The record every input message writes into; each message overwrites only its own fields.
const UI::GUIEvent& MainWindowEvent();
// A fresh record and the design screen as the previous size, as at start-up.
void ResetMainWindowInput();
