#pragma once
#include <cstdint>

// Written by the window procedure, read by the frame limiter.
extern bool g_bWindowRestored;
extern bool g_bAppActive;

// One tick of the main loop: network, the fixed time steps, then the rendered frame.
void RunFrame();
// Puts the step clocks at the current time (start-up, before the first tick).
void ResetFrameClocks();
