#include "handlers/team_cases.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "data/text_table.h"
#include "platform/net/net_packet.h"
#include "platform/win/code_page.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "state/main_module_state.h"
#include "windows/services/message_box_ui.h"
#include "windows/services/pending_request.h"
#include "windows/social/consortia_ui.h"
#include "windows/status/target_info.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

constexpr size_t kName = 8;
constexpr size_t kNameWidth = 64;
constexpr size_t kInvitedName = 72;
// The inviter's name takes at most this many characters of the question.
constexpr size_t kQuestionNameCharacters = 63;
constexpr size_t kAsker = 4;
constexpr uint8_t kTargetWindow = 1;
constexpr uint8_t kGuildWindow = 2;
constexpr size_t kTipFirst = 4;
constexpr size_t kTipSecond = 132;
constexpr int32_t kOtherNotice = 6;

// Queues the question of a party request: the other party's name, then the text of `key`. The
// question is put together in the code page: the name comes from a field of 64 bytes, so it never
// reaches the question's limit of 63 characters. A name beyond plain ASCII goes to the wide form
// and back, so that bytes which do not decode read as they would in a wide question.
void QueueTeamRequest(const MessageReader& m, const char* key, int32_t code) {
    // The queue lives from the game screen's entry to its release.
    PendingRequestStack* requests = GetMainModuleState().pendingRequests;
    if (!requests) return;
    char name[kNameWidth];
    m.Text(kName, kNameWidth, name, sizeof name);
    static_assert(kNameWidth - 1 <= kQuestionNameCharacters);
    const std::string_view nameText(name);
    const bool ascii = std::all_of(nameText.begin(), nameText.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    PendingQuestion question;
    if (ascii)
        question.Append(nameText);
    else
        question.Append(platform::WideToAnsiText(platform::AnsiToWideText(nameText)));
    question.Append(TextTable::Instance()->GetMessageAnsi(key));
    auto* requestText = new PendingRequestText();
    requestText->Set(name, MainPlayer->GetName().c_str(), question.c_str());
    PushPendingRequest(*requests, new PendingRequest(requestText, code));
}

}  // namespace

void OnTeam(const NetPacket& packet) {
    LogPrint("MSG_TEAM");
    if (!MainPlayer) return;
    const MessageReader m(packet);
    char invited[kNameWidth];
    m.Text(kInvitedName, kNameWidth, invited, sizeof invited);
    if (MainPlayer->GetName() != invited) return;
    MainPlayer->SetTeamInviter(packet);
    QueueTeamRequest(m, "TeamMsg", MSGBOX_TEAM_INVITATION);
}

void OnTeamRequest(const NetPacket& packet) {
    // Traced as the invitation is.
    LogPrint("MSG_TEAM");
    if (!MainPlayer) return;
    MainPlayer->SetTeamInviter(packet);
    QueueTeamRequest(MessageReader(packet), "TeamRequest", MSGBOX_TEAM_REQUEST);
}

void OnTeamInfo(const NetPacket& packet) {
    LogPrint("MSG_TEAMINFO");
    const MessageReader m(packet);
    const int32_t state = m.U8(69) == 0 ? 1 : (m.U8(70) != 0 ? 0 : 2);
    const uint8_t asker = m.U8(kAsker);
    if (asker == kTargetWindow) {
        if (TargetInfo* target = TargetInfo::Find()) target->ShowTeamText(state);
    } else if (asker == kGuildWindow) {
        if (CConsortiaUI* guild = CConsortiaUI::Find()) guild->SetTeamButtonState(state);
    }
}

void OnTeamReflash(const NetPacket& packet) {
    LogPrint("MSG_TEAM_REFLASH");
    if (MainPlayer) MainPlayer->RefreshTeam(packet);
}

void OnTeamDelete(const NetPacket&) {
    LogPrint("MSG_TEAM_DELETE");
    if (MainPlayer) MainPlayer->ClearTeam();
}

void OnTeamDestroy(const NetPacket&) {
    LogPrint("MSG_TEAM_DESTROY");
    if (MainPlayer) MainPlayer->ClearTeam();
}

void OnTeamTip(const NetPacket& packet) {
    LogPrint("MSG_TEAM_TIP");
    // The tip is only read for a feed that shows it.
    if (!WorldEvents().Heard<PlayerNotice>()) return;
    const MessageReader m(packet);
    const std::u16string first = m.Text16(kTipFirst, kTipSecond - kTipFirst);
    const std::u16string second = m.Text16(kTipSecond, 0);
    const std::wstring text = platform::Utf16LeToWide(first.data(), first.size()) +
                              platform::Utf16LeToWide(second.data(), second.size());
    WorldEvents().Raise(PlayerNotice{.channel = kOtherNotice, .text = text.c_str()});
}
