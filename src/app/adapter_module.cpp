/*
 * Runs the game server stage through the login pages' singletons; each tick pumps network messages
 * first, so the page checks see what those messages changed.
 */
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
    // A lost connection is kept as a flag, so the remaining checks still run in that tick.
    const bool lost = ProcessNetMessages() == -1;
    CLoginModuleManager* pages = CLoginModuleManager::GetInstance();
    pages->watch.Watch(lost);
    if (CSelectRolePageUI* roles = CSelectRolePageUI::Find()) roles->CheckRoleListTimeout();
    if (pages->GetPage() == LOGIN_PAGE_ENTER_GAME) RequestModule(MODULE_LOADING);
}
