#pragma once
#include "login/role_pages.h"

// The role answers on the login stage's pages: the role page lists, selects and forgets roles,
// the creation page takes a refused name back. The login stage installs it with its pages.
class LoginRolePages final : public IRolePages {
public:
    void StopRoleListTimer() override;
    void ShowRoleList(const unsigned char* message, size_t size) override;
    void ListCreatedRole() override;
    void ReturnToCreation(int32_t nameError) override;
    void RoleDeleted() override;
};
