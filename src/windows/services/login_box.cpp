/*
 * Thin wrappers that look the message box up on each call, so without one they do nothing or
 * answer false.
 */
#include "windows/services/login_box.h"

#include "windows/services/message_box_ui.h"

bool OpenLoginBox(int32_t action, int32_t buttons, const wchar_t* text) {
    MessageBoxUI* box = MessageBoxUI::Find();
    if (!box || box->IsShown()) return false;
    box->Open(action, buttons, text);
    return true;
}

void ReplaceLoginBox(int32_t action, int32_t buttons, const wchar_t* text) {
    MessageBoxUI* box = MessageBoxUI::Find();
    if (!box) return;
    // The old action has to go before Open is called; a box that answers Queues() keeps it.
    if (box->IsShown() && !box->Queues()) box->ClearAction();
    box->Open(action, buttons, text);
}

bool IsLoginBoxShown() {
    const MessageBoxUI* box = MessageBoxUI::Find();
    return box && box->IsShown();
}

void HideLoginBox() {
    if (MessageBoxUI* box = MessageBoxUI::Find()) box->Show(false);
}
