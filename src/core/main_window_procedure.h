#pragma once
#include "platform/win/window_message.h"

// Window message the engine posts when the graphics device is lost.
constexpr UINT WM_DEVICE_LOST = 3030;

// The main window's procedure.
platform::LRESULT MainWndProc(HWND hwnd, UINT message, platform::WPARAM wParam, platform::LPARAM lParam);
