/*
 * Turns fixed-layout relation and guild messages into small structs, or refuses them with a
 * reason. Each reader takes the same path: type and size first, then text fields, flags and zero
 * gaps joined by ||, so the first broken rule ends the chain and leaves its text in `fault`.
 * Integers are picked up after the chain, and only the guild creation goes on to compare some of
 * them. Nothing is kept between calls, so the readers can run in any order.
 */
#include "peer/social_requests.h"

#include "peer/record_io.h"
#include "peer/social_messages.h"

namespace peer {

namespace {

// Points straight into the request's bytes without a bounds check of its own, so the caller must
// have passed the exact size check first and offset + width must lie within that size.
bool Field(const ByteReader& request, size_t offset, size_t width, const char* name, std::string* text,
           std::string* fault) {
    const auto* field = reinterpret_cast<const char*>(request.Bytes().data()) + offset;
    return ReadField(field, width, name, text, fault);
}

// The byte is stored before it is judged, so on failure `flag` already holds the refused value;
// the callers then drop the whole struct. A 2 at offset 68 gives the fault "the flag at 68 is 2".
bool Flag(const ByteReader& request, size_t offset, uint8_t* flag, std::string* fault) {
    *flag = request.U8(offset);
    if (*flag <= 1) return true;
    *fault = "the flag at " + std::to_string(offset) + " is " + std::to_string(*flag);
    return false;
}

// Serves both 38-byte messages, which differ in their type. An empty name is not refused by a test
// here, because that rule belongs to the change alone.
std::optional<RelationNamed> ReadRelationNamed(const ByteReader& request, uint16_t type, std::string* fault) {
    RelationNamed named;
    // The size check has to stay first, since the short circuit keeps the later reads, up to byte
    // 37, from running on a shorter request. The end given to ZeroBetween is exclusive: 37 to 38
    // covers the one byte 37.
    if (!ExactTypeAndSize(request, type, 38, fault) || !Field(request, 4, 32, "name", &named.name, fault) ||
        !Flag(request, 36, &named.flag, fault) || !ZeroBetween(request, 37, 38, fault))
        return std::nullopt;
    return named;
}

}  // namespace

std::optional<RelationRequest> ReadRelationRequest(const ByteReader& request, std::string* fault) {
    RelationRequest read;
    if (!ExactTypeAndSize(request, kMsgRelationRequest, 70, fault) ||
        !Field(request, 4, 32, "own name", &read.ownName, fault) ||
        !Field(request, 36, 32, "target name", &read.targetName, fault) ||
        !Flag(request, 68, &read.flag, fault) || !ZeroBetween(request, 69, 70, fault))
        return std::nullopt;
    return read;
}

std::optional<RelationNamed> ReadRelationChange(const ByteReader& request, std::string* fault) {
    auto named = ReadRelationNamed(request, kMsgRelationChange, fault);
    // Testing `named` first keeps a layout fault from being overwritten by this message, and
    // avoids reading an empty optional.
    if (named && named->name.empty()) {
        *fault = "a change names nobody";
        return std::nullopt;
    }
    return named;
}

std::optional<RelationNamed> ReadRelationResponse(const ByteReader& request, std::string* fault) {
    return ReadRelationNamed(request, kMsgRelationResponse, fault);
}

std::optional<GuildCreation> ReadConsortiaCreate(const ByteReader& request, std::string* fault) {
    GuildCreation read;
    std::string leaderName;
    // Together the fields and zero ranges leave out just the bytes at 4, 400, 404, 448 and 452,
    // which hold the integers and the level read below. A new field must be cut out of the zero
    // range that covers it now.
    if (!ExactTypeAndSize(request, kMsgConsortiaCreate, 464, fault) ||
        !Field(request, 8, 64, "guild name", &read.guildName, fault) ||
        !Field(request, 72, 32, "founder name", &read.founderName, fault) ||
        !ZeroBetween(request, 104, 400, fault) ||
        !Field(request, 408, 32, "leader name", &leaderName, fault) ||
        !ZeroBetween(request, 440, 448, fault) || !ZeroBetween(request, 449, 452, fault) ||
        !ZeroBetween(request, 456, 464, fault))
        return std::nullopt;
    read.founderId = request.I32(4);
    // The founder is written twice, once in the head and once in the leader record from 400. Id
    // and name must both match, so the result can carry one copy of each.
    if (request.I32(400) != read.founderId || leaderName != read.founderName) {
        *fault = "the leader record is not the founder";
        return std::nullopt;
    }
    // The duty is checked but not returned, as a request that gets past this point can hold no
    // other value.
    if (request.I32(404) != 6) {
        *fault = "the founder's duty is " + std::to_string(request.I32(404)) + ", not 6";
        return std::nullopt;
    }
    read.level = request.U8(448);
    read.mapId = request.I32(452);
    return read;
}

std::optional<GuildInvitation> ReadConsortiaInvite(const ByteReader& request, std::string* fault) {
    GuildInvitation read;
    if (!ExactTypeAndSize(request, kMsgConsortiaInvite, 104, fault) ||
        !Field(request, 8, 32, "invitee name", &read.inviteeName, fault) ||
        !Field(request, 40, 64, "guild name", &read.guildName, fault))
        return std::nullopt;
    read.playerId = request.I32(4);
    return read;
}

std::optional<GuildAnswer> ReadConsortiaResponse(const ByteReader& request, std::string* fault) {
    GuildAnswer read;
    uint8_t refused = 0;
    // The inviter's field is 31 bytes wide, not 32, because the flag takes the byte right behind
    // it: 12 + 31 = 43.
    if (!ExactTypeAndSize(request, kMsgConsortiaResponse, 44, fault) || !ZeroBetween(request, 4, 8, fault) ||
        !Field(request, 12, 31, "inviter name", &read.inviterName, fault) ||
        !Flag(request, 43, &refused, fault))
        return std::nullopt;
    read.playerId = request.I32(8);
    read.refused = refused != 0;
    return read;
}

std::optional<GuildProclamation> ReadConsortiaText(const ByteReader& request, std::string* fault) {
    GuildProclamation read;
    if (!ExactTypeAndSize(request, kMsgConsortiaText, 136, fault) ||
        !Field(request, 8, 128, "proclamation", &read.text, fault))
        return std::nullopt;
    read.playerId = request.I32(4);
    return read;
}

std::optional<std::string> ReadConsortiaExit(const ByteReader& request, std::string* fault) {
    std::string name;
    if (!ExactTypeAndSize(request, kMsgConsortiaExit, 70, fault) ||
        !Field(request, 4, 32, "name", &name, fault) || !ZeroBetween(request, 36, 70, fault))
        return std::nullopt;
    return name;
}

std::optional<std::string> ReadConsortiaDismiss(const ByteReader& request, std::string* fault) {
    std::string name;
    if (!ExactTypeAndSize(request, kMsgConsortiaDismiss, 36, fault) ||
        !Field(request, 4, 32, "name", &name, fault))
        return std::nullopt;
    return name;
}

std::optional<GuildMemberRemoval> ReadConsortiaMemberDel(const ByteReader& request, std::string* fault) {
    GuildMemberRemoval read;
    if (!ExactTypeAndSize(request, kMsgConsortiaMemberDel, 40, fault) ||
        !Field(request, 8, 32, "member name", &read.memberName, fault))
        return std::nullopt;
    read.playerId = request.I32(4);
    return read;
}

std::optional<GuildAppointment> ReadConsortiaDuty(const ByteReader& request, std::string* fault) {
    GuildAppointment read;
    // The first field is 33 bytes wide, which puts the second at 4 + 33 = 37 and the duty at 37 +
    // 32 = 69, the last byte.
    if (!ExactTypeAndSize(request, kMsgConsortiaDuty, 70, fault) ||
        !Field(request, 4, 33, "player name", &read.playerName, fault) ||
        !Field(request, 37, 32, "member name", &read.memberName, fault))
        return std::nullopt;
    // The byte is taken as signed, so 255 comes out as -1. The value is not limited here; judging
    // it is left to the caller.
    read.duty = static_cast<int8_t>(request.U8(69));
    return read;
}

}  // namespace peer
