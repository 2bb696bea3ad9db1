#include "app/main_module.h"

#include "app/window_table.h"
#include "data/state_effect_manager.h"
#include "data/text_table.h"
#include "state/engine_handles.h"
#include "state/map_names.h"
#include "ui/igui_manager.h"
#include "world/animation_state.h"
#include "world/player.h"

float g_fBlinkAlpha = 0.95f;
bool g_bBlinkFalling = true;

void CMainModule::ClearScene() {
    MainModuleState::ClearScene();
    // The ground's rings and markers go now, not at the next map's first step: the frames of
    // the load draw the scene too, the next map's ground under them.
    ParkTargetRings();
    UpdateClickMarker();
    UpdateAreaMarker();
    ready = false;
}

CMainModule::~CMainModule() { FreePendingRequests(); }

void CMainModule::FreePendingRequests() {
    if (!pendingRequests) return;
    ClearPendingRequests(*pendingRequests);
    delete pendingRequests;
    pendingRequests = nullptr;
}

void CMainModule::Release() {
    SaveWindowSettings();
    registry.ReleaseAll();
    ReleaseWindows();
    // Kind 2: the elements marked for release while the game ran.
    if (g_pGUIManager) g_pGUIManager->ReleaseElements(2);
    delete stateEffects;
    stateEffects = nullptr;
    FreePendingRequests();
    ready = false;
    // The module is the process's own and outlives the game it played: the next game starts as
    // the first did, not in the last one's fight, path or held button, and its first frame
    // takes no time rather than all of it since the last game's last frame.
    SetAutoFighting(false);
    autoFightCounter = 0;
    m_bAutoAttack = false;
    ringPulse = 0.0f;
    autoSeekActive = false;
    autoSeekIndex = 0;
    autoSeekCount = 0;
    buttonHeld = false;
    moveIssued = true;
    objectClicked = false;
    talkOnArrival = 0;
    clickMarkerScale = 0.0f;
    areaMarkerSize = 0.0f;
    hoverHostile = false;
    renderedOnce_ = false;
}
