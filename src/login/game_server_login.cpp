/*
 * Copies the account and ticket at their full widths into the login request, bytes after a zero
 * included, and sends it.
 */
#include "login/game_server_login.h"

#include <cstring>

#include "protocol/message_id.h"
#include "protocol/request.h"

bool SendGameServerLogin(const char (&account)[32], const char (&ticket)[25]) {
    auto request = MakeRequest<MsgGameServerLogin>(MSG_GAMESERVER_LOGIN);
    std::memcpy(request.account, account, sizeof request.account);
    std::memcpy(request.ticket, ticket, sizeof request.ticket);
    return SendRequest(request);
}
