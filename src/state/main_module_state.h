#pragma once
#include <cstdint>
#include <string>

#include "state/pending_request_queue.h"
#include "state/scene_registry.h"
#include "v3d/core/vector3.h"

class CGameObject;
class CStateEffectManager;

// How far the camera stands from the main player, right, up and back.
extern float g_fCameraDistance;
// The camera's turn about the vertical axis through the player, radians; 0 looks from the
// south-east corner.
extern float g_fCameraYaw;
// The free camera: the wheel is not held to its range and the arrow keys turn the camera.
extern bool g_bFreeCamera;
// A click move is under way; the main player's update reads it.
extern bool g_bClickMove;
// The last answer of GetMapNameText, for callers that keep the pointer.
extern std::wstring g_strMapNameText;

// The skills' second casting state, held while a ground skill is aimed.
constexpr int32_t kStateCastAiming = 11;

// What the in-game screen keeps about the game it plays, which the world, the windows and the
// message handlers read and change: the scene registry, the main player's walking, fighting and
// automatic path, and the invitations waiting. The main module is this state and the screen
// around it (app/main_module.h); what the state cannot do on its own, the module does.
class MainModuleState {
public:
    MainModuleState() = default;
    MainModuleState(const MainModuleState&) = delete;
    MainModuleState& operator=(const MainModuleState&) = delete;

    CGameObject* FindObjectByServerId(int32_t id) const { return registry.FindObjectByServerId(id); }
    int32_t RemoveObjectById(uint32_t id) { return registry.RemoveObjectById(id); }
    // The registry's ClearScene, then the per-scene state: every spell but the main player's
    // status effect stopped, no click marker or ground skill aimed, nothing hovered, automatic
    // fighting and the combat mode off, the main player standing.
    virtual void ClearScene();
    // Both target rings wait under the ground (the main player's death hides them); the state
    // alone has no rings.
    virtual void ParkTargetRings() {}

    // A change of the combat mode; switching it on makes the hostile ring pulse from twice its
    // size.
    void SetCombatMode(bool on);
    // Automatic fighting on or off, anchored at the main player's position, without a target.
    void ToggleAutoFight();
    // Automatic fighting, when running, stops with the attack it has under way; the target stays.
    void StopAutoFight();
    // Whether automatic fighting runs.
    bool IsAutoFighting() const { return m_bIsRobot; }
    // Automatic fighting runs or not; a change is told (AutoFightSwitched), whatever made it.
    void SetAutoFighting(bool on);

    // The object under the mouse cursor (the registry forgets it on removal), or null.
    CGameObject* HoveredObject() const { return registry.hovered; }

    // Where the server put the main player on entering the game or the map; the scene entry
    // places it there.
    v3d::Vector3 entryPosition;

    // Automatic fighting: the interface steps counted towards its search, and where the player
    // stood when it was switched on.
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

    // The last hover pick stopped at a hostile player or monster: the cursor shows the attack.
    bool hoverHostile = false;

protected:
    ~MainModuleState() = default;

private:
    // Automatic fighting runs; only SetAutoFighting changes it, so that every change is told.
    bool m_bIsRobot = false;
};

// The state of the one main module; the application names it before the client starts. A
// program without the main module (a benchmark of the world alone) gets a state of its own.
MainModuleState& GetMainModuleState();
void SetMainModuleState(MainModuleState* state);

// The display name of a map by its index; a negative index or one beyond the map list gives
// the text of "Offline". The answer is also kept in g_strMapNameText.
const wchar_t* GetMapNameText(int32_t mapIndex);

// The distance of two points on the ground (x and z).
float GroundDistance(const v3d::Vector3& a, const v3d::Vector3& b);
// A move of the main player to the ground point, the start of an automatic path.
void MoveMainPlayerToGroundPoint(MainModuleState* module);
void StartAutoSeekWay(float goalX, float goalZ);
// The main player arrived where it was walking: while the automatic path runs, the player sets
// out for the path's next node it does not already stand on, and true is answered; after the
// last node the path ends and false is answered.
bool ContinueAutoSeekWay();
