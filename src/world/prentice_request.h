#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// The one master and apprentice request (MSG_PRENTICE), in both directions: what is asked and
// two names in the system code page, each terminated within its field.
#pragma pack(push, 1)
struct MsgPrentice {
    static constexpr size_t kNameSize = 32;

    MessageHeader header;
    int32_t operation;
    char first[kNameSize];
    char second[kNameSize];
};
#pragma pack(pop)
static_assert(sizeof(MsgPrentice) == 72 && offsetof(MsgPrentice, operation) == 4 &&
              offsetof(MsgPrentice, first) == 8 && offsetof(MsgPrentice, second) == 40);

// The operations a MsgPrentice carries.
enum PrenticeOperation : int32_t {
    kPrenticeInvite = 0,
    kPrenticeAbandonMaster = 2,
    kPrenticeAbandonApprentice = 3,
    kPrenticeListRequest = 5,
};
