/*
 * Releases the application, then puts the client's lasting globals back to their starting values,
 * so that start-up can run again in the same process.
 */
#include "app/client_state.h"

#include "app/application.h"
#include "app/loading_module.h"
#include "app/module_switch.h"
#include "effects/particle_random.h"
#include "login/game_server_list.h"
#include "login/login_scene.h"
#include "login/role_appearance_page_ui.h"
#include "state/client_config.h"

void ResetClientState() {
    ReleaseApplication();
    GetGameServerList().clear();
    g_nMapIndex = 1000;
    // Differs from g_nMapIndex, so the loading module's comparison (1000 against -1) loads the
    // next map.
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
