#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The friend, enemy and guild messages as the game server pushes them, built byte by byte at
// their offsets.
namespace peer {

inline constexpr uint16_t kMsgRelationAll = 10082;
inline constexpr uint16_t kMsgRelationRequest = 10083;
inline constexpr uint16_t kMsgRelationResponse = 10084;
inline constexpr uint16_t kMsgRelationChange = 10085;
inline constexpr uint16_t kMsgRelation = 10086;
inline constexpr uint16_t kMsgConsortiaCreate = 10116;
inline constexpr uint16_t kMsgConsortiaCreateResponse = 10117;
inline constexpr uint16_t kMsgConsortiaBaseInfo = 10118;
inline constexpr uint16_t kMsgConsortiaMemberList = 10119;
inline constexpr uint16_t kMsgConsortiaInvite = 10121;
inline constexpr uint16_t kMsgConsortiaDismiss = 10122;
inline constexpr uint16_t kMsgConsortiaResponse = 10123;
inline constexpr uint16_t kMsgConsortiaExit = 10124;
inline constexpr uint16_t kMsgConsortiaText = 10125;
inline constexpr uint16_t kMsgConsortiaDuty = 10126;
inline constexpr uint16_t kMsgConsortiaMemberDel = 10127;
inline constexpr uint16_t kMsgAltarInfo = 10129;

// The relation lists of MSG_RELATIONALL and MSG_RELATION.
inline constexpr uint8_t kFriendList = 0;
inline constexpr uint8_t kEnemyList = 1;

// One friend or enemy.
struct Relation {
    std::string name;
    uint8_t online = 1;
    uint16_t values[3] = {};
    uint16_t sortKey = 0;
};
// MSG_RELATIONALL, 10 + 28n bytes: the list at 8, the count at 9 (the relations' unless
// `claimed` says otherwise), then per relation the name in 18 bytes, the online flag at 18, the
// three values at 20, 22, 24 and the sort key at 26.
std::vector<uint8_t> RelationAll(uint8_t list, const std::vector<Relation>& relations,
                                 std::optional<uint8_t> claimed = std::nullopt);
// MSG_RELATION_REQUEST's answer, 70 bytes: the name at 36, the result at 69.
std::vector<uint8_t> RelationRequestAnswer(const std::string& name, uint8_t result);
// MSG_RELATION_RESPONSE, 38 bytes: the name at 4, the answer at 36.
std::vector<uint8_t> RelationResponse(const std::string& name, uint8_t answer);
// MSG_RELATION, 42 bytes: the name at 4, the first, third and second values at 36, 37, 38 (low
// bytes), the sort key at 39, the online flag at 40, the list at 41.
std::vector<uint8_t> RelationAdded(const Relation& relation, uint8_t list);

// A guild's founder as the creation answer carries it.
struct GuildFounder {
    int32_t id = 0;
    std::string name;
    uint8_t level = 1;
    int32_t mapId = 0;
};
// MSG_CONSORTIA_CREATE_RESPONSE, 468 bytes: the creation request (founder id at 4, guild name
// at 8, founder name at 72, proclamation at 112, the founder as member record at 400: id,
// duty 6, name at 408, level at 448, map id at 452) and the result at 464.
std::vector<uint8_t> ConsortiaCreateResponse(const GuildFounder& founder, const std::string& guildName,
                                             const std::string& proclamation, uint8_t result);

// A guild building: its id and level, or in the altar table the player's offerings to it.
struct GuildBuildingValue {
    int32_t id = 0;
    int32_t value = 0;
};
// The guild's values as its base information tells them.
struct GuildInfo {
    std::string name;
    std::string proclamation;
    int32_t funds = 0;
    int32_t bijou = 0;
    uint8_t level = 1;
    int32_t values[2] = {};
    int32_t memberLimit = 0;
    int32_t fundsLimit = 0;
    int32_t bijouLimit = 0;
    int32_t altarLimit = 0;
    int32_t altarValue = 0;
    float worshipBonus = 0.0f;
    std::vector<GuildBuildingValue> buildings;
};
// MSG_CONSORTIA_BASE_INFO, 372 bytes, a layout of this client's own (no known one places these
// values): name at 4 (64), proclamation at 68 (128), funds 196, bijou 200, level byte 204, the
// two further values 208 and 212, member limit 216, funds limit 220, bijou limit 224, altar
// limit 228, altar value 232, worship bonus (float) 236, building count 240 (the buildings'
// unless `claimed` says otherwise), up to 16 pairs (id, level) from 244.
std::vector<uint8_t> ConsortiaBaseInfo(const GuildInfo& guild, std::optional<int32_t> claimed = std::nullopt);
// MSG_ALTAR_INFO, a layout of this client's own: the count at 4 (the pairs' unless `claimed`
// says otherwise), then the pairs (building id, offerings) from 8; 8 + 8 × pairs bytes.
std::vector<uint8_t> AltarInfo(const std::vector<GuildBuildingValue>& offerings,
                               std::optional<int32_t> claimed = std::nullopt);

// One guild member of a member list.
struct GuildMember {
    std::string name;
    int8_t online = 0;  // -1 offline
    uint8_t duty = 0;
    uint8_t level = 1;
    uint8_t profession = 0;
    uint32_t minutesSinceLogin = 0;
    uint32_t bijou = 0;
    uint32_t money = 0;
};
// MSG_CONSORTIA_MEMBER_LIST, 976 bytes: the count at 8 (the members' unless `claimed` says
// otherwise), 48-byte entries from 12 (name, online marker 32, duty 33, level 34, profession
// 35, minutes 36, bijou 40, money 44), the new-list flag at 972. At most 20 members are written.
std::vector<uint8_t> ConsortiaMemberList(const std::vector<GuildMember>& members, bool newList,
                                         std::optional<int32_t> claimed = std::nullopt);
// MSG_CONSORTIA_INVITE, 104 bytes: the inviter at 8, the guild name at 40.
std::vector<uint8_t> ConsortiaInvite(const std::string& inviter, const std::string& guildName);
// MSG_CONSORTIA_EXIT, 70 bytes: the name at 4.
std::vector<uint8_t> ConsortiaExit(const std::string& name);
// MSG_CONSORTIA_MEMBER_DEL, 40 bytes: the name at 8.
std::vector<uint8_t> ConsortiaMemberDel(const std::string& name);
// MSG_CONSORTIA_DISMISS, 36 bytes: the name at 4.
std::vector<uint8_t> ConsortiaDismiss(const std::string& name);
// MSG_CONSORTIA_DUTY, 70 bytes: the name at 37, the duty at 69.
std::vector<uint8_t> ConsortiaDuty(const std::string& name, int8_t duty);
// MSG_CONSORTIA_TEXT: the text from 8, terminated; at least 136 bytes.
std::vector<uint8_t> ConsortiaText(const std::string& text);

// A social message a client must log and drop with nothing changed.
struct HostileSocialMessage {
    std::string name;
    std::vector<uint8_t> bytes;
};
// Counts one past what the message or the list holds, a negative member count, and each
// fixed layout one byte short of the last field a client reads.
std::vector<HostileSocialMessage> HostileSocialMessages();
// Names and the proclamation filling their fields (and past them) with no terminator; a client
// keeps what fits its own field.
std::vector<HostileSocialMessage> UnterminatedSocialMessages();

}  // namespace peer
