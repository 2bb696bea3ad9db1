/*
 * Shows the player's place in the queue: the position is decoded, appended to a text from the
 * table, cut to length and set in the message box, provided that box is already shown.
 */
#include "login/login_queue.h"

#include <string>

#include "data/text_table.h"
#include "platform/win/code_page.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "windows/services/login_box.h"
#include "windows/services/message_box_ui.h"

namespace {

// The position's text: at most 63 bytes of the system code page, then at most 63 characters.
constexpr size_t kTextBytes = 63;
constexpr size_t kTextCharacters = 63;

}  // namespace

std::optional<int32_t> DecodeLoginQueue(const NetPacket& packet) {
    MsgLoginQueue record;
    // The whole 8-byte record is read at once, so a shorter message yields no position.
    if (!MessageReader(packet).Bytes(0, sizeof record, &record)) return std::nullopt;
    return record.position;
}

void OnLoginQueue(const NetPacket& packet) {
    LogPrint("MSG_LOGIN_QUEUE");
    std::optional<int32_t> position = DecodeLoginQueue(packet);
    if (!position || !IsLoginBoxShown()) return;
    std::string text = platform::WideToAnsiText(TextTable::Instance()->GetMessage("YourPosition")) +
                       std::to_string(*position);
    // The cut takes from the end, where the number stands, so the table's text has to leave room
    // for it within the 63 bytes.
    text.resize(platform::AnsiPrefixLength(text, kTextBytes));
    std::wstring wide = platform::AnsiToWideText(text);
    if (wide.size() > kTextCharacters) wide.resize(kTextCharacters);
    if (MessageBoxUI* box = MessageBoxUI::Find()) box->SetText(wide.c_str());
}
