#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/net/message_header.h"
#include "world/consortia.h"

// The guild's requests as the server reads them. Texts are in the system code page, cut on a
// whole character to leave their field terminated; every byte not written is zero.
#pragma pack(push, 1)
// Founding a guild; the server's answer repeats it with the result after it.
struct MsgConsortiaCreate {
    static constexpr size_t kProclamationSize = 256;

    MessageHeader header;
    int32_t playerId;
    char guildName[Consortia::kNameSize];
    char playerName[32];
    int32_t values[2];
    char proclamation[kProclamationSize];
    uint8_t unplaced[32];
    // The founder as a ConsortiaMember, byte for byte.
    uint8_t leader[sizeof(ConsortiaMember)];
};
// Asking a player into the guild.
struct MsgConsortiaInvite {
    MessageHeader header;
    int32_t playerId;
    char inviteeName[32];
    char guildName[Consortia::kNameSize];
};
// The answer to an invitation.
struct MsgConsortiaResponse {
    MessageHeader header;
    uint8_t unused[4];
    int32_t playerId;
    // One byte short of a whole name field: the flag must still fit in the record.
    char inviterName[31];
    uint8_t refuse;  // 1 refused, 0 accepted
};
// A new proclamation.
struct MsgConsortiaText {
    MessageHeader header;
    int32_t playerId;
    char proclamation[128];
};
// Leaving the guild.
struct MsgConsortiaExit {
    MessageHeader header;
    char playerName[32];
    uint8_t unused[34];
};
// Dissolving the guild.
struct MsgConsortiaDismiss {
    MessageHeader header;
    char playerName[32];
};
// Removing a member.
struct MsgConsortiaMemberDel {
    MessageHeader header;
    int32_t playerId;
    char memberName[32];
};
// Giving a member a duty.
struct MsgConsortiaDuty {
    MessageHeader header;
    char playerName[33];
    char memberName[32];
    int8_t duty;
};
#pragma pack(pop)
static_assert(sizeof(MsgConsortiaCreate) == 464 && offsetof(MsgConsortiaCreate, guildName) == 8 &&
              offsetof(MsgConsortiaCreate, playerName) == 72 && offsetof(MsgConsortiaCreate, values) == 104 &&
              offsetof(MsgConsortiaCreate, proclamation) == 112 &&
              offsetof(MsgConsortiaCreate, leader) == 400);
static_assert(sizeof(MsgConsortiaInvite) == 104 && offsetof(MsgConsortiaInvite, inviteeName) == 8 &&
              offsetof(MsgConsortiaInvite, guildName) == 40);
static_assert(sizeof(MsgConsortiaResponse) == 44 && offsetof(MsgConsortiaResponse, playerId) == 8 &&
              offsetof(MsgConsortiaResponse, inviterName) == 12 &&
              offsetof(MsgConsortiaResponse, refuse) == 43);
static_assert(sizeof(MsgConsortiaText) == 136 && offsetof(MsgConsortiaText, proclamation) == 8);
static_assert(sizeof(MsgConsortiaExit) == 70 && offsetof(MsgConsortiaExit, playerName) == 4);
static_assert(sizeof(MsgConsortiaDismiss) == 36);
static_assert(sizeof(MsgConsortiaMemberDel) == 40 && offsetof(MsgConsortiaMemberDel, memberName) == 8);
static_assert(sizeof(MsgConsortiaDuty) == 70 && offsetof(MsgConsortiaDuty, memberName) == 37 &&
              offsetof(MsgConsortiaDuty, duty) == 69);

// The main player's guild requests; each answers whether it went out, and none goes without a
// main player.

// Founds a guild of that name, the player as its chairman.
bool SendConsortiaCreate(std::string_view guildName);
// Invites a player into the player's guild.
bool SendConsortiaInvite(std::string_view inviteeName);
// Answers an invitation of that inviter.
bool SendConsortiaResponse(std::string_view inviterName, bool refuse);
// The guild's new proclamation.
bool SendConsortiaText(std::string_view proclamation);
bool SendConsortiaExit();
bool SendConsortiaDismiss();
bool SendConsortiaMemberDel(std::string_view memberName);
// ConsortiaMember::kChairman hands the chair over.
bool SendConsortiaDuty(std::string_view memberName, int8_t duty);
