#include "login/login_return_info.h"

#include <cstdio>
#include <cstdlib>

#include "data/text_table.h"
#include "login/login_module_manager.h"
#include "login/wait_login_page_ui.h"
#include "protocol/log_print.h"
#include "protocol/message_pump.h"
#include "protocol/message_reader.h"
#include "state/module_request.h"
#include "windows/services/login_box.h"
#include "windows/services/message_box_actions.h"
#include "windows/services/message_box_ui.h"

namespace {

// An account or address the server refuses: OK quits the client.
void RefuseWithQuit(const char* key) {
    MessageBoxActions::Register(
        MSGBOX_QUIT,
        [](MessageBoxUI&) {
            RequestModule(MODULE_QUIT);
            return false;
        },
        nullptr);
    ReplaceLoginBox(MSGBOX_QUIT, MSGBOX_OK, TextTable::Instance()->GetMessage(key));
}

// A client version the server no longer accepts: OK ends the process at once, without a
// shutdown that would first walk the whole login stage.
void RefuseVersion() {
    MessageBoxActions::Register(
        MSGBOX_END_PROCESS,
        [](MessageBoxUI&) -> bool {
            std::fflush(nullptr);
            std::_Exit(0);
        },
        nullptr);
    ReplaceLoginBox(MSGBOX_END_PROCESS, MSGBOX_OK, TextTable::Instance()->GetMessage("VersionError"));
}

// The wait page's part of the answer, while the login stage has the page.
void AnswerWait(int32_t result) {
    if (CWaitLoginPageUI* wait = CWaitLoginPageUI::Find()) wait->OnLoginResult(result);
}

void EndWait() {
    if (CWaitLoginPageUI* wait = CWaitLoginPageUI::Find()) wait->ClearTimeOut();
}

}  // namespace

std::optional<uint8_t> DecodeLoginReturnInfo(const NetPacket& packet) {
    MsgLoginReturnInfo record;
    if (!MessageReader(packet).Bytes(0, sizeof record, &record)) return std::nullopt;
    return record.result;
}

void OnLoginReturnInfo(const NetPacket& packet) {
    LogPrint("MSG_LOGIN_RETURN_INFO");
    std::optional<uint8_t> result = DecodeLoginReturnInfo(packet);
    if (!result) return;
    HideLoginBox();
    if (*result != LOGIN_RETURN_ACCEPTED && g_pNetClient) g_pNetClient->Close();
    switch (*result) {
        case LOGIN_RETURN_ACCEPTED:
            // A new login connection: its loss is news, whatever an earlier one's notice spent.
            if (CLoginModuleManager* pages = CLoginModuleManager::Find()) pages->watch.ArmDisconnectNotice();
            AnswerWait(LOGIN_RESULT_ACCEPTED);
            break;
        // The refusals that end the client answer the wait too: left running, its time-out
        // would replace their box with "LinkTimeOut" although the server did answer.
        case LOGIN_RETURN_ACCOUNT_UNUSABLE:
            EndWait();
            RefuseWithQuit("AccountUnuse");
            break;
        case LOGIN_RETURN_IP_UNUSABLE:
            EndWait();
            RefuseWithQuit("IPUnuse");
            break;
        case LOGIN_RETURN_VERSION_ERROR:
            EndWait();
            RefuseVersion();
            break;
        // The server's way of leaving the client to its time-out.
        case LOGIN_RETURN_SILENT:
            break;
        default:
            AnswerWait(LOGIN_RESULT_WRONG);
            break;
    }
}
