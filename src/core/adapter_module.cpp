/*
 * Sends the game server login on entry, then pumps messages each interface step until the login
 * pages reach LOGIN_PAGE_ENTER_GAME, which requests the loading module.
 */
#include "core/adapter_module.h"

#include "core/bill_board_page_ui.h"
#include "core/login_module_manager.h"
#include "core/module_switch.h"
#include "core/select_role_page_ui.h"
#include "msg/game_server_login.h"
#include "msg/message_pump.h"

bool CAdapterModule::OnEvent(UI::GUIEvent* event) {
    CLoginModuleManager::GetInstance()->OnKey(event);
    // The manager sees the event, but it is still reported as unhandled.
    return false;
}

void CAdapterModule::Enter() {
    SendGameServerLogin(CBillBoardPageUI::GetInstance()->account,
                        CLoginModuleManager::GetInstance()->loginTicket);
    ready = true;
}

void CAdapterModule::TickUI() {
    CSelectRolePageUI* roles = CSelectRolePageUI::GetInstance();
    if (ProcessNetMessages() == -1) roles->ShowDisconnect();
    // Also checked in the step that shows the disconnect.
    roles->CheckRoleListTimeout();
    if (CLoginModuleManager::GetInstance()->GetPage() == LOGIN_PAGE_ENTER_GAME) RequestModule(MODULE_LOADING);
}
