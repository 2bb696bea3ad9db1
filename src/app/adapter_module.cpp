#include "app/adapter_module.h"

#include "login/bill_board_page_ui.h"
#include "login/game_server_login.h"
#include "login/login_module_manager.h"
#include "login/select_role_page_ui.h"
#include "protocol/message_pump.h"
#include "state/module_request.h"

bool CAdapterModule::OnEvent(UI::GUIEvent* event) {
    CLoginModuleManager::GetInstance()->OnKey(event);
    return false;
}

void CAdapterModule::Enter() {
    SendGameServerLogin(CBillBoardPageUI::KeptAccount(), CLoginModuleManager::GetInstance()->loginTicket);
    ready = true;
}

void CAdapterModule::TickUI() {
    const bool lost = ProcessNetMessages() == -1;
    // The role page is the login stage's: without it there is nothing to tell or watch.
    if (CSelectRolePageUI* roles = CSelectRolePageUI::Find()) {
        if (lost) roles->ShowDisconnect();
        roles->CheckRoleListTimeout();
    }
    if (CLoginModuleManager::GetInstance()->GetPage() == LOGIN_PAGE_ENTER_GAME) RequestModule(MODULE_LOADING);
}
