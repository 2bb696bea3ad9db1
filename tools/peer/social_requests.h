#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "peer/byte_reader.h"

// The friend, enemy and guild requests a client sends, read strictly: the type and the exact
// size, every name terminated and zero-padded inside its field, every byte the layout leaves
// unused zero. Each reader answers null, with `fault` saying why, for a request that breaks its
// layout.
namespace peer {

struct RelationRequest {
    std::string ownName;
    std::string targetName;
    uint8_t flag = 0;
};
// MSG_RELATION_REQUEST, 70 bytes: own name at 4 and the target's at 36 (32 bytes each), the
// flag 0 or 1 at 68, byte 69 zero.
std::optional<RelationRequest> ReadRelationRequest(const ByteReader& request, std::string* fault);

struct RelationNamed {
    std::string name;
    uint8_t flag = 0;
};
// MSG_RELATION_CHANGE and MSG_RELATION_RESPONSE, 38 bytes: the name at 4 (32 bytes), the flag 0
// or 1 at 36, byte 37 zero. A change must name somebody.
std::optional<RelationNamed> ReadRelationChange(const ByteReader& request, std::string* fault);
std::optional<RelationNamed> ReadRelationResponse(const ByteReader& request, std::string* fault);

struct GuildCreation {
    int32_t founderId = 0;
    std::string guildName;
    std::string founderName;
    uint8_t level = 0;
    int32_t mapId = 0;
};
// MSG_CONSORTIA_CREATE, 464 bytes: the founder's id at 4 and again at 400, the guild name at 8
// (64 bytes), the founder's name at 72 and again at 408 (32 bytes each), duty 6 at 404, the
// level at 448 with zeros to 451, the map id at 452; every other byte zero.
std::optional<GuildCreation> ReadConsortiaCreate(const ByteReader& request, std::string* fault);

struct GuildInvitation {
    int32_t playerId = 0;
    std::string inviteeName;
    std::string guildName;
};
// MSG_CONSORTIA_INVITE, 104 bytes: the player at 4, the invitee at 8 (32 bytes), the guild name
// at 40 (64 bytes).
std::optional<GuildInvitation> ReadConsortiaInvite(const ByteReader& request, std::string* fault);

struct GuildAnswer {
    int32_t playerId = 0;
    std::string inviterName;
    bool refused = false;
};
// MSG_CONSORTIA_RESPONSE, 44 bytes: zeros 4 to 7, the player at 8, the inviter at 12 (31 bytes),
// the refusal flag 0 or 1 at 43.
std::optional<GuildAnswer> ReadConsortiaResponse(const ByteReader& request, std::string* fault);

struct GuildProclamation {
    int32_t playerId = 0;
    std::string text;
};
// MSG_CONSORTIA_TEXT, 136 bytes: the player at 4, the text at 8 (128 bytes).
std::optional<GuildProclamation> ReadConsortiaText(const ByteReader& request, std::string* fault);

// MSG_CONSORTIA_EXIT, 70 bytes: the player's name at 4 (32 bytes), zeros from 36. The name.
std::optional<std::string> ReadConsortiaExit(const ByteReader& request, std::string* fault);
// MSG_CONSORTIA_DISMISS, 36 bytes: the player's name at 4 (32 bytes). The name.
std::optional<std::string> ReadConsortiaDismiss(const ByteReader& request, std::string* fault);

struct GuildMemberRemoval {
    int32_t playerId = 0;
    std::string memberName;
};
// MSG_CONSORTIA_MEMBER_DEL, 40 bytes: the player at 4, the member at 8 (32 bytes).
std::optional<GuildMemberRemoval> ReadConsortiaMemberDel(const ByteReader& request, std::string* fault);

struct GuildAppointment {
    std::string playerName;
    std::string memberName;
    int8_t duty = 0;
};
// MSG_CONSORTIA_DUTY, 70 bytes: the player's name at 4 (33 bytes), the member at 37 (32 bytes),
// the duty at 69.
std::optional<GuildAppointment> ReadConsortiaDuty(const ByteReader& request, std::string* fault);

}  // namespace peer
