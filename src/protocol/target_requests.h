#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/net/message_header.h"

// What the target window's menu asks of the server about the player it shows: names in the
// system code page, cut on a whole character to leave their field terminated, every byte not
// written zero.
#pragma pack(push, 1)
// MSG_TEAMINFO as a query: whether the named player may be invited or asked.
struct MsgTeamInfoQuery {
    MessageHeader header;
    uint8_t query;  // 1 the target window, 2 the guild window
    char name[64];
    uint8_t inTeam;  // both 0 in a query; the answer sets them
    uint8_t isLeader;
    uint8_t reserved;
};
// MSG_TRADE as the opening ask; the trade window sends the same record to lock or cancel.
struct MsgTradeRequest {
    MessageHeader header;
    uint32_t ownId;
    uint32_t targetId;
    uint32_t operation;     // 1 ask, 2 lock, 4 cancel
    uint32_t partnerState;  // 1 in the ask; the lock and the cancel leave it 0
    char ownName[64];
    char targetName[64];
};
// MSG_TARGETINFO: the named player's details for the details window.
struct MsgTargetInfoRequest {
    MessageHeader header;
    uint32_t ownId;
    char name[64];
};
#pragma pack(pop)
static_assert(sizeof(MsgTeamInfoQuery) == 72 && offsetof(MsgTeamInfoQuery, name) == 5 &&
              offsetof(MsgTeamInfoQuery, inTeam) == 69);
static_assert(sizeof(MsgTradeRequest) == 148 && offsetof(MsgTradeRequest, operation) == 12 &&
              offsetof(MsgTradeRequest, ownName) == 20 && offsetof(MsgTradeRequest, targetName) == 84);
static_assert(sizeof(MsgTargetInfoRequest) == 72 && offsetof(MsgTargetInfoRequest, name) == 8);

// The records as the main player sends them, given its own id and name (see
// world/target_request_senders.h); each answers whether the request went out.
bool SendTeamInfoQueryRecord(std::string_view name, uint8_t asker);
bool SendTradeRecord(uint32_t ownId, std::string_view ownName, uint32_t partnerId,
                     std::string_view partnerName, uint32_t operation, uint32_t partnerState);
bool SendTargetInfoRecord(uint32_t ownId, std::string_view name);
