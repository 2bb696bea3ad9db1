/*
 * Builds relation and guild messages by writing each field at a fixed offset of a sized buffer,
 * then handing the bytes over. Simple messages start from a shared helper that places one name;
 * the lists add records at a fixed stride. A claimed count changes only the count field, never the
 * records or the size, which lets the last two functions reuse the ordinary builders. Those two
 * produce malformed variants by overstating counts, cutting messages short or overwriting text up
 * to and past its end.
 */
#include "peer/social_messages.h"

#include <algorithm>
#include <cstdio>

#include "peer/byte_writer.h"
#include "peer/object_messages.h"

namespace peer {

namespace {

constexpr size_t kRelationSize = 28;
constexpr size_t kRelationsAt = 10;
constexpr size_t kMemberListSize = 976;
// Twenty entries of 48 bytes from 12 end at 972, exactly where the new-list flag sits, so these
// sizes must change together.
constexpr size_t kMembersAt = 12;
constexpr size_t kMemberSize = 48;
constexpr size_t kMaxMembers = 20;
constexpr size_t kCreateResponseSize = 468;
constexpr size_t kBaseInfoSize = 372;
// Sixteen pairs of 8 bytes from 244 end at 372, the whole message size.
constexpr size_t kBuildingsAt = 244;
constexpr size_t kMaxBuildings = 16;

// Returns the writer still open, so a caller can chain further fields before taking the bytes.
ByteWriter NamedMessage(uint16_t type, size_t size, size_t offset, size_t width, const std::string& name) {
    ByteWriter message(type, size);
    message.Text(offset, width, name);
    return message;
}

// A message whose bytes from `from` to `to` (0: its end) are all `fill`: a text that never ends.
std::vector<uint8_t> Filled(std::vector<uint8_t> message, size_t from, uint8_t fill, size_t to = 0) {
    // An end of 0 means the end of the message; otherwise the byte at that end is left alone. The
    // vector is passed by value, so the fill works on this function's own one.
    const auto begin = message.begin() + static_cast<std::ptrdiff_t>(from);
    std::fill(begin, to == 0 ? message.end() : message.begin() + static_cast<std::ptrdiff_t>(to), fill);
    return message;
}

}  // namespace

std::vector<uint8_t> RelationAll(uint8_t list, const std::vector<Relation>& relations,
                                 std::optional<uint8_t> claimed) {
    // Sized by the real records, whatever count is claimed: two relations give 10 + 2 × 28 = 66
    // bytes, so a claimed third would start right at the end.
    ByteWriter message(kMsgRelationAll, kRelationsAt + kRelationSize * relations.size());
    message.U8(8, list).U8(9, claimed.value_or(static_cast<uint8_t>(relations.size())));
    for (size_t i = 0; i < relations.size(); ++i) {
        const Relation& relation = relations[i];
        const size_t at = kRelationsAt + i * kRelationSize;
        message.Text(at, 18, relation.name)
            .U8(at + 18, relation.online)
            .U16(at + 20, relation.values[0])
            .U16(at + 22, relation.values[1])
            .U16(at + 24, relation.values[2])
            .U16(at + 26, relation.sortKey);
    }
    return message.Take();
}

std::vector<uint8_t> RelationRequestAnswer(const std::string& name, uint8_t result) {
    return NamedMessage(kMsgRelationRequest, 70, 36, 32, name).U8(69, result).Take();
}

std::vector<uint8_t> RelationResponse(const std::string& name, uint8_t answer) {
    return NamedMessage(kMsgRelationResponse, 38, 4, 32, name).U8(36, answer).Take();
}

// Unlike the list form, this one narrows the values and the sort key to single bytes and puts the
// third value before the second.
std::vector<uint8_t> RelationAdded(const Relation& relation, uint8_t list) {
    return NamedMessage(kMsgRelation, 42, 4, 32, relation.name)
        .U8(36, static_cast<uint8_t>(relation.values[0]))
        .U8(37, static_cast<uint8_t>(relation.values[2]))
        .U8(38, static_cast<uint8_t>(relation.values[1]))
        .U8(39, static_cast<uint8_t>(relation.sortKey))
        .U8(40, relation.online)
        .U8(41, list)
        .Take();
}

// The founder's id and name are written twice, once in the request part and once in the member
// record from 400, and both come from the same founder so they agree.
std::vector<uint8_t> ConsortiaCreateResponse(const GuildFounder& founder, const std::string& guildName,
                                             const std::string& proclamation, uint8_t result) {
    ByteWriter message(kMsgConsortiaCreateResponse, kCreateResponseSize);
    message.I32(4, founder.id)
        .Text(8, 64, guildName)
        .Text(72, 32, founder.name)
        .Text(112, 256, proclamation)
        .I32(400, founder.id)
        .I32(404, 6)
        .Text(408, 32, founder.name)
        .U8(448, founder.level)
        .I32(452, founder.mapId)
        .U8(464, result);
    return message.Take();
}

std::vector<uint8_t> ConsortiaBaseInfo(const GuildInfo& guild, std::optional<int32_t> claimed) {
    ByteWriter message(kMsgConsortiaBaseInfo, kBaseInfoSize);
    message.Text(4, 64, guild.name)
        .Text(68, 128, guild.proclamation)
        .I32(196, guild.funds)
        .I32(200, guild.bijou)
        .U8(204, guild.level)
        .I32(208, guild.values[0])
        .I32(212, guild.values[1])
        .I32(216, guild.memberLimit)
        .I32(220, guild.fundsLimit)
        .I32(224, guild.bijouLimit)
        .I32(228, guild.altarLimit)
        .I32(232, guild.altarValue)
        .F32(236, guild.worshipBonus);
    // Buildings beyond the sixteenth are dropped, and the default count is the number written, not
    // the number given.
    const size_t written = std::min(guild.buildings.size(), kMaxBuildings);
    message.I32(240, claimed.value_or(static_cast<int32_t>(written)));
    for (size_t i = 0; i < written; ++i)
        message.I32(kBuildingsAt + 8 * i, guild.buildings[i].id)
            .I32(kBuildingsAt + 8 * i + 4, guild.buildings[i].value);
    return message.Take();
}

// Has no cap, unlike the buildings of the base information: the message grows by 8 bytes for each
// pair.
std::vector<uint8_t> AltarInfo(const std::vector<GuildBuildingValue>& offerings,
                               std::optional<int32_t> claimed) {
    ByteWriter message(kMsgAltarInfo, 8 + 8 * offerings.size());
    message.I32(4, claimed.value_or(static_cast<int32_t>(offerings.size())));
    for (size_t i = 0; i < offerings.size(); ++i)
        message.I32(8 + 8 * i, offerings[i].id).I32(12 + 8 * i, offerings[i].value);
    return message.Take();
}

std::vector<uint8_t> ConsortiaMemberList(const std::vector<GuildMember>& members, bool newList,
                                         std::optional<int32_t> claimed) {
    ByteWriter message(kMsgConsortiaMemberList, kMemberListSize);
    // The size is fixed, so members past the twentieth are left out to keep entries from running
    // over the flag at 972.
    const size_t written = std::min(members.size(), kMaxMembers);
    message.I32(8, claimed.value_or(static_cast<int32_t>(written)));
    for (size_t i = 0; i < written; ++i) {
        const GuildMember& member = members[i];
        const size_t at = kMembersAt + i * kMemberSize;
        message.Text(at, 32, member.name)
            .U8(at + 32, static_cast<uint8_t>(member.online))
            .U8(at + 33, member.duty)
            .U8(at + 34, member.level)
            .U8(at + 35, member.profession)
            .U32(at + 36, member.minutesSinceLogin)
            .U32(at + 40, member.bijou)
            .U32(at + 44, member.money);
    }
    message.U8(972, newList ? 1 : 0);
    return message.Take();
}

std::vector<uint8_t> ConsortiaInvite(const std::string& inviter, const std::string& guildName) {
    return NamedMessage(kMsgConsortiaInvite, 104, 8, 32, inviter).Text(40, 64, guildName).Take();
}

std::vector<uint8_t> ConsortiaExit(const std::string& name) {
    return NamedMessage(kMsgConsortiaExit, 70, 4, 32, name).Take();
}

std::vector<uint8_t> ConsortiaMemberDel(const std::string& name) {
    return NamedMessage(kMsgConsortiaMemberDel, 40, 8, 32, name).Take();
}

std::vector<uint8_t> ConsortiaDismiss(const std::string& name) {
    return NamedMessage(kMsgConsortiaDismiss, 36, 4, 32, name).Take();
}

// The signed duty goes out as its raw byte, so -1 would be sent as 255.
std::vector<uint8_t> ConsortiaDuty(const std::string& name, int8_t duty) {
    return NamedMessage(kMsgConsortiaDuty, 70, 37, 32, name).U8(69, static_cast<uint8_t>(duty)).Take();
}

std::vector<uint8_t> ConsortiaText(const std::string& text) {
    // The extra byte leaves room for the terminator. Texts of up to 127 bytes fit the minimum of
    // 136, while 300 bytes give 309.
    const size_t size = std::max<size_t>(136, 8 + text.size() + 1);
    return NamedMessage(kMsgConsortiaText, size, 8, size - 8, text).Take();
}

// The count cases keep the message at its ordinary size and falsify only the count; the cut cases
// start from a valid message.
std::vector<HostileSocialMessage> HostileSocialMessages() {
    const std::vector<Relation> two = {{"Ann", 1, {}, 3}, {"Bob", 0, {}, 4}};
    std::vector<GuildMember> twenty(kMaxMembers);
    // Fills the list to its limit with distinct names, M0 to M19, so that a claim of 21 points
    // past the last real entry, at the flag.
    for (size_t i = 0; i < twenty.size(); ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "M%zu", i);
        twenty[i].name = name;
    }
    // Each cut length equals the offset of the message's last field, so everything before that
    // field stays intact and only it and what follows are gone.
    return {
        {"friends one past the message", RelationAll(kFriendList, two, 3)},
        {"enemies one past the message", RelationAll(kEnemyList, two, 3)},
        {"members one past the list", ConsortiaMemberList(twenty, true, kMaxMembers + 1)},
        {"a negative member count", ConsortiaMemberList(twenty, true, -1)},
        {"a relation answer short of its result", CutTo(RelationRequestAnswer("Ann", 0), 69)},
        {"a relation response short of its answer", CutTo(RelationResponse("Ann", 0), 36)},
        {"a relation short of its list", CutTo(RelationAdded(two[0], kFriendList), 41)},
        {"a creation answer short of its result",
         CutTo(ConsortiaCreateResponse({1, "Hero", 10, 0}, "Guild", "", 0), 464)},
        {"a member list short of its flag", CutTo(ConsortiaMemberList(twenty, true), 972)},
        {"a duty short of its duty", CutTo(ConsortiaDuty("Ann", 5), 69)},
    };
}

// Starts from well-formed messages and overwrites from the first byte of a text. Without an end
// offset the fill runs to the last byte, taking the later fields with it. The relation's fill
// stops at 36, sparing its values and flags, and the creation answer's stops at 400, sparing the
// founder's member record. The proclamation's fill covers bytes 8 to 308, including the place kept
// for its terminator.
std::vector<HostileSocialMessage> UnterminatedSocialMessages() {
    return {
        {"a relation list's name", Filled(RelationAll(kFriendList, {{"Ann", 1, {}, 3}}), 10, 'n')},
        {"a relation's name", Filled(RelationAdded({"Ann", 1, {}, 3}, kFriendList), 4, 'n', 36)},
        {"a member's name and all after it", Filled(ConsortiaMemberList({{"Ann"}}, false), 12, 'n')},
        {"an inviter and guild", Filled(ConsortiaInvite("Ann", "Guild"), 8, 'n')},
        {"a leaver's name", Filled(ConsortiaExit("Ann"), 4, 'n')},
        {"a proclamation of 300 bytes", Filled(ConsortiaText(std::string(300, 'p')), 8, 'p')},
        {"a creation answer's names",
         Filled(ConsortiaCreateResponse({1, "Hero", 10, 0}, "G", "", 0), 8, 'n', 400)},
    };
}

}  // namespace peer
