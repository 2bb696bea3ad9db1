// Sending the edit line as a talk message: commands first, then the throttle, the word filter
// and the message itself. Nothing is shown here: the line comes back from the server.
#include <cstring>
#include <string>
#include <vector>

#include "data/text_table.h"
#include "platform/net/message_header.h"
#include "platform/win/clock.h"
#include "platform/win/code_page.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "state/scene_registry.h"
#include "ui/gui_edit.h"
#include "windows/social/chat_ui.h"
#include "world/player.h"

namespace {

#pragma pack(push, 1)
// The fixed head of a talk message; the UTF-16 text follows at 16.
struct MsgTalkHead {
    MessageHeader header;
    int32_t speakerId;
    int32_t textBytes;  // the text's units and its terminator, in bytes
    uint8_t channel;
    uint8_t speakerLength;    // in UTF-16 units
    uint8_t addresseeLength;  // in UTF-16 units; 0 outside whispers
    uint8_t bubbleStyle;
};
#pragma pack(pop)
static_assert(sizeof(MsgTalkHead) == 16 && offsetof(MsgTalkHead, textBytes) == 8 &&
              offsetof(MsgTalkHead, channel) == 12 && offsetof(MsgTalkHead, bubbleStyle) == 15);

// The separator between the speaker's name and what was said.
constexpr char16_t kSeparator = u'\uFF1A';
// Two sends closer than this draw the first warning; once warned, the player waits this long.
constexpr uint64_t kSendInterval = 1000;
constexpr uint64_t kWarnedInterval = 3000;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

bool CChatUI::SendThrottle::Allow(uint64_t now) {
    if (sent) {
        const uint64_t elapsed = now - last;
        if (!warned && elapsed <= kSendInterval) {
            warned = true;
            return false;
        }
        if (warned && elapsed <= kWarnedInterval) {
            last = now;
            return false;
        }
        warned = false;
    }
    sent = true;
    last = now;
    return true;
}

CChatUI::SendThrottle& CChatUI::Throttle() {
    // The throttle outlives the window: a new game does not forget the last send.
    static SendThrottle throttle;
    return throttle;
}

std::vector<uint8_t> CChatUI::ComposeTalk(int32_t speakerId, uint8_t channel, const std::wstring& addressee,
                                          const std::wstring& speaker, const std::wstring& spoken) {
    const std::u16string to = platform::WideToUtf16(addressee);
    const std::u16string from = platform::WideToUtf16(speaker);
    std::u16string text = to + from + kSeparator + platform::WideToUtf16(spoken);
    // The text field holds kMaxTalkUnits with the terminator; a longer text loses its end, never
    // half of a surrogate pair.
    if (text.size() > kMaxTalkUnits - 1) {
        size_t keep = kMaxTalkUnits - 1;
        if (IsHighSurrogate(text[keep - 1])) --keep;
        text.resize(keep);
    }
    const size_t addresseeLength = std::min(to.size(), text.size());
    const size_t speakerLength = std::min(from.size(), text.size() - addresseeLength);
    const size_t textBytes = 2 * text.size() + 2;
    const size_t total = (sizeof(MsgTalkHead) + textBytes + 3) & ~size_t{3};

    std::vector<uint8_t> record(total, 0);
    MsgTalkHead head{};
    head.header = MessageHeader{static_cast<uint16_t>(total), MSG_TALK};
    head.speakerId = speakerId;
    head.textBytes = static_cast<int32_t>(textBytes);
    head.channel = channel;
    head.speakerLength = static_cast<uint8_t>(speakerLength);
    head.addresseeLength = static_cast<uint8_t>(addresseeLength);
    std::memcpy(record.data(), &head, sizeof head);
    std::memcpy(record.data() + sizeof head, text.data(), 2 * text.size());
    return record;
}

void CChatUI::SendChat() {
    UI::GUIEdit* edit = ActiveEdit();
    if (!edit) return;
    const std::wstring text = edit->GetText();
    // Only the line the player sees is a command, and a command done leaves it: a command kept in
    // the hidden line would swallow every later line, and one kept in this line would be said
    // aloud the next time it is no command.
    if (HandleCommand(text)) {
        edit->Clear();
        return;
    }
    if (text.empty()) {
        if (!whisperMode_) edit->Clear();
        return;
    }
    if (!MainPlayer) return;
    if (!Throttle().Allow(platform::GetClockNowMs())) {
        AddMessage(TextTable::Instance()->GetMessage("Delay"), -1, 0, 0, CHAT_SYSTEM, 0);
        return;
    }
    const std::wstring spoken = wordFilter_.FilterText(text);
    if (spoken.empty()) return;
    const std::wstring addressee =
        whisperMode_ && nameEdit_.Get() ? nameEdit_.Get()->GetText() : std::wstring();
    const std::vector<uint8_t> record = ComposeTalk(g_nMainPlayerID, sendChannel_, addressee,
                                                    platform::AnsiToWideText(MainPlayer->GetName()), spoken);
    if (g_pNetClient) g_pNetClient->Send(record.data(), static_cast<int>(record.size()));
    edit->Clear();
}
