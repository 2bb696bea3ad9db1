/*
 * Moves the client from the login server to the game server chosen for the player.
 * OnGameServerReady decodes the hand-over, ends the wait for the server choice and stops at a
 * notice when the server is busy. Otherwise it closes the login connection, looks the id up in the
 * server list and connects the same client to the new address. Success leads to the role page with
 * the ticket kept; failure goes through ReturnToLoginPage.
 */
#include "login/game_server_ready.h"

#include <cstring>

#include "data/text_table.h"
#include "login/game_server_list.h"
#include "login/login_camera_glide.h"
#include "login/login_module_manager.h"
#include "login/select_role_page_ui.h"
#include "protocol/log_print.h"
#include "protocol/message_pump.h"
#include "protocol/message_reader.h"
#include "state/module_request.h"
#include "windows/services/login_box.h"
#include "windows/services/message_box_ui.h"

namespace {

// The listed entry of the hand-over's server id, tracing the walk over the list.
const GameServerEntry* FindListed(uint8_t serverId) {
    // Logs one line for each entry it passes: an id found third gives two mismatch lines and one
    // match.
    for (const GameServerEntry& entry : GetGameServerList()) {
        if (entry.serverId == serverId) {
            LogPrint("Server ID 一样");
            return &entry;
        }
        LogPrint("Server ID 不一样");
    }
    return nullptr;
}

// The login connection is already closed: the player starts again from the login page, told
// that the server is not open, rather than left on a server page that can no longer send.
void ReturnToLoginPage() {
    CLoginModuleManager* pages = CLoginModuleManager::GetInstance();
    pages->ResetRolePage();
    pages->SetPage(LOGIN_PAGE_LOGIN);
    RequestModule(MODULE_LOGIN);
    ReplaceLoginBox(MSGBOX_LOGIN_WAIT, MSGBOX_OK, TextTable::Instance()->GetMessage("ServerNotOpen"));
}

}  // namespace

std::optional<GameServerReady> DecodeGameServerReady(const NetPacket& packet) {
    MsgGameServerReady record;
    if (!MessageReader(packet).Bytes(0, sizeof record, &record)) return std::nullopt;
    GameServerReady ready;
    ready.serverId = record.serverId;
    std::memcpy(ready.address, record.address, strnlen(record.address, sizeof record.address));
    ready.port = record.port;
    ready.busy = record.busy != 0;
    std::memcpy(ready.ticket, record.ticket, sizeof ready.ticket);
    return ready;
}

void OnGameServerReady(const NetPacket& packet) {
    LogPrint("MSG_GAMESERVER_READY");
    std::optional<GameServerReady> ready = DecodeGameServerReady(packet);
    if (!ready) return;
    // Done before the busy test, so a busy answer ends the wait as well.
    if (CLoginModuleManager* pages = CLoginModuleManager::Find())
        pages->watch.Answered(LoginRequest::kServerChoice);
    // A busy answer leaves the login connection open.
    if (ready->busy) {
        OpenLoginBox(MSGBOX_NOTICE, MSGBOX_OK, TextTable::Instance()->GetMessage("ServerBusy"));
        return;
    }
    LogPrint("GS_server 可以登录");
    if (!g_pNetClient) return;
    // Closed before the lookup, so an unlisted id also has to go back to the login page.
    g_pNetClient->Close();
    if (!FindListed(ready->serverId)) {
        ReturnToLoginPage();
        return;
    }
    g_pNetClient->Init(ready->address, ready->port);
    if (!g_pNetClient->Connect()) {
        LogPrint("Connect GS_server failed");
        ReturnToLoginPage();
        return;
    }
    CLoginModuleManager* pages = CLoginModuleManager::GetInstance();
    pages->SetPage(LOGIN_PAGE_ROLE);
    GlideLoginCamera();
    // The ticket is stored in the manager because the decoded message ends with this call.
    std::memcpy(pages->loginTicket, ready->ticket, sizeof pages->loginTicket);
    RequestModule(MODULE_ADAPTER);
    CSelectRolePageUI* roles = CSelectRolePageUI::Find();
    if (roles) roles->StartRoleListTimer();
    OpenLoginBox(MSGBOX_QUEUEING, MSGBOX_NO_BUTTON, TextTable::Instance()->GetMessage("Queueing"));
    if (roles) roles->StartRoleListTimer();
}
