#include "login/login_module.h"

#include "app/logo_module.h"
#include "app/window_table.h"
#include "login/login_module_manager.h"
#include "login/login_previews.h"
#include "login/wait_login_page_ui.h"
#include "protocol/message_pump.h"
#include "state/engine_handles.h"
#include "v3d/d3d9/overlay.h"
#include "windows/status/hot_key.h"

bool CLoginModule::OnEvent(UI::GUIEvent* event) {
    // The hot keys that work on the login pages too (the screenshot) see the keys first.
    if (HotKey* keys = HotKey::Find()) keys->OnEvent(event);
    CLoginModuleManager::GetInstance()->OnKey(event);
    return true;
}

void CLoginModule::Enter() {
    BuildPreviewAvatars();
    ready = true;
    MakeWindows(WindowPhase::LoginModule);
}

void CLoginModule::Render() {
    // Back on the login page from a later one, it looks as it did before the first login.
    const int32_t page = CLoginModuleManager::GetInstance()->GetPage();
    if (page == LOGIN_PAGE_LOGIN || page == LOGIN_PAGE_WAIT) DrawTitleTexts();
    if (g_pLogoOverlay) g_pLogoOverlay->render();
}

void CLoginModule::TickUI() {
    const bool lost = ProcessNetMessages() == -1;
    if (CWaitLoginPageUI* wait = CWaitLoginPageUI::Find()) wait->Update();
    // The server list stands on the login connection: on the other pages of this module there is
    // none to watch.
    CLoginModuleManager* pages = CLoginModuleManager::GetInstance();
    if (pages->GetPage() == LOGIN_PAGE_SERVER) pages->watch.Watch(lost);
}

void CLoginModule::Release() {
    ready = false;
    DestroyWindows(WindowPhase::LoginModule);
}
