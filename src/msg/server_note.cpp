/*
 * Shows a note from the server: the text is cut out of the packet, widened from ANSI, and put into
 * the message box already on screen or, when none is shown, into a newly opened notice box.
 */
#include "msg/server_note.h"

#include "login/login_box.h"
#include "msg/log_print.h"
#include "msg/message_reader.h"
#include "platform/net/message_header.h"
#include "platform/win/code_page.h"
#include "windows/message_box_ui.h"

namespace {

// The note's field: 63 bytes of text and the terminator.
constexpr size_t kNoteBytes = 64;

}  // namespace

std::string DecodeServerNote(const NetPacket& packet) {
    char text[kNoteBytes];
    size_t length = MessageReader(packet).Text(sizeof(MessageHeader), kNoteBytes, text, sizeof text);
    // Built from the length that Text returned, so the string doesn't depend on a terminator in
    // the buffer.
    return std::string(text, length);
}

void OnServerNote(const NetPacket& packet) {
    LogPrint("MSG_SERVER_NOTE");
    std::wstring note = platform::AnsiToWideText(DecodeServerNote(packet));
    // A box that exists but is hidden doesn't count: the note then goes through OpenLoginBox.
    if (MessageBoxUI* box = MessageBoxUI::Find(); box && box->IsShown()) {
        box->SetText(note.c_str());
        box->SetButtons(MSGBOX_OK);
    } else {
        OpenLoginBox(MSGBOX_NOTICE, MSGBOX_OK, note.c_str());
    }
}
