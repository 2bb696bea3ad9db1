#pragma once
#include <cstdint>

// Written by the window procedure, read by the frame limiter.
extern bool g_bWindowRestored;
extern bool g_bAppActive;
// The multimedia-timer time of the last interface step; a module switch restarts it.
extern uint32_t g_nUIClock;

// One tick of the main loop: the network, the fixed 20 ms and 40 ms steps and the interface
// step of the current module, then either the pending module switch or the rendered frame.
void RunFrame();
// Puts the step clocks at the current time and the render time at 0, as they are when the
// process starts.
void ResetFrameClocks();
