#pragma once

class NetPacket;

// The game server's answers about the account's roles, cases of the login stage.

// MSG_ROLE_INFO: the box hidden and the role list watchdog stopped; the roles listed when there
// are any.
void OnRoleInfo(const NetPacket& packet);
// MSG_MANAGE_RETURN: the result of a role creation or deletion.
void OnManageReturn(const NetPacket& packet);
