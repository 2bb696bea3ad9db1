#pragma once
#include <cstddef>
#include <cstdint>

// What the game server's answers about the account's roles change on the login stage's pages.
// The login stage installs its pages while they exist; without them the answers change nothing
// on screen.
class IRolePages {
public:
    virtual ~IRolePages() = default;
    // A role list arrived: the list's watchdog stops.
    virtual void StopRoleListTimer() = 0;
    // The roles of the list message (its bytes), when it holds any.
    virtual void ShowRoleList(const unsigned char* message, size_t size) = 0;
    // The server made the role the creation page asked for.
    virtual void ListCreatedRole() = 0;
    // The server refused the new role's name: the creation page again, with the name's error.
    virtual void ReturnToCreation(int32_t nameError) = 0;
    // The server deleted the selected role.
    virtual void RoleDeleted() = 0;
};

void SetRolePages(IRolePages* pages);
IRolePages* GetRolePages();
