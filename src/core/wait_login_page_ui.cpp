/*
 * Keeps the single waiting page, whose update step does nothing.
 */
#include "core/wait_login_page_ui.h"

CWaitLoginPageUI* CWaitLoginPageUI::GetInstance() {
    static CWaitLoginPageUI instance;
    return &instance;
}

void CWaitLoginPageUI::Update() {}
