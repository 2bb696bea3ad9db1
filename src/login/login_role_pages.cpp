#include "login/login_role_pages.h"

#include "login/login_module_manager.h"
#include "login/role_appearance_page_ui.h"
#include "login/role_record.h"
#include "login/select_role_page_ui.h"
#include "protocol/log_print.h"

// The answers come while the login stage's pages exist; one that comes without them is dropped.

void LoginRolePages::StopRoleListTimer() {
    if (CSelectRolePageUI* roles = CSelectRolePageUI::Find()) roles->StopRoleListTimer();
}

void LoginRolePages::ShowRoleList(const unsigned char* message, size_t size) {
    if (CSelectRolePageUI* roles = CSelectRolePageUI::Find()) roles->SetRoleList(message, size);
}

void LoginRolePages::ListCreatedRole() {
    const RoleRecord role = CLoginModuleManager::GetInstance()->pendingRole;
    // Only a role this client asked for can be listed.
    if (RoleName(role).empty()) {
        LogPrint("MSG_MANAGE_RETURN: a role was created that was never asked for");
        return;
    }
    NewRoleFlag = 1;
    // The new role joins the list, selected, and the creation form starts afresh.
    CSelectRolePageUI* roles = CSelectRolePageUI::Find();
    if (roles) roles->ShowAvatar(role.sex, role.hair, role.face);
    CLoginModuleManager::GetInstance()->SetPage(LOGIN_PAGE_ROLE);
    if (roles) {
        roles->ClearSelection();
        roles->AddRoleRow(role);
        roles->SelectLastRole();
        roles->ShowAvatar(role.sex, role.hair, role.face);
    }
    if (CRoleAppearancePageUI* creation = CRoleAppearancePageUI::Find()) creation->ResetForm();
}

void LoginRolePages::ReturnToCreation(int32_t nameError) {
    CLoginModuleManager::GetInstance()->SetPage(LOGIN_PAGE_CREATE_ROLE);
    if (CRoleAppearancePageUI* creation = CRoleAppearancePageUI::Find()) creation->ShowNameError(nameError);
}

void LoginRolePages::RoleDeleted() {
    if (CSelectRolePageUI* roles = CSelectRolePageUI::Find()) roles->OnRoleDeleted();
}
