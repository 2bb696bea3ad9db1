/*
 * Puts the client's global state back to its starting values, releasing the application first and
 * reloading nothing of the old session. Both module ids become MODULE_NULL and the pending flag
 * drops, so no earlier switch request survives.
 */
#include "core/client_state.h"

#include "core/application.h"
#include "core/client_config.h"
#include "core/loading_module.h"
#include "core/module_switch.h"
#include "effects/particle_random.h"
#include "login/login_scene.h"
#include "login/role_appearance_page_ui.h"
#include "msg/game_server_list.h"

void ResetClientState() {
    ReleaseApplication();
    GetGameServerList().clear();
    g_nMapIndex = 1000;
    g_nLoadedMapIndex = -1;
    g_strRegionName.clear();
    g_bLoginSceneReleased = false;
    NewRoleFlag = 0;
    g_bSkipModuleEnter = false;
    g_pCurModule = nullptr;
    g_nCurModuleID = MODULE_NULL;
    g_nNextModuleID = MODULE_NULL;
    g_bSwitchModule = false;
    RestartParticleRandom();
    ResetClientConfig();
}
