#pragma once

#include "state/engine_handles.h"

// The process frame: start-up, the message loop and shutdown.

// Runs the client; answers the exit status when start-up failed (see app/startup.h),
// otherwise ends the process at shutdown.
int wWinMain();
// Start-up as the process runs it after the crash filter, up to the message loop: the
// application (see app/startup.h), the cursors, the logo module requested and the self-update
// hand-off. False with the exit status when start-up failed, everything then released.
bool StartClient(int* failureStatus);
// One turn of the message loop: the next waiting message is dispatched or, when none waits,
// the cursor is read and one frame tick runs; the loop ends at the quit message.
enum class LoopTurn { Message, Frame, Quit };
LoopTurn RunMessageLoopTurn();
// The start-up sequence; false when the client can't run (no window or no graphics).
bool InitApplication();
// Loads the four cursors from the data root.
void LoadMainCursors();
// Releases everything start-up made, in reverse dependence.
void ReleaseApplication();
// ReleaseApplication, then ends the process with exit code 0.
[[noreturn]] void ShutdownApplication();
// The script host's error callback: the text in a box captioned "lua error".
int OnLuaError(const char* text);
