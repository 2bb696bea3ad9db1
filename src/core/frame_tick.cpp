/*
 * Runs one pass of the main loop: network first, then the elapsed time cut into 20 ms steps, then
 * the engine update. g_clock20ms and g_renderTime carry over between calls, so ResetFrameClocks
 * has to run before the first frame.
 */
#include "core/frame_tick.h"

#include <SDL_timer.h>

#include "msg/message_pump.h"
#include "platform/net/net_client.h"
#include "platform/win/clock.h"
#include "v3d/core/vela3d_lib.h"

bool g_bWindowRestored = true;
bool g_bAppActive = true;

namespace {

uint32_t g_clock20ms = platform::timeGetTime();
float g_renderTime = 0.0f;

void RenderFrame(float frameStep) {
    g_renderTime += frameStep;
    uint32_t before = platform::GetTickCount();
    if (v3d::vela3DLib* root = v3d::get_root()) root->update(g_renderTime);
    uint32_t after = platform::GetTickCount();
    // Every frame carries a small constant on top of the whole 20 ms steps it took.
    g_renderTime = 0.0005f;
    if (!g_bWindowRestored) {
        SDL_Delay(16);
    } else if (!g_bAppActive && after - before < 1) {
        SDL_Delay(16);
    }
}

}  // namespace

void ResetFrameClocks() {
    g_clock20ms = platform::timeGetTime();
    g_renderTime = 0.0f;
}

void RunFrame() {
    if (g_pNetClient) g_pNetClient->Update();
    uint32_t now = platform::timeGetTime();
    float frameStep = 0.0f;
    // Time of 20 ms or less stays for the next frame: 45 ms behind gives two steps, 0.012 in all,
    // and leaves 5 ms.
    while (now - g_clock20ms > 20) {
        g_clock20ms += 20;
        frameStep += 0.006f;
    }
    RenderFrame(frameStep);
}
