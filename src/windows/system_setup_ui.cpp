#include "windows/system_setup_ui.h"

#include "platform/win/message_loop.h"

CSystemSetupUI* CSystemSetupUI::GetInstance() {
    static CSystemSetupUI instance;
    return &instance;
}

void CSystemSetupUI::RequestExit() { platform::PostQuitMessage(0); }
