/*
 * Holds the login stage's current page number; SetPage stores it unchecked, and key events are
 * dropped.
 */
#include "core/login_module_manager.h"

CLoginModuleManager* CLoginModuleManager::GetInstance() {
    static CLoginModuleManager instance;
    return &instance;
}

bool CLoginModuleManager::Init() {
    page_ = LOGIN_PAGE_LOGIN;
    return true;
}

void CLoginModuleManager::SetPage(int32_t p) { page_ = p; }

void CLoginModuleManager::OnKey(UI::GUIEvent*) {}
