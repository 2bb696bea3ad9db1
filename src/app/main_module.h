#pragma once
#include <cstdint>
#include <string>

#include "app/manage_base.h"
#include "state/main_module_state.h"
#include "v3d/core/vector3.h"

class CGameObject;
class CPlayer;

namespace v3d {
class Entity;
class OctreeSceneNode;
}  // namespace v3d

// The banners' blinking: alpha and whether it is falling.
extern float g_fBlinkAlpha;
extern bool g_bBlinkFalling;

// The in-game screen: it steps the world, places the camera, draws the banners and drives the
// game windows while the game runs. Entered once; it stays current across map changes, with
// the loading module in between.
class CMainModule : public IManageBase, public MainModuleState {
public:
    CMainModule() = default;
    CMainModule(const CMainModule&) = delete;
    CMainModule& operator=(const CMainModule&) = delete;
    ~CMainModule() override;

    void Enter() override;
    void Update20ms() override;
    void Render() override;
    void TickUI() override;
    void Update40ms() override;
    void Release() override;
    // The input side (main_module_input.cpp): the events no element took, first offered to the
    // game windows, then the mouse buttons, the wheel and the keys on the world.
    bool OnEvent(UI::GUIEvent* event) override;
    void OnLButtonUp() override;
    void OnLButtonDown() override;
    void OnRButtonDown() override;
    void OnKeyDown(int32_t virtualKey) override;
    // A click sent the player walking to a friendly NPC out of reach: once the walk is over and
    // the NPC within reach, the player talks to it; any other outcome forgets the talk.
    void TalkOnArrival();

    // Run by the frame tick after each switch to the main module, Enter or not: the scene entry
    // request, then the map's walk grid into the path grid.
    void SendEnterScene();
    void CopyWalkGrid();

    // The state's ClearScene with the ground's rings and markers taken away, then the module is
    // not ready.
    void ClearScene() override;

    // The interface step's and the frame's input-side parts (main_module_hover.cpp): the target
    // rings, the hover pick, the cursor kind, following the held mouse, the click marker and
    // the hovered object's name label.
    void UpdateTargetRings();
    void ParkTargetRings() override;
    void UpdateHover();
    void UpdateCursorKind();
    void FollowHeldMouse();
    void UpdateClickMarker();
    // The ground area marker under the mouse while a ground skill waits for its point.
    void UpdateAreaMarker();
    void DrawHoverLabel();
    // The interface step's fighting parts (main_module_combat.cpp): the combat mode's attack
    // whenever the interval allows, and automatic fighting's search, approach and skills.
    void UpdateCombatMode();
    void UpdateAutoFight();

private:
    // The once-per-process part of Enter.
    void EnterOnce();
    // Deletes the waiting requests and the queue.
    void FreePendingRequests();
    void PlaceCamera();
    void RenderObjects();
    void DrawBanners();
    void PickGroundPoint();
    void StepBlink();
    void UpdateMapMarkers();
    void PumpMessages();

    // The previous Render's millisecond clock; 0 before the first.
    uint32_t lastRenderClock_ = 0;
    // Seconds between the last two Renders.
    double frameTime_ = 0.0;
    bool renderedOnce_ = false;
    bool enteredOnce_ = false;
};

// The one main module object, home of the scene registry.
CMainModule& GetMainModule();

// The input side of the module (main_module_input.cpp): whether the mouse ray hits an object's
// box, and the cast of a pending ground-targeted skill.
bool PickObject(v3d::Entity* entity, v3d::OctreeSceneNode* node);
void CastGroundSkill(CPlayer* mainPlayer, CMainModule* module);

// How near the main player must come to strike the object: a monster's attack range, else the
// object's radius.
float AttackRangeOf(const CGameObject& object);
// The main player's attack interval has passed since its last attack (wall-clock milliseconds
// since the start).
bool IsAttackIntervalElapsed(const CGameObject& player);
