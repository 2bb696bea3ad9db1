#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "peer/hostile_fight_messages.h"

// The party and master/apprentice messages as the game server pushes them, built byte by byte at
// their offsets. Names are the system code page's bytes; the party tip's texts are UTF-16LE.
namespace peer {

inline constexpr uint16_t kMsgTeam = 10103;
inline constexpr uint16_t kMsgTeamRequest = 10104;
inline constexpr uint16_t kMsgTeamInfo = 10105;
inline constexpr uint16_t kMsgTeamAccept = 10106;
inline constexpr uint16_t kMsgTeamDelete = 10107;
inline constexpr uint16_t kMsgTeamAppoint = 10108;
inline constexpr uint16_t kMsgTeamDisband = 10109;
inline constexpr uint16_t kMsgTeamLeave = 10110;
inline constexpr uint16_t kMsgTeamTip = 10111;
inline constexpr uint16_t kMsgTeamRefuse = 10112;
inline constexpr uint16_t kMsgTeamReflash = 10113;
inline constexpr uint16_t kMsgTeamDestroy = 10114;
inline constexpr uint16_t kMsgPrentice = 10196;
inline constexpr uint16_t kMsgPrenticeList = 10197;
inline constexpr uint16_t kMsgPrenticeNotice = 10198;

// MSG_TEAM, 136 bytes: the inviter's id at 4, its name at 8 and the invited player's name at 72,
// each in 64 bytes.
std::vector<uint8_t> TeamInvitation(int32_t inviterId, const std::string& inviter,
                                    const std::string& invited);
// MSG_TEAM_REQUEST, 72 bytes: the requester's id at 4 and name at 8 (64 bytes).
std::vector<uint8_t> TeamJoinRequest(int32_t requesterId, const std::string& name);
// MSG_TEAMINFO, 72 bytes: who asked at 4 (1 the target window, 2 the guild window), the two
// state bytes at 69 and 70.
std::vector<uint8_t> TeamInfo(uint8_t asker, uint8_t byte69, uint8_t byte70);

// One party record of MSG_TEAM_REFLASH.
struct TeamRecord {
    int32_t id = -1;
    std::array<int32_t, 3> values{};
    uint8_t profession = 0;
    std::string name;
    int16_t mapId = -1;
    std::array<float, 3> position{};  // the second and third: x and z
};
// MSG_TEAM_REFLASH, 484 bytes: five records of 96 bytes from 4 (id 0, values 4, profession 16,
// name 17 in 65 bytes, map id 82, floats 84); records not given are empty (id -1).
std::vector<uint8_t> TeamReflash(const std::vector<TeamRecord>& members);
// MSG_TEAM_DELETE and MSG_TEAM_DESTROY: the header alone.
std::vector<uint8_t> TeamDelete();
std::vector<uint8_t> TeamDestroy();
// MSG_TEAM_TIP: two terminated UTF-16LE texts, the first at 4 (cut to leave its terminator
// before 132), the second from 132.
std::vector<uint8_t> TeamTip(const std::u16string& first, const std::u16string& second);

// MSG_PRENTICE, 72 bytes: the operation at 4, two names of 32 bytes at 8 and 40.
std::vector<uint8_t> Prentice(int32_t operation, const std::string& first, const std::string& second);
// One master/apprentice partner, 38 bytes as the list carries it.
struct Partner {
    std::string name;
    uint16_t line = 0;
    uint16_t level = 0;
    uint8_t online = 0;
};
// MSG_PRENTICE_LIST, 316 bytes: the count at 4 (`claimed` in its place when given), up to six
// partners from 8, the head record at 236, a text at 274 (34 bytes), two numbers at 308 and 312.
std::vector<uint8_t> PrenticeList(const std::vector<Partner>& partners, const Partner& head,
                                  const std::string& text, int32_t first, int32_t second,
                                  std::optional<int32_t> claimed = std::nullopt);
// MSG_PRENTICE_NOTICE: the notice code at 4, a number at 8, a terminated name from 12.
std::vector<uint8_t> PrenticeNotice(int32_t code, int32_t number, const std::string& name);

// The message with the field [offset, offset + width) filled with 'x' and no terminator in it.
std::vector<uint8_t> Unterminated(std::vector<uint8_t> message, size_t offset, size_t width);

// The party and master/apprentice messages a client must log and drop without a change: each
// type one byte short of what its case reads; the partner list claiming -1 partners. The
// invitations name `player` as the invited one, so that only the shortness keeps them out.
std::vector<HostileMessage> HostileTeamMessages(const std::string& player);

}  // namespace peer
