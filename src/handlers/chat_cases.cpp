#include "handlers/chat_cases.h"

#include <algorithm>
#include <string>

#include "data/text_table_file.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "state/module_request.h"
#include "windows/social/chat_ui.h"

namespace {

// A chat line is at most this many UTF-16 units; what follows in a longer message is not read.
constexpr size_t kMaxTalkUnits = 256;
constexpr size_t kTalkText = 16;

}  // namespace

void OnTalk(const NetPacket& packet) {
    LogPrint("MSG_TALK");
    if (g_nCurModuleID != MODULE_MAIN) return;
    CChatUI* chat = CChatUI::Find();
    if (!chat) return;
    MessageReader m(packet);
    const std::u16string line = m.Text16(kTalkText, 2 * kMaxTalkUnits);
    // The names lie within the line: lengths past it would make the window split outside it.
    const size_t first = std::min<size_t>(m.U8(13), line.size());
    const size_t second = std::min<size_t>(m.U8(14), line.size() - first);
    chat->AddMessage(textfile::ToWide(line), m.I32(4), static_cast<uint8_t>(first),
                     static_cast<uint8_t>(second), m.U8(12), m.U8(15));
}

void OnMonsterTalk(const NetPacket& packet) {
    LogPrint("_MSG_MONSTER_TALK");
    if (g_nCurModuleID != MODULE_MAIN) return;
    MessageReader m(packet);
    if (CChatUI* chat = CChatUI::Find())
        chat->AddMonsterMessage(m.U16(4), m.U16(6), m.I32(8), m.I32(12), m.I32(16));
}
