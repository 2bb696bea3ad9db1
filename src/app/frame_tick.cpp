#include "app/frame_tick.h"

#include <SDL_timer.h>

#include "app/module_switch.h"
#include "login/login_sequence.h"
#include "platform/net/net_client.h"
#include "platform/win/clock.h"
#include "protocol/log_print.h"
#include "protocol/message_pump.h"
#include "sbase/log.h"
#include "state/engine_handles.h"
#include "ui/igui_manager.h"
#include "v3d/core/vela3d_lib.h"

bool g_bWindowRestored = true;
bool g_bAppActive = true;

// The step clocks start with the process, so the first tick catches up on all the steps since.
uint32_t g_nUIClock = platform::timeGetTime();

namespace {

uint32_t g_clock20ms = g_nUIClock;
uint32_t g_clock40ms = g_nUIClock;
float g_renderTime = 0.0f;
// One tick of the Windows tick count: a frame rendered faster than that counted as taking no
// time there, and an inactive window then slept.
constexpr uint32_t kTickCountResolution = 16;

IManageBase* ReadyModule() { return g_pCurModule && g_pCurModule->IsReady() ? g_pCurModule : nullptr; }

void RenderFrame(float frameStep) {
    g_renderTime += frameStep;
    if (IManageBase* module = ReadyModule()) {
        module->Render();
        if (g_pGUIManager) g_pGUIManager->Render();
    }
    uint32_t before = platform::GetTickCount();
    if (v3d::vela3DLib* root = v3d::get_root()) root->update(g_renderTime);
    uint32_t after = platform::GetTickCount();
    // Every frame carries a small constant on top of the whole 20 ms steps it took.
    g_renderTime = 0.0005f;
    if (!g_bWindowRestored) {
        SDL_Delay(16);
    } else if (!g_bAppActive && after - before < kTickCountResolution) {
        SDL_Delay(16);
    }
}

}  // namespace

void ResetFrameClocks() {
    g_nUIClock = platform::timeGetTime();
    g_clock20ms = g_nUIClock;
    g_clock40ms = g_nUIClock;
    g_renderTime = 0.0f;
}

void RunFrame() {
    // The last frame's traces and log lines go out now, together: at most a frame's lines wait.
    FlushTraceLines();
    sbase::FlushLogs();
    // A login waiting for its connection spacing goes out first, so this frame's network update
    // sends it.
    UpdatePendingLogin();
    if (g_pNetClient) g_pNetClient->Update();
    uint32_t now = platform::timeGetTime();
    float frameStep = 0.0f;
    // Steps that fell behind (a map load, a blocking box) are all caught up; the comparisons
    // are strict, on the wrapping difference.
    while (now - g_clock20ms > 20) {
        g_clock20ms += 20;
        frameStep += 0.006f;
        if (IManageBase* module = ReadyModule()) module->Update20ms();
    }
    while (now - g_clock40ms > 40) {
        g_clock40ms += 40;
        if (IManageBase* module = ReadyModule()) module->Update40ms();
    }
    // A late interface step is not repeated.
    if (now - g_nUIClock > 40) {
        g_nUIClock = now;
        if (IManageBase* module = ReadyModule()) {
            module->TickUI();
            if (g_pGUIManager) g_pGUIManager->Update();
        }
    }
    if (g_bSwitchModule) {
        SwitchModule();
        return;
    }
    RenderFrame(frameStep);
}
