#pragma once
#include "platform/win/window_message.h"

// The thread's message queue: SDL events of the game window translated to window messages, and
// messages posted by the program itself, in the order they arrived.
namespace platform {

// Takes the next waiting message; false when none waits. Never blocks.
bool PeekMessage(WindowMessage& message);
// Queues a message for the window (null: for the thread). False for a window that no longer
// exists or when SDL's queue refuses it.
bool PostMessage(HWND hwnd, UINT message, WPARAM w, LPARAM l);
// Queues WM_QUIT with the exit code.
void PostQuitMessage(int exit_code);
// Hands the message to its window's procedure; 0 for thread messages.
LRESULT DispatchMessage(const WindowMessage& message);
// What Windows does with a message the procedure passes on: closing destroys the window.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM w, LPARAM l);

}  // namespace platform
