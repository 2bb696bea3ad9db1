#pragma once
#include <cstdint>
#include <optional>

#include "platform/net/message_header.h"

class NetPacket;

// The login server's answer to the login request.
#pragma pack(push, 1)
struct MsgLoginReturnInfo {
    MessageHeader header;
    uint8_t result;
};
#pragma pack(pop)
static_assert(sizeof(MsgLoginReturnInfo) == 5);

// The answer's result codes.
enum LoginReturnCode : uint8_t {
    LOGIN_RETURN_ACCOUNT_ERROR = 0,
    LOGIN_RETURN_ACCEPTED = 1,
    LOGIN_RETURN_ACCOUNT_UNUSABLE = 2,
    LOGIN_RETURN_REFUSED = 3,
    LOGIN_RETURN_IP_UNUSABLE = 4,
    LOGIN_RETURN_SILENT = 5,
    LOGIN_RETURN_VERSION_ERROR = 255,
};

// The result byte; null when the message is too short to hold it.
std::optional<uint8_t> DecodeLoginReturnInfo(const NetPacket& packet);

// Closes the connection unless the account was accepted, then moves the login stage on: the
// server list, or the refusal's box.
void OnLoginReturnInfo(const NetPacket& packet);
