/*
 * Puts notices into the one shared message box: one way yields to a box already shown, the other
 * takes it over.
 */
#include "login/login_box.h"

#include "windows/message_box_ui.h"

bool OpenLoginBox(int32_t action, int32_t buttons, const wchar_t* text) {
    MessageBoxUI* box = MessageBoxUI::GetInstance();
    if (box->IsShown()) return false;
    box->Open(action, buttons, text);
    return true;
}

void ReplaceLoginBox(int32_t action, int32_t buttons, const wchar_t* text) {
    MessageBoxUI* box = MessageBoxUI::GetInstance();
    if (box->IsShown()) box->ClearAction();
    box->Open(action, buttons, text);
}

// HasInstance is asked first, so a mere question never makes the box.
bool IsLoginBoxShown() { return MessageBoxUI::HasInstance() && MessageBoxUI::GetInstance()->IsShown(); }

void HideLoginBox() {
    if (MessageBoxUI::HasInstance()) MessageBoxUI::GetInstance()->Hide();
}
