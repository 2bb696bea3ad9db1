#pragma once
#include <cstdint>

#include "platform/net/message_header.h"

namespace UI {

// The event reminder that the notice window keeps and stores and that scripts send to the
// server. Texts are zero-padded byte fields holding what the script gave (UTF-8).
#pragma pack(push, 1)
struct EventInfo {
    uint8_t Flags;
    uint8_t IsDay;  // 0 or 1
    char Time[32];
    char Name[128];
    char Link[128];
    char Content[1600];
};
#pragma pack(pop)
static_assert(sizeof(EventInfo) == 1890);

constexpr uint16_t kMsgEventInfo = 10167;

#pragma pack(push, 1)
struct MsgEventInfo {
    MessageHeader header;
    EventInfo info;
};
#pragma pack(pop)
static_assert(sizeof(MsgEventInfo) == 1894);

}  // namespace UI
