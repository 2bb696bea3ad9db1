#include "app/module_switch.h"

#include <array>

#include "app/adapter_module.h"
#include "app/application.h"
#include "app/disconnect_module.h"
#include "app/frame_tick.h"
#include "app/loading_module.h"
#include "app/logo_module.h"
#include "app/main_module.h"
#include "app/waitting_module.h"
#include "login/login_module.h"
#include "login/login_previews.h"
#include "platform/win/clock.h"
#include "protocol/log_print.h"
#include "ui/igui_manager.h"
#include "world/avatar_skin_rects.h"

IManageBase* g_pCurModule = nullptr;

namespace {

// The module objects exist before the client starts, in this order, as process-wide statics:
// the logo module's constructor reads the client version and starts the login throttle.
CLogoModule g_logoModule;
CLoginModule g_loginModule;
CAdapterModule g_adapterModule;
CMainModule g_mainModule;
CLoadingModule g_loadingModule;
CWaittingModule g_waittingModule;
CDisconnectModule g_disconnectModule;

// The world, the windows and the handlers reach the main module's state without the module.
struct MainModuleStateNaming {
    MainModuleStateNaming() { SetMainModuleState(&g_mainModule); }
} g_mainModuleStateNaming;

IManageBase* const kOwnModules[] = {nullptr,           &g_logoModule, &g_loginModule,
                                    &g_adapterModule,  &g_mainModule, &g_loadingModule,
                                    &g_waittingModule, nullptr,       &g_disconnectModule};
// What tests put in the modules' places.
std::array<IManageBase*, 9> g_replacements{};

void ShowGUI() {
    if (g_pGUIManager) g_pGUIManager->SetVisible(true);
}

void SetReceiver(IManageBase* module) {
    if (g_pGUIManager) g_pGUIManager->SetEventReceiver(module);
}

}  // namespace

CMainModule& GetMainModule() { return g_mainModule; }

CLogoModule& GetLogoModule() { return g_logoModule; }

IManageBase* GetModule(int32_t id) {
    if (id < 0 || id >= static_cast<int32_t>(g_replacements.size())) return nullptr;
    return g_replacements[static_cast<size_t>(id)] ? g_replacements[static_cast<size_t>(id)]
                                                   : kOwnModules[static_cast<size_t>(id)];
}

void SetModule(int32_t id, IManageBase* module) {
    if (id < 0 || id >= static_cast<int32_t>(g_replacements.size())) return;
    g_replacements[static_cast<size_t>(id)] = module;
}

void SwitchModule() {
    int32_t id = g_nNextModuleID;
    g_nCurModuleID = id;
    g_nNextModuleID = MODULE_NULL;
    IManageBase* module = GetModule(id);
    switch (id) {
        case MODULE_LOGO:
            LogPrint("startup LOGO module ...");
            SetReceiver(module);
            ShowGUI();
            break;
        case MODULE_LOGIN:
            LogPrint("startup LOGIN module ...");
            SetReceiver(module);
            break;
        case MODULE_ADAPTER:
            LogPrint("startup ADAPTER module ...");
            SetReceiver(module);
            break;
        case MODULE_MAIN:
            LogPrint("startup MAIN module ...");
            ShowGUI();
            SetReceiver(module);
            break;
        case MODULE_LOADING:
            LogPrint("startup LOADING module ...");
            SetReceiver(module);
            break;
        case MODULE_WAITTING:
            LogPrint("startup WAITTING module ...");
            break;
        case MODULE_QUIT:
            ShutdownApplication();
        case MODULE_DISCONNECT:
            LogPrint("startup DISCONNECT module ...");
            // The game's own box over the screen as it stood: a box of the system's would stop
            // the game's drawing and input (an exit countdown's box among them) until answered.
            if (module == &g_disconnectModule) g_disconnectModule.Start(g_pCurModule);
            SetReceiver(module);
            break;
        default:
            // Unknown ids make no module current, as id 0 does.
            LogPrint("ERROR: startup NULL module ...");
            module = nullptr;
            break;
    }
    g_pCurModule = module;
    if (g_pCurModule && !g_bSkipModuleEnter) g_pCurModule->Enter();
    // Every start of the game screen on a map, entered or not, tells the server and takes the
    // map's walk grid for path searches.
    if (auto* main = dynamic_cast<CMainModule*>(g_pCurModule)) {
        main->SendEnterScene();
        main->CopyWalkGrid();
    }
    g_nUIClock = platform::timeGetTime();
    // Cleared last: a switch asked for inside Enter is dropped.
    g_bSwitchModule = false;
}

void ReleaseModules() {
    GetModule(MODULE_LOGO)->ready = false;
    GetModule(MODULE_LOGIN)->Release();
    GetModule(MODULE_MAIN)->Release();
    GetModule(MODULE_LOADING)->ready = false;
    GetModule(MODULE_WAITTING)->ready = false;
    g_disconnectModule.Release();
    delete g_pAvatarSkinRects;
    g_pAvatarSkinRects = nullptr;
}
