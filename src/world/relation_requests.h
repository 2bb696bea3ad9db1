#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/net/message_header.h"

// The friend and enemy requests as the server reads them: names in the system code page, cut
// on a whole character to leave their field terminated, every byte not written zero.
#pragma pack(push, 1)
// Asking a player to become a friend.
struct MsgRelationRequest {
    MessageHeader header;
    char ownName[32];
    char targetName[32];
    uint8_t flag;  // 1 from the relation window's second request, else 0
    uint8_t unused;
};
// A change of one relation (MSG_RELATION_CHANGE) and the answer to a friend request
// (MSG_RELATION_RESPONSE) share this layout.
struct MsgRelationName {
    MessageHeader header;
    char name[32];
    uint8_t flag;
    uint8_t unused;
};
#pragma pack(pop)
static_assert(sizeof(MsgRelationRequest) == 70 && offsetof(MsgRelationRequest, targetName) == 36 &&
              offsetof(MsgRelationRequest, flag) == 68);
static_assert(sizeof(MsgRelationName) == 38 && offsetof(MsgRelationName, flag) == 36);

// The main player's relation requests; each answers whether it went out.

// Nothing to the player himself.
bool SendRelationRequest(std::string_view targetName, uint8_t flag);
// Nothing for an empty name.
bool SendRelationChange(std::string_view name, uint8_t flag);
bool SendRelationResponse(std::string_view name, uint8_t flag);
