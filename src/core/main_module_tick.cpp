/*
 * Steps the in-game module: objects glide through their pending steps, then update themselves,
 * while the interface step refreshes the ground point, the blink and the pointer state. TickUI
 * pumps the network last, and a failed pump turns into a request for the disconnect module.
 */
#include "core/application.h"
#include "core/client_config.h"
#include "core/main_module.h"
#include "core/module_switch.h"
#include "msg/message_pump.h"
#include "platform/win/clock.h"
#include "v3d/core/camera.h"
#include "v3d/core/plane.h"
#include "v3d/core/ray.h"
#include "v3d/core/vector2.h"
#include "world/game_object.h"

namespace {

// The blink of the banners: its step per interface step and the two ends it turns at.
constexpr float kBlinkStep = 0.02f;
constexpr float kBlinkLow = 0.3f;
constexpr float kBlinkHigh = 0.95f;

}  // namespace

void CMainModule::Update20ms() {
    const uint32_t now = platform::timeGetTime();
    for (CGameObject* object : registry.Objects()) {
        if (!object->stepPending) continue;
        if (now - object->stepStartTime <= 20) {
            // Halfway stage of a step: from x 10 with an offset of 4 the object is shown at 12,
            // and stays pending until over 20 ms have passed.
            object->SetPosition(object->stepStart.x + object->stepOffset.x * 0.5f,
                                object->stepStart.z + object->stepOffset.z * 0.5f);
        } else {
            object->SetPosition(object->stepEnd.x, object->stepEnd.z);
            object->stepPending = 0;
            object->stepStart = v3d::Vector3();
            object->stepOffset = v3d::Vector3();
            object->stepEnd = v3d::Vector3();
        }
    }
}

void CMainModule::Update40ms() {
    for (CGameObject* object : registry.Objects()) object->Update();
}

void CMainModule::PickGroundPoint() {
    if (!g_pCamera) return;
    const v3d::Vector2 mouse(static_cast<float>(g_ptCursor.x) * g_fMouseScaleX,
                             static_cast<float>(g_ptCursor.y) * g_fMouseScaleY);
    v3d::Ray ray;
    // The mouse was scaled above to match the 1024 by 768 screen the ray is built for.
    g_pCamera->get_ray(1024.0f, 768.0f, mouse, ray);
    // A ray that misses the ground (looking up or along it) keeps the last point.
    ray.intersects(v3d::Plane(0.0f, 1.0f, 0.0f, 0.0f), &groundPoint);
}

void CMainModule::PumpMessages() {
    // Only the request is made here; the switch itself waits for the next frame tick.
    if (ProcessNetMessages() == -1) RequestModule(MODULE_DISCONNECT);
}

void CMainModule::TickUI() {
    PickGroundPoint();
    UpdateTargetRings();
    if (g_bBlinkFalling) {
        g_fBlinkAlpha -= kBlinkStep;
        // The turn is tested after the step, so alpha can pass an end slightly; crossing the range
        // takes about 33 steps.
        if (g_fBlinkAlpha <= kBlinkLow) g_bBlinkFalling = false;
    } else {
        g_fBlinkAlpha += kBlinkStep;
        if (g_fBlinkAlpha >= kBlinkHigh) g_bBlinkFalling = true;
    }
    UpdateHover();
    UpdateCursorKind();
    FollowHeldMouse();
    UpdateClickMarker();
    PumpMessages();
}
