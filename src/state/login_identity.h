#pragma once
#include <cstdint>
#include <string>

// Who logged in and where: the account of the last login request and the server chosen for it,
// as the login stage keeps them.
struct LoginIdentity {
    std::string account;
    int32_t serverKey = 0;
    int32_t serverId = 0;
};

// Asks the login stage; an empty account and zeros while its pages do not exist, and before
// the stage names its source.
LoginIdentity CurrentLoginIdentity();
using LoginIdentitySource = LoginIdentity (*)();
void SetLoginIdentitySource(LoginIdentitySource source);
