/*
 * Shows the loading screen's behaviour: events pass through to the login manager, and messages are
 * still pumped, with the pump's result ignored here.
 */
#include "core/loading_module.h"

#include "core/login_module_manager.h"
#include "core/main_module.h"
#include "msg/message_pump.h"
#include "windows/auto_seek_way_ui.h"

int32_t g_nMapIndex = 1000;

bool CLoadingModule::OnEvent(UI::GUIEvent* event) {
    CLoginModuleManager::GetInstance()->OnKey(event);
    return false;
}

void CLoadingModule::Enter() {
    ready = true;
    g_fCameraDistance = 20.0f;
    CAutoSeekWayUI::GetInstance()->Init();
}

void CLoadingModule::TickUI() { ProcessNetMessages(); }
