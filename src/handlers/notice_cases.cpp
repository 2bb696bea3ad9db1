/*
 * Turns two server messages into notices of the PERSONAL_MSG_OTHER kind. Each handler logs, stops
 * unless the main module is current, and then gives AddOtherNotice a callable that reads the
 * fields and joins the line.
 */
#include "handlers/notice_cases.h"

#include <string>

#include "data/text_table.h"
#include "handlers/notice_text.h"
#include "handlers/social_notice.h"
#include "platform/win/code_page.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "state/module_request.h"

namespace {

// A guild's or a member's name as the server sends it, up to its terminator or the message's end.
constexpr size_t kGuildNameCapacity = 64;

// Text is a callable, passed on without being called here, so whether the line gets built is left
// to PostSocialNotice.
template <class Text>
void AddOtherNotice(const Text& text) {
    PostSocialNotice(PERSONAL_MSG_OTHER, text);
}

const wchar_t* NoticeKeyText(const char* key) { return TextTable::Instance()->GetMessage(key); }

}  // namespace

void OnAddExp(const NetPacket& packet) {
    LogPrint("MSG_ADD_EXP");
    if (g_nCurModuleID != MODULE_MAIN) return;
    MessageReader m(packet);
    AddOtherNotice([&] { return JoinText({NoticeKeyText("GetEXP"), WideNumber(m.I32(4))}); });
}

void OnConsortiaMemberAdd(const NetPacket& packet) {
    LogPrint("MSG_CONSORTIA_MEMBER_ADD_MSG");
    if (g_nCurModuleID != MODULE_MAIN) return;
    MessageReader m(packet);
    const auto wideName = [&m] {
        char name[kGuildNameCapacity];
        m.Text(5, 0, name, sizeof name);
        return platform::AnsiToWideText(name);
    };
    // Case 1 is the player's own joining, and the name is the guild's; case 0 names the new
    // member. Other values post nothing.
    switch (m.U8(4)) {
        case 1:
            AddOtherNotice([&] {
                return JoinText(
                    {NoticeKeyText("CongratulateYouJoin"), wideName(), NoticeKeyText("Consortia")});
            });
            break;
        case 0:
            AddOtherNotice([&] { return JoinText({wideName(), NoticeKeyText("MemberJoinConsortia")}); });
            break;
        default:
            break;
    }
}
