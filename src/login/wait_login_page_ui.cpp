#include "login/wait_login_page_ui.h"

#include "data/text_table.h"
#include "login/login_module_manager.h"
#include "login/page_window.h"
#include "platform/win/clock.h"
#include "protocol/message_pump.h"
#include "state/engine_handles.h"
#include "ui/gui_button.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "windows/services/login_box.h"
#include "windows/services/message_box_actions.h"
#include "windows/services/message_box_ui.h"

namespace {

// The login stage's box: either button leaves the wait. A box already on screen stays as it is.
void ShowLoginBox(const char* key, int32_t buttons) {
    OpenLoginBox(MSGBOX_LOGIN_WAIT, buttons, TextTable::Instance()->GetMessage(key));
}

// Either button of the wait's boxes gives the wait up for the login page.
bool CancelLoginWait(MessageBoxUI&) {
    if (CWaitLoginPageUI* wait = CWaitLoginPageUI::Find()) wait->Cancel();
    if (g_pNetClient) g_pNetClient->Close();
    return false;
}

}  // namespace

CWaitLoginPageUI::~CWaitLoginPageUI() { MessageBoxActions::Unregister(MSGBOX_LOGIN_WAIT); }

bool CWaitLoginPageUI::Init() {
    MessageBoxActions::Register(MSGBOX_LOGIN_WAIT, &CancelLoginWait, &CancelLoginWait);
    // The wait is its boxes and its time-out; the backdrop only dims the login scene behind them.
    // A layout without it leaves the page working, not inert, so it is looked up without Require.
    UI::IGUIElement* window =
        g_pGUIManager ? g_pGUIManager->GetElementByName("WaitLoginBackground", false) : nullptr;
    SetFrame(window);
    if (!window) return true;
    HideCloseButton(window);
    window->SetVisible(true);
    window->SetEnable(false);
    window->SetTextureRect(UI::GUIRect{0.0f, 768.0f, 0.0f, 1024.0f});
    g_pGUIManager->BringToTop(window);
    window->SetVisible(false);
    return true;
}

bool CWaitLoginPageUI::OnLoginResult(int32_t code) {
    ClearTimeOut();
    switch (code) {
        case LOGIN_RESULT_ACCEPTED:
            HideLoginBox();
            CLoginModuleManager::GetInstance()->SetPage(LOGIN_PAGE_SERVER);
            return true;
        case LOGIN_RESULT_WRONG:
            HideLoginBox();
            ShowLoginBox("AccountError", MSGBOX_OK);
            break;
        case LOGIN_RESULT_EMPTY:
            ShowLoginBox("AccountEmpty", MSGBOX_OK);
            break;
        case LOGIN_RESULT_VERIFYING:
            timeOut.seconds = kTimeOutSeconds;
            timeOut.start = platform::CalendarTime();
            ShowLoginBox("VerifyAccount", MSGBOX_NO_BUTTON);
            break;
        case LOGIN_RESULT_ILLEGAL:
            ShowLoginBox("AccountIllegal", MSGBOX_OK);
            break;
        default:
            break;
    }
    return false;
}

void CWaitLoginPageUI::Cancel() {
    ClearTimeOut();
    Show(false);
    CLoginModuleManager::GetInstance()->SetPage(LOGIN_PAGE_LOGIN);
}

void CWaitLoginPageUI::Update() {
    if (!IsTimeOutRunning() || !IsIntervalElapsed(timeOut)) return;
    // The time-out's box replaces whatever was shown: the wait is over either way.
    ReplaceLoginBox(MSGBOX_LOGIN_WAIT, MSGBOX_CANCEL, TextTable::Instance()->GetMessage("LinkTimeOut"));
    ClearTimeOut();
    if (g_pNetClient) {
        g_pNetClient->Release();
        g_pNetClient = nullptr;
    }
}

// Unlike a game window, the wait's backdrop is not brought to the front when shown: it went
// there once in Init, and the boxes of the wait stand above it.
void CWaitLoginPageUI::Show(bool show) {
    if (UI::IGUIElement* window = GetFrame()) window->SetVisible(show);
    shown_ = show;
}
