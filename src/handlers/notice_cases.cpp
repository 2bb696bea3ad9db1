#include "handlers/notice_cases.h"

#include <string>

#include "data/text_table.h"
#include "platform/win/code_page.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "state/module_request.h"
#include "windows/social/special_msg_ui.h"

namespace {

// A guild's or a member's name as the server sends it, up to its terminator or the message's end.
constexpr size_t kGuildNameCapacity = 64;

void AddOtherNotice(const std::wstring& text) {
    if (CSpecialMsgUI* notices = CSpecialMsgUI::Find()) notices->AddMessage(PERSONAL_MSG_OTHER, text.c_str());
}

std::wstring NoticeKeyText(const char* key) { return TextTable::Instance()->GetMessage(key); }

}  // namespace

void OnAddExp(const NetPacket& packet) {
    LogPrint("MSG_ADD_EXP");
    if (g_nCurModuleID != MODULE_MAIN) return;
    MessageReader m(packet);
    AddOtherNotice(NoticeKeyText("GetEXP") + std::to_wstring(m.I32(4)));
}

void OnConsortiaMemberAdd(const NetPacket& packet) {
    LogPrint("MSG_CONSORTIA_MEMBER_ADD_MSG");
    if (g_nCurModuleID != MODULE_MAIN) return;
    MessageReader m(packet);
    char name[kGuildNameCapacity];
    m.Text(5, 0, name, sizeof name);
    const std::wstring wideName = platform::AnsiToWideText(name);
    switch (m.U8(4)) {
        case 1:
            AddOtherNotice(NoticeKeyText("CongratulateYouJoin") + wideName + NoticeKeyText("Consortia"));
            break;
        case 0:
            AddOtherNotice(wideName + NoticeKeyText("MemberJoinConsortia"));
            break;
        default:
            break;
    }
}
