/*
 * Handles the window messages that affect frame pacing, closing and the graphics device, then
 * passes every message on to DefWindowProc, whose result is returned. The two flags it sets make
 * RenderFrame sleep while the window is minimised or inactive.
 */
#include "core/main_window_procedure.h"

#include <SDL_timer.h>

#include "core/frame_tick.h"
#include "platform/win/message_loop.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/d3d9/render_system.h"

using namespace platform;

LRESULT MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            if (wParam == SIZE_MINIMIZED) g_bWindowRestored = false;
            if (wParam == SIZE_RESTORED) g_bWindowRestored = true;
            break;
        case WM_ACTIVATEAPP:
            g_bAppActive = wParam != 0;
            break;
        case WM_CLOSE:
            PostQuitMessage(0);
            break;
        case WM_DEVICE_LOST:
            // The engine root or its render system may not exist yet; the reset is then skipped.
            if (v3d::vela3DLib* root = v3d::get_root(); root && root->get_render_system())
                root->get_render_system()->reset();
            SDL_Delay(1);
            break;
        default:
            break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
