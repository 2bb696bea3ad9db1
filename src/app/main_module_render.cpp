/*
 * Each frame places the camera, renders every registered object, then steps spells and water and
 * draws the labels and banners. Render's order matters: RenderObjects measures frameTime_, which
 * the spell update reads right after it. The banners only read g_fBlinkAlpha, which the interface
 * tick moves.
 */
#include <cmath>
#include <string>

#include "app/main_module.h"
#include "app/window_table.h"
#include "data/text_table.h"
#include "effects/spell_manager.h"
#include "platform/win/clock.h"
#include "platform/win/code_page.h"
#include "scene/water_mesh_manager.h"
#include "state/debug_text.h"
#include "state/engine_handles.h"
#include "v3d/core/camera.h"
#include "world/player.h"

namespace {

// The banners are drawn from at most this many code-page bytes.
constexpr size_t kBannerBytes = 512;

void DrawBanner(const char* key, float red, float green) {
    std::string text = platform::WideToAnsiText(TextTable::Instance()->GetMessage(key));
    text.resize(platform::AnsiPrefixLength(text, kBannerBytes));
    // The black copy goes first, one pixel right and down, so the coloured text lies over its
    // shadow. The text is passed as an argument, so a percent sign in it is not read as a format.
    DrawDebugText(392, 266, 0.0f, 0.0f, 0.0f, g_fBlinkAlpha - 0.2f, "%s", text.c_str());
    DrawDebugText(391, 265, red, green, 0.0f, g_fBlinkAlpha, "%s", text.c_str());
}

}  // namespace

void CMainModule::PlaceCamera() {
    if (!g_pCamera || !MainPlayer) return;
    const float d = g_fCameraDistance;
    const float x = MainPlayer->position.x;
    const float z = MainPlayer->position.z;
    // Unturned, a distance of 12 puts the camera at (x + 12, 12, z - 12).
    float offsetX = d;
    float offsetZ = -d;
    if (g_fCameraYaw != 0.0f) {
        // The offset (d, -d) turned about the vertical axis through the player, as the engine's
        // row-vector rotation about y turns it.
        const float c = std::cos(g_fCameraYaw);
        const float s = std::sin(g_fCameraYaw);
        offsetX = d * c - d * s;
        offsetZ = -d * s - d * c;
    }
    g_pCamera->set_position(x + offsetX, d, z + offsetZ);
    g_pCamera->look_at(x, 0.0f, z);
}

void CMainModule::RenderObjects() {
    const uint32_t now = platform::timeGetTime();
    // The first frame has no predecessor and gets a frame time of 0.
    if (!renderedOnce_) {
        renderedOnce_ = true;
        lastRenderClock_ = now;
    }
    // The unsigned difference survives the clock's wrap: from 0xFFFFFFFB to 5 is 10 ms, or 0.01 s.
    frameTime_ = static_cast<double>(now - lastRenderClock_) * 0.001;
    lastRenderClock_ = now;
    for (CGameObject* object : registry.Objects()) {
        object->frameTime = frameTime_;
        object->Render();
    }
}

void CMainModule::DrawBanners() {
    if (autoSeekActive) DrawBanner("AutoSeekwayText", 1.0f, 1.0f);
    if (IsAutoFighting()) DrawBanner("AutoRunText", 1.0f, 0.0f);
}

void CMainModule::Render() {
    PlaceCamera();
    RenderObjects();
    if (SpellManager* spells = SpellManager::Existing()) spells->Update(static_cast<float>(frameTime_));
    CWaterMeshManager::Instance()->Update();
    DrawHoverLabel();
    DrawBanners();
    UpdateWindowsPerFrame();
}
