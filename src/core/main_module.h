#pragma once
#include <cstdint>
#include <string>

#include "core/manage_base.h"
#include "core/scene_registry.h"
#include "v3d/core/vector3.h"
#include "windows/pending_request.h"

class CGameObject;
class CPlayer;
class CStateEffectManager;

namespace v3d {
class Entity;
class OctreeSceneNode;
}  // namespace v3d

// How far the camera stands from the main player, right, up and back.
extern float g_fCameraDistance;
// The camera's turn about the vertical axis through the player, radians; 0 looks from the
// south-east corner.
extern float g_fCameraYaw;
// The free camera: the wheel is not held to its range and the arrow keys turn the camera.
extern bool g_bFreeCamera;
// The banners' blinking: alpha and whether it is falling.
extern float g_fBlinkAlpha;
extern bool g_bBlinkFalling;
// A click move is under way; the main player's update reads it.
extern bool g_bClickMove;
// The last answer of GetMapNameText, for callers that keep the pointer.
extern std::wstring g_strMapNameText;

// The in-game screen: it steps the world, places the camera, draws the banners and drives the
// game windows while the game runs. Entered once; it stays current across map changes, with
// the loading module in between.
class CMainModule : public IManageBase {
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

    // A change of the combat mode; switching it on makes the hostile ring pulse from twice its
    // size.
    void SetCombatMode(bool on);
    // Automatic fighting on or off, anchored at the main player's position, without a target.
    void ToggleAutoFight();

    CGameObject* FindObjectByServerId(int32_t id) const { return registry.FindObjectByServerId(id); }
    int32_t RemoveObjectById(uint32_t id) { return registry.RemoveObjectById(id); }
    // The registry's ClearScene, then the per-scene state of the module: nothing hovered,
    // automatic fighting and the combat mode off, the main player standing, not ready.
    void ClearScene();

    // The object under the mouse cursor (the registry forgets it on removal), or null.
    CGameObject* HoveredObject() const { return registry.hovered; }

    // Where the server put the main player on entering the game or the map; the scene entry
    // places it there.
    v3d::Vector3 entryPosition;

    // Automatic fighting: on, the interface steps counted towards its search, and where the
    // player stood when it was switched.
    bool m_bIsRobot = false;
    int32_t autoFightCounter = 0;
    v3d::Vector3 anchor;

    SceneRegistry registry;

    // The ground (y = 0) under the mouse, recomputed every interface step; click moves go there.
    v3d::Vector3 groundPoint;
    // The automatic path being followed: its next node and its length.
    bool autoSeekActive = false;
    int32_t autoSeekIndex = 0;
    int32_t autoSeekCount = 0;
    // The left button is held over the ground.
    bool buttonHeld = false;
    // A click move was issued since the last object click.
    bool moveIssued = true;
    // The last left press hit an object.
    bool objectClicked = false;
    // The server id of the NPC the player walks to in order to talk to it; 0 for none.
    int32_t talkOnArrival = 0;

    // The combat mode: the main player attacks its target whenever its interval allows.
    bool m_bAutoAttack = false;
    // The hostile ring's scale factor: 2.0 when the combat mode starts, settling to 1.0.
    float ringPulse = 0.0f;
    // The click marker: where it stands and its shrinking size.
    float clickMarkerX = 0.0f;
    float clickMarkerZ = 0.0f;
    float clickMarkerScale = 0.0f;
    // The ground area marker's diameter for a pending area skill.
    float areaMarkerSize = 0.0f;

    // Made in Enter, deleted by Release.
    CStateEffectManager* stateEffects = nullptr;
    // Invitations waiting for the confirmation box, newest on top: made with the module (and
    // again by an Enter after a Release), freed by Release.
    PendingRequestStack* pendingRequests = new PendingRequestStack();

    // The interface step's and the frame's input-side parts (main_module_hover.cpp): the target
    // rings, the hover pick, the cursor kind, following the held mouse, the click marker and
    // the hovered object's name label.
    void UpdateTargetRings();
    // Both target rings wait under the ground (the main player's death hides them).
    void ParkTargetRings();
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
    // The last hover pick stopped at a hostile player or monster: the cursor shows the attack.
    bool hoverHostile = false;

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

// The display name of a map by its index; a negative index or one beyond the map list gives
// the text of "Offline". The answer is also kept in g_strMapNameText.
const wchar_t* GetMapNameText(int32_t mapIndex);

// The input side of the module (main_module_input.cpp): whether the mouse ray hits an object's
// box, a move of the main player to the ground point, the start of an automatic path, and the
// cast of a pending ground-targeted skill.
bool PickObject(v3d::Entity* entity, v3d::OctreeSceneNode* node);
void MoveMainPlayerToGroundPoint(CMainModule* module);
void StartAutoSeekWay(float goalX, float goalZ);
// The main player arrived where it was walking: while the automatic path runs, the player sets
// out for the path's next node it does not already stand on, and true is answered; after the
// last node the path ends and false is answered.
bool ContinueAutoSeekWay();
void CastGroundSkill(CPlayer* mainPlayer, CMainModule* module);

// How near the main player must come to strike the object: a monster's attack range, else the
// object's radius.
float AttackRangeOf(const CGameObject& object);
// The main player's attack interval has passed since its last attack (wall-clock milliseconds
// since the start).
bool IsAttackIntervalElapsed(const CGameObject& player);
