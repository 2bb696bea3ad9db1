#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// The login request to the login server: the account and password, the network adapter's
// hardware address text (all zero when it can't be read) and the client version.
#pragma pack(push, 1)
struct MsgLogin {
    MessageHeader header;
    char account[32];
    char password[32];
    char hardwareAddress[64];
    uint32_t version;
};
#pragma pack(pop)
static_assert(sizeof(MsgLogin) == 136 && offsetof(MsgLogin, password) == 36 &&
              offsetof(MsgLogin, hardwareAddress) == 68 && offsetof(MsgLogin, version) == 132);
