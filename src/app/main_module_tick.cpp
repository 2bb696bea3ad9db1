/*
 * Steps the main module at three paces: smoothing of the objects' steps, the objects' own update,
 * and the interface tick. TickUI fixes the order of the last one: the mouse's ground point first,
 * then targets, markers and pending actions, then the network messages, with window steps on both
 * sides of them. The steps share groundPoint, the object registry and the main player, who may be
 * absent.
 */
#include <vector>

#include "app/main_module.h"
#include "app/window_table.h"
#include "platform/win/clock.h"
#include "protocol/message_pump.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "state/module_request.h"
#include "v3d/core/camera.h"
#include "v3d/core/plane.h"
#include "v3d/core/ray.h"
#include "v3d/core/vector2.h"
#include "windows/services/pending_request.h"
#include "windows/status/map_markers.h"
#include "windows/status/marker_maps.h"
#include "windows/status/min_map.h"
#include "world/player.h"

namespace {

// The blink of the banners: its step per interface step and the two ends it turns at.
constexpr float kBlinkStep = 0.02f;
constexpr float kBlinkLow = 0.3f;
constexpr float kBlinkHigh = 0.95f;
// The camp of monsters that side with nobody.
constexpr uint8_t kNeutralCamp = 2;

}  // namespace

// The clock is read once, so all objects are smoothed against the same moment.
void CMainModule::Update20ms() {
    const uint32_t now = platform::timeGetTime();
    for (CGameObject* object : registry.Objects()) object->UpdateStepSmoothing(now);
}

void CMainModule::Update40ms() {
    for (CGameObject* object : registry.Objects()) object->Update();
}

void CMainModule::PickGroundPoint() {
    if (!g_pCamera) return;
    const v3d::Vector2 mouse(static_cast<float>(g_ptCursor.x) * g_fMouseScaleX,
                             static_cast<float>(g_ptCursor.y) * g_fMouseScaleY);
    v3d::Ray ray;
    // The size given here must be the one the mouse was scaled to above, or the ray leaves the
    // camera beside the cursor.
    g_pCamera->get_ray(1024.0f, 768.0f, mouse, ray);
    // A ray that misses the ground (looking up or along it) keeps the last point.
    ray.intersects(v3d::Plane(0.0f, 1.0f, 0.0f, 0.0f), &groundPoint);
}

// The end is tested after the step, so the value may pass it by less than one step before turning.
// A run from 0.3 up to 0.95 takes 33 steps.
void CMainModule::StepBlink() {
    if (g_bBlinkFalling) {
        g_fBlinkAlpha -= kBlinkStep;
        if (g_fBlinkAlpha <= kBlinkLow) g_bBlinkFalling = false;
    } else {
        g_fBlinkAlpha += kBlinkStep;
        if (g_fBlinkAlpha >= kBlinkHigh) g_bBlinkFalling = true;
    }
}

void CMainModule::UpdateMapMarkers() {
    // The mini map keeps the marker step's timing.
    CMinMap* mini = CMinMap::Find();
    // The last step's time and the period live in the mini map, so without it no other map is
    // updated either.
    if (!mini) return;
    const int32_t now = platform::WinClock();
    // On the wrapping difference: the clock is 32-bit.
    if (static_cast<uint32_t>(now) - static_cast<uint32_t>(mini->lastMarkerStep) <
        static_cast<uint32_t>(mini->markerPeriod))
        return;
    const std::vector<MapMarkers*> maps = MarkerMaps();
    // Without a main player, faction 0 counts as the own camp.
    const uint8_t camp = MainPlayer ? MainPlayer->faction : 0;
    // Everything is hidden before the active monsters are placed again, so one that left the
    // registry or went inactive does not keep its marker.
    for (MapMarkers* map : maps) {
        map->HideMonsterMarkers();
        map->HideSameCampMonsterMarkers();
        map->HideOtherCampMonsterMarkers();
    }
    for (CGameObject* monster : registry.Monsters()) {
        if (!monster->active) continue;
        for (MapMarkers* map : maps) {
            // The own camp is tested first: if the player's faction were 2, monsters of faction 2
            // would count as the same camp, not as neutral.
            if (monster->faction == camp)
                map->MoveSameCampMonsterMarker(monster);
            else if (monster->faction == kNeutralCamp)
                map->MoveMonsterMarker(monster);
            else
                map->MoveOtherCampMonsterMarker(monster);
        }
    }
    for (CGameObject* npc : registry.Npcs()) {
        if (!npc->active) continue;
        for (MapMarkers* map : maps) map->MoveNpcMarker(npc);
    }
    for (MapMarkers* map : maps) {
        map->HideSameCampPlayerMarkers();
        map->HideOtherCampPlayerMarkers();
    }
    for (CPlayer* player : registry.Players()) {
        if (!player->active) continue;
        for (MapMarkers* map : maps) {
            if (player->faction == camp)
                map->MoveSameCampPlayerMarker(player);
            else
                map->MoveOtherCampPlayerMarker(player);
        }
    }
    mini->lastMarkerStep = now;
}

void CMainModule::PumpMessages() {
    // After a disconnect request TickUI still runs its remaining steps.
    if (ProcessNetMessages() == -1) RequestModule(MODULE_DISCONNECT);
}

void CMainModule::TickUI() {
    // Mouse presses handled between two ticks use the point left here by the last one.
    PickGroundPoint();
    UpdateTargetRings();
    StepBlink();
    UpdateHover();
    UpdateCursorKind();
    UpdateMapMarkers();
    FollowHeldMouse();
    TalkOnArrival();
    UpdateClickMarker();
    UpdateAreaMarker();
    if (MainPlayer) MainPlayer->UpdatePendingCast();
    UpdateCombatMode();
    UpdateAutoFight();
    StepWindowsBeforePump();
    PumpMessages();
    UpdateWindowCoolDowns();
    StepWindowsAfterPump();
    if (pendingRequests) UpdatePendingRequests(*pendingRequests);
}
