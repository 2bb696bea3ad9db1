#include "login/login_module_manager.h"

#include "app/window_table.h"
#include "login/bill_board_page_ui.h"
#include "login/login_role_pages.h"
#include "login/login_scene.h"
#include "login/role_appearance_page_ui.h"
#include "login/select_role_page_ui.h"
#include "login/select_server_page_ui.h"
#include "login/wait_login_page_ui.h"
#include "platform/win/virtual_keys.h"
#include "ui/gui_event.h"
#include "windows/services/message_box_ui.h"
#include "windows/status/hot_key.h"

CLoginModuleManager* CLoginModuleManager::instance_ = nullptr;

namespace {

LoginRolePages g_rolePages;

template <class Page>
void ShowPage(bool show) {
    if (Page* page = Page::Find()) page->Show(show);
}

template <class Page>
void OfferKey(UI::GUIEvent* event) {
    if (Page* page = Page::Find()) page->OnEvent(event);
}

}  // namespace

CLoginModuleManager* CLoginModuleManager::GetInstance() {
    if (!instance_) instance_ = new CLoginModuleManager();
    return instance_;
}

bool CLoginModuleManager::HasInstance() { return instance_ != nullptr; }

CLoginModuleManager* CLoginModuleManager::Find() { return instance_; }

bool CLoginModuleManager::Init() {
    CBillBoardPageUI::GetInstance()->Init();
    CWaitLoginPageUI::GetInstance()->Init();
    CSelectServerPageUI::GetInstance()->Init();
    CSelectRolePageUI::GetInstance()->Init();
    CRoleAppearancePageUI::GetInstance()->Init();
    // The tooltip, the hot keys and the confirmation box the pages share.
    MakeWindows(WindowPhase::LoginStage);
    SetRolePages(&g_rolePages);
    page_ = LOGIN_PAGE_LOGIN;
    return true;
}

// The pages exist from Init to DestroyAll; before Init (or after DestroyAll) the manager keeps
// only its own state.
void CLoginModuleManager::SetPage(int32_t p) {
    ShowPage<CBillBoardPageUI>(p == LOGIN_PAGE_LOGIN);
    ShowPage<CWaitLoginPageUI>(p == LOGIN_PAGE_WAIT);
    // Entering the game leaves the pages behind it as they were.
    if (p != LOGIN_PAGE_ENTER_GAME) {
        ShowPage<CSelectServerPageUI>(p == LOGIN_PAGE_SERVER);
        ShowPage<CSelectRolePageUI>(p == LOGIN_PAGE_ROLE);
        ShowPage<CRoleAppearancePageUI>(p == LOGIN_PAGE_CREATE_ROLE);
    }
    page_ = p;
}

void CLoginModuleManager::OnKey(UI::GUIEvent* event) {
    if (!event || event->type != UI::GUIEventKey || event->keyDown || event->isChar ||
        event->keyCode != platform::VK_RETURN)
        return;
    if (page_ == LOGIN_PAGE_LOGIN) OfferKey<CBillBoardPageUI>(event);
    if (page_ == LOGIN_PAGE_SERVER) OfferKey<CSelectServerPageUI>(event);
    if (page_ == LOGIN_PAGE_ROLE) OfferKey<CSelectRolePageUI>(event);
}

void CLoginModuleManager::ResetRolePage() {
    if (CSelectServerPageUI* servers = CSelectServerPageUI::Find()) servers->Reset();
    if (CSelectRolePageUI* roles = CSelectRolePageUI::Find()) roles->Reset();
    watch.EndAll();
}

void CLoginModuleManager::ReleaseScene() {
    ReleaseLoginScene();
    // Entering the game leaves the role page (and whichever page stood before it) as it was;
    // once the scene behind those pages is gone, they would stand over the game screen.
    HidePages();
}

void CLoginModuleManager::HidePages() {
    ShowPage<CBillBoardPageUI>(false);
    ShowPage<CWaitLoginPageUI>(false);
    ShowPage<CSelectServerPageUI>(false);
    ShowPage<CSelectRolePageUI>(false);
    ShowPage<CRoleAppearancePageUI>(false);
}

void CLoginModuleManager::DestroyAll() {
    if (GetRolePages() == &g_rolePages) SetRolePages(nullptr);
    CBillBoardPageUI::DestroyInstance();
    CWaitLoginPageUI::DestroyInstance();
    CSelectServerPageUI::DestroyInstance();
    CSelectRolePageUI::DestroyInstance();
    CRoleAppearancePageUI::DestroyInstance();
    delete instance_;
    instance_ = nullptr;
    HotKey::DestroyInstance();
    MessageBoxUI::DestroyInstance();
}

int32_t CheckAccountName(bool allowDoubleByte, const char* text) {
    if (!text) return 0;
    for (size_t i = 0; text[i] != '\0';) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (allowDoubleByte && (byte & 0x80)) {
            // A lead byte and its partner pass together; a lone lead byte at the end has the
            // terminating zero as its partner, and the walk ends there.
            i += text[i + 1] != '\0' ? 2 : 1;
            continue;
        }
        const bool letter = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
        const bool digit = byte >= '0' && byte <= '9';
        if (!letter && !digit && byte != '_') return kAccountIllegal;
        ++i;
    }
    return 0;
}
