#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/item_messages.h"

// The game server's messages about titles and the dungeon queue, built byte by byte at their
// offsets, and the strict readers of the client's dungeon requests.
namespace peer {

inline constexpr uint16_t kMsgDesignateInfo = 10161;
inline constexpr uint16_t kMsgIdentifyDesig = 10162;
inline constexpr uint16_t kMsgChangeDesig = 10163;
inline constexpr uint16_t kMsgRepetitionNotice = 10178;
inline constexpr uint16_t kMsgRepetitionApply = 10179;
inline constexpr uint16_t kMsgRepetitionReflash = 10180;
inline constexpr uint16_t kMsgRepetitionInvite = 10181;
inline constexpr uint16_t kMsgRepetitionReplaceLeader = 10182;
inline constexpr uint16_t kMsgRepetitionConfirm = 10183;
inline constexpr uint16_t kMsgRepetitionCode = 10184;
inline constexpr uint16_t kMsgRepetitionQueInfo = 10185;
inline constexpr uint16_t kMsgRepetitionInviteOk = 10186;
inline constexpr uint16_t kMsgRepetitionSeparate = 10187;
inline constexpr uint16_t kMsgRepetitionPlayerReturn = 10188;
inline constexpr uint16_t kMsgRepetitionResult = 10189;
inline constexpr uint16_t kMsgRepetitionQuit = 10190;
inline constexpr uint16_t kMsgRepetitionFightInfo = 10191;
inline constexpr uint16_t kMsgRepetitionReward = 10192;
inline constexpr uint16_t kMsgRepetitionReset = 10193;
inline constexpr uint16_t kMsgRepetitionSyn = 10194;
inline constexpr uint16_t kMsgRepetitionMember = 10195;

// One owned title: id 0, type 4, flag 5, value 8 of its 12 bytes.
struct Title {
    int32_t id = 0;
    uint8_t type = 0;
    uint8_t flag = 0;
    int32_t value = 0;
};
// _MSG_DESIGNATE_INFO, 12 + 12n bytes: the current title at 4, the count at 8, the titles from
// 12. `count` overrides the count field (the titles written stay those given).
std::vector<uint8_t> DesignateInfo(int32_t currentId, const std::vector<Title>& titles,
                                   std::optional<int32_t> count = std::nullopt);
// _MSG_IDENTIFY_DESIG, 8 bytes: the title id at 4.
std::vector<uint8_t> IdentifyDesig(int32_t titleId);
// _MSG_CHANGE_DESIG, 8 bytes: the shown flag at 4.
std::vector<uint8_t> ChangeDesig(int32_t shown);

// _MSG_REPETITION_CODE, 12 bytes: the region at 4, the code at 8.
std::vector<uint8_t> RepetitionCode(int32_t region, int32_t code);
// _MSG_REPETITION_NOTICE, 12 bytes: the dungeon at 4, the second value at 8.
std::vector<uint8_t> RepetitionNotice(int32_t dungeon, int32_t second);
// _MSG_REPETITION_QUE_INFO, 12 bytes: the dungeon at 4, the number waiting at 8.
std::vector<uint8_t> RepetitionQueInfo(int32_t dungeon, int32_t number);
// _MSG_REPETITION_INVITE_OK: the dungeon at 4, the second value at 8, the text from 12 with its
// terminator.
std::vector<uint8_t> RepetitionInviteOk(int32_t dungeon, int32_t second, const std::string& text);
// _MSG_REPETITION_SEPARATE: the header alone.
std::vector<uint8_t> RepetitionSeparate();

// A dungeon-team member: the name in 32 bytes, then 8 further bytes.
struct RepMember {
    std::string name;
    std::array<uint8_t, 8> extra{};
};
// _MSG_REPETITION_REFLASH, 8 + 40n bytes: the count at 4, the members from 8. `count` overrides
// the count field.
std::vector<uint8_t> RepetitionReflash(const std::vector<RepMember>& members,
                                       std::optional<int32_t> count = std::nullopt);
// _MSG_REPETITION_MEMBER: the name from 4 with its terminator.
std::vector<uint8_t> RepetitionMember(const std::string& name);
// _MSG_REPETITION_PLAYER_RETURN, 40 bytes: the name at 4 (32 bytes), the code at 36.
std::vector<uint8_t> RepetitionPlayerReturn(const std::string& name, int32_t code);
// _MSG_REPETITION_REPLACELEADER, 36 bytes: the name at 4 (32 bytes).
std::vector<uint8_t> RepetitionReplaceLeader(const std::string& name);
// _MSG_REPETITION_RESULT, 12 bytes: the dungeon at 4, the result at 8 (0 lost, 1 won).
std::vector<uint8_t> RepetitionResult(int32_t dungeon, int32_t result);
// _MSG_REPETITION_FIGHT_INFO, 28 bytes: seconds 4, kind 8, the four counts from 12.
std::vector<uint8_t> RepetitionFightInfo(int32_t seconds, int32_t kind, const std::array<int32_t, 4>& counts);
// _MSG_REPETITION_REWARD, 60 bytes: the item's 40-byte description at 8, money 48, bijou 52,
// prestige 56.
std::vector<uint8_t> RepetitionReward(const ItemDesc& item, int32_t money, int32_t bijou, int32_t prestige);
// _MSG_REPETITION_RESET, 8 bytes: the seconds at 4.
std::vector<uint8_t> RepetitionReset(int32_t seconds);
// _MSG_REPETITION_SYN, 14 bytes of 16-bit values: dungeon 4, second value 6, first team value
// 8, state 10, second team value 12.
struct RepSync {
    int16_t dungeon = 0;
    int16_t second = 0;
    int16_t firstValue = 0;
    int16_t state = 0;
    int16_t secondValue = 0;
};
std::vector<uint8_t> RepetitionSyn(const RepSync& sync);

// Hostile variants: a name or text that fills its field (or the message) without a terminator.
std::vector<uint8_t> UnterminatedRepetitionMember(size_t nameBytes);
std::vector<uint8_t> UnterminatedPlayerReturn(int32_t code);
std::vector<uint8_t> UnterminatedReflash();
std::vector<uint8_t> UnterminatedInviteOk(int32_t dungeon, int32_t second, size_t textBytes);

// The client's dungeon requests, read strictly: exact sizes, names terminated inside their fields
// and zero after. Null with `fault` saying why otherwise.
std::optional<int32_t> ReadRepetitionQuit(const ByteReader& request, std::string* fault);
struct RepApply {
    int32_t queueId = 0;
    int32_t room = 0;
    int32_t answer = 0;
};
std::optional<RepApply> ReadRepetitionApply(const ByteReader& request, std::string* fault);
std::optional<std::string> ReadRepetitionInvite(const ByteReader& request, std::string* fault);
struct RepConfirm {
    int32_t queueId = 0;
    int32_t room = 0;
};
std::optional<RepConfirm> ReadRepetitionConfirm(const ByteReader& request, std::string* fault);
struct RepInviteOk {
    int32_t queueId = 0;
    int32_t room = 0;
    std::string name;
};
std::optional<RepInviteOk> ReadRepetitionInviteOk(const ByteReader& request, std::string* fault);

}  // namespace peer
