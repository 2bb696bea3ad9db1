#pragma once
#include <cstdint>
#include <optional>

#include "platform/net/message_header.h"

class NetPacket;

// A place in the queue of players waiting for a server.
#pragma pack(push, 1)
struct MsgLoginQueue {
    MessageHeader header;
    int32_t position;
};
#pragma pack(pop)
static_assert(sizeof(MsgLoginQueue) == 8);

// Null when the message is too short to hold the position.
std::optional<int32_t> DecodeLoginQueue(const NetPacket& packet);

// While the message box is shown, its text becomes "YourPosition" followed by the position.
void OnLoginQueue(const NetPacket& packet);
