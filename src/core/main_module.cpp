/*
 * Clears the in-game scene and releases the registry's contents; ClearScene tolerates a missing
 * main player and leaves the module not ready.
 */
#include "core/main_module.h"

#include "world/animation_state.h"
#include "world/player.h"

float g_fCameraDistance = 15.0f;

void CMainModule::ClearScene() {
    registry.ClearScene();
    m_bIsRobot = false;
    m_bAutoAttack = false;
    if (MainPlayer) SetState(MainPlayer, STATE_STAND);
    ready = false;
}

void CMainModule::Release() {
    IManageBase::Release();
    registry.ReleaseAll();
}
