
#include "app/logo_module.h"
#include "app/main_window_procedure.h"
#include "app/module_switch.h"
#include "data/text_table.h"
#include "login/login_module_manager.h"
#include "login/login_sequence.h"
#include "login_pages_fixture.h"
#include "platform/win/keyboard_state.h"
#include "platform/win/virtual_keys.h"
#include "protocol/message_pump.h"
#include "state/engine_handles.h"
#include "ui/gui_edit.h"
#include "ui/gui_text.h"
#include "windows/services/message_box_ui.h"

void LoginPagesTest::SetUp() {
    platform::SetMessageBoxService(&boxes);
    // A calendar time far from 0, which means "no time-out" to the wait page.
    clock.Set(1'000'000'000);
    platform::SetClockSource(&clock);
    ResetMainWindowInput();
    platform::ResetKeyboardState();

    screen.Open(dir.path(), LoginStageScreen::Scripts::On);
    if (HasFatalFailure()) return;
    gui = screen.gui;

    g_pNetClient = &net;
    // A login attempt waits for the throttle's three seconds from now: it stays pending, so that
    // the tests see whether one was made without a server to answer it.
    GetLogoModule().loginThrottle.start = platform::CalendarTime();
    // Events no element takes go to the logo module, as on the login page after start-up.
    g_pCurModule = GetModule(MODULE_LOGO);
    g_nCurModuleID = MODULE_LOGO;
    gui->SetEventReceiver(g_pCurModule);
    CLoginModuleManager* pages = CLoginModuleManager::GetInstance();
    ASSERT_TRUE(pages->Init());
    pages->SetPage(LOGIN_PAGE_LOGIN);
}

void LoginPagesTest::TearDown() {
    CancelPendingLogin();
    if (g_pNetClient && g_pNetClient != &net) g_pNetClient->Release();
    screen.Close();
    gui = nullptr;
    g_pNetClient = nullptr;
    g_pCurModule = nullptr;
    g_nCurModuleID = MODULE_NULL;
    g_bSwitchModule = false;
    g_nNextModuleID = MODULE_NULL;
    ResetMainWindowInput();
    platform::ResetKeyboardState();
    platform::SetClockSource(nullptr);
    platform::SetMessageBoxService(nullptr);
    EXPECT_TRUE(boxes.boxes.empty());
}

void LoginPagesTest::Send(UINT message, platform::WPARAM w, platform::LPARAM l) {
    MainWndProc(nullptr, message, w, l);
}

void LoginPagesTest::Click(UI::IGUIElement* element) {
    ASSERT_NE(element, nullptr);
    const UI::GUIRect r = element->GetAbsoluteRect();
    const platform::LPARAM at = platform::MAKELPARAM(static_cast<int>((r.left + r.right) / 2),
                                                     static_cast<int>((r.top + r.bottom) / 2));
    Send(platform::WM_MOUSEMOVE, 0, at);
    Send(platform::WM_LBUTTONDOWN, 0, at);
    Send(platform::WM_LBUTTONUP, 0, at);
}

void LoginPagesTest::ClickNamed(const char* name) { Click(gui->GetElementByName(name, true)); }

void LoginPagesTest::Key(int32_t virtualKey) {
    Send(platform::WM_KEYDOWN, static_cast<platform::WPARAM>(virtualKey));
    Send(platform::WM_KEYUP, static_cast<platform::WPARAM>(virtualKey));
}

void LoginPagesTest::Type(UI::GUIEdit* box, const std::wstring& text) {
    ASSERT_NE(box, nullptr);
    box->Clear();
    box->SetFocus(true);
    for (wchar_t c : text)
        Send(c < 128 ? platform::WM_CHAR : platform::WM_IME_CHAR, static_cast<platform::WPARAM>(c));
}

std::wstring LoginPagesTest::Text(const char* key) { return TextTable::Instance()->GetMessage(key); }

std::wstring LoginPagesTest::BoxText() const {
    MessageBoxUI* box = MessageBoxUI::GetInstance();
    if (!box->IsShown()) return std::wstring();
    // Without the line breaks that wrapping put in.
    std::wstring text = box->GetMainText()->GetText();
    std::erase(text, L'\n');
    return text;
}
