#include "login/server_note.h"

#include "platform/net/message_header.h"
#include "platform/win/code_page.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "windows/services/message_box_ui.h"

namespace {

// The note's field: 63 bytes of text and the terminator.
constexpr size_t kNoteBytes = 64;

}  // namespace

std::string DecodeServerNote(const NetPacket& packet) {
    char text[kNoteBytes];
    size_t length = MessageReader(packet).Text(sizeof(MessageHeader), kNoteBytes, text, sizeof text);
    return std::string(text, length);
}

void OnServerNote(const NetPacket& packet) {
    LogPrint("MSG_SERVER_NOTE");
    // Without the box there is no one to read the note to.
    MessageBoxUI* box = MessageBoxUI::Find();
    if (box == nullptr) return;
    std::wstring note = platform::AnsiToWideText(DecodeServerNote(packet));
    // Behind the quit countdown the note waits as a notice of its own.
    if (box->IsShown() && !box->Queues()) {
        box->SetText(note.c_str());
        box->SetButtons(MSGBOX_OK);
    } else {
        box->Open(MSGBOX_NOTICE, MSGBOX_OK, note.c_str());
    }
}
