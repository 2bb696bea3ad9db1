#include "login/role_messages.h"

#include <cctype>
#include <cstdio>

#include "data/text_table.h"
#include "login/login_module_manager.h"
#include "login/role_pages.h"
#include "platform/net/net_packet.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "windows/services/login_box.h"
#include "windows/services/message_box_ui.h"

namespace {

constexpr size_t kCountOffset = 4;
constexpr size_t kResultOffset = 8;

enum ManageResult : int32_t {
    kRoleCreated = 1,
    kNameLength = 2,
    kNameIllegal = 3,
    kSecondRole = 4,
    kNameTaken = 5,
    kCannotDelete = 6,
    kDeleteError = 7,
    kRoleDeleted = 8,
    kCannotDeleteYet = 9,
    kCannotDeleteYet2 = 10,
};

void ShowNotice(const char* key) {
    OpenLoginBox(MSGBOX_NOTICE, MSGBOX_OK, TextTable::Instance()->GetMessage(key));
}

void BackToCreation(int32_t nameError) {
    if (IRolePages* pages = GetRolePages()) pages->ReturnToCreation(nameError);
}

}  // namespace

void OnRoleInfo(const NetPacket& packet) {
    LogPrint("MSG_ROLE_INFO");
    HideLoginBox();
    IRolePages* pages = GetRolePages();
    if (!pages) return;
    pages->StopRoleListTimer();
    const MessageReader reader(packet);
    if (reader.U8(kCountOffset) == 0) return;
    pages->ShowRoleList(packet.GetData(), packet.GetSize());
}

void OnManageReturn(const NetPacket& packet) {
    LogPrint("MSG_MANAGE_RETURN");
    const int32_t result = MessageReader(packet).I32(kResultOffset);
    CLoginModuleManager* manager = CLoginModuleManager::Find();
    // Whatever the result, the deletion or creation sent first is answered, and only that.
    if (manager) manager->watch.Answered(LoginRequest::kRoleChange);
    // While an entry into the world waits, the box stays its notice: neither this answer nor a
    // refusal's notice takes it away.
    if (!manager || !manager->watch.IsAwaiting(LoginRequest::kEntry)) HideLoginBox();
    switch (result) {
        case kRoleCreated:
            if (IRolePages* pages = GetRolePages()) pages->ListCreatedRole();
            break;
        case kNameLength:
            BackToCreation(1);
            break;
        case kNameIllegal:
            BackToCreation(2);
            break;
        case kSecondRole:
            BackToCreation(5);
            break;
        case kNameTaken:
            BackToCreation(3);
            break;
        case kCannotDelete:
            ShowNotice("CanNotDeleteRole");
            break;
        case kDeleteError:
            ShowNotice("DeleteRoleError");
            break;
        case kRoleDeleted:
            if (IRolePages* pages = GetRolePages()) pages->RoleDeleted();
            break;
        case kCannotDeleteYet:
        case kCannotDeleteYet2:
            ShowNotice("CanNotDeleteRole1");
            break;
        default: {
            // The chat window that shows this notice in the game does not exist at the login
            // stage: the error is logged.
            char key[32];
            std::snprintf(key, sizeof key, "error_%.4x", static_cast<unsigned>(result));
            for (char* c = key; *c; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
            LogPrint("MSG_MANAGE_RETURN: unknown result %d (%s)", result, key);
            break;
        }
    }
}
