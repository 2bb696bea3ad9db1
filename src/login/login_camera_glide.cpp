/*
 * Moves the camera along a straight line by a fixed offset per pass, updating the engine and
 * sleeping after each; a missing camera or engine root skips only its own part.
 */
#include "login/login_camera_glide.h"

#include "platform/win/clock.h"
#include "state/engine_handles.h"
#include "v3d/core/camera.h"
#include "v3d/core/vela3d_lib.h"

namespace {

constexpr int kSteps = 30;
constexpr float kStepX = -0.15903333f;
constexpr float kStepY = -0.033333335f;
constexpr float kStepZ = 0.5f;
// The engine's time per glide step, and the pause that paces the steps.
constexpr float kStepTime = 0.006f;
constexpr uint32_t kStepPauseMs = 10;

}  // namespace

void GlideLoginCamera() {
    float x = 3.771f;
    float y = 6.0f;
    float z = -27.0f;
    for (int step = 0; step < kSteps; ++step) {
        // Added before the camera is placed, so the first frame already stands at x = 3.612 and
        // the thirtieth at -1.
        x += kStepX;
        y += kStepY;
        z += kStepZ;
        if (g_pCamera) {
            g_pCamera->set_position(x, y, z);
            g_pCamera->look_at(-0.8f, 1.0f, 0.0f);
        }
        if (v3d::vela3DLib* root = v3d::get_root()) root->update(kStepTime);
        platform::Sleep(kStepPauseMs);
    }
}
