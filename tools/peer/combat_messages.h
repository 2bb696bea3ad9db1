#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The fight's messages and the others the game server pushes into a fight and around it (the
// experience, chat lines, object flags, the echo test, the event reminder and the interface's
// script messages), built byte by byte at their offsets.
namespace peer {

// The ids, written out here rather than taken from the client.
inline constexpr uint16_t kMsgPing = 10012;
inline constexpr uint16_t kMsgObjectFlag = 10020;
inline constexpr uint16_t kMsgAttack = 10021;
inline constexpr uint16_t kMsgDead = 10022;
inline constexpr uint16_t kMsgDrops = 10024;
inline constexpr uint16_t kMsgAddExp = 10026;
inline constexpr uint16_t kMsgTalk = 10029;
inline constexpr uint16_t kMsgMonsterTalk = 10031;
inline constexpr uint16_t kMsgLearnSucceed = 10064;
inline constexpr uint16_t kMsgGuildMemberAdded = 10128;
inline constexpr uint16_t kMsgSkillBackup = 10137;
inline constexpr uint16_t kMsgTest = 10160;
inline constexpr uint16_t kMsgEventInfo = 10167;
inline constexpr uint16_t kMsgGmFlags = 10168;
inline constexpr uint16_t kMsgRunUiFile = 10169;

// One blow as the server reports it: damage -1 is a miss; the hit kind 0 normal, 2 evaded.
struct AttackReport {
    uint32_t attacker = 0;
    uint32_t target = 0;
    int32_t damage = 0;
    uint8_t practice = 0;
    uint8_t hitKind = 0;
};
// MSG_ATTACK as the server sends it, 32 bytes: attacker 4, target 20, damage 24, practice 28,
// hit kind 29.
std::vector<uint8_t> Attack(const AttackReport& report);

// What one object that shared in a death has now.
struct DeathShare {
    int32_t id = -1;  // -1: an unused entry
    int32_t experience = 0;
    int32_t skillExperience = 0;
    int32_t skillPoints = 0;
};
struct DeathReport {
    int32_t dead = 0;
    std::array<DeathShare, 5> shares{};
    int32_t killer = 0;
    int32_t prestige = 0;
};
// MSG_DEAD, 116 bytes: the dead at 4; five ids from 8, experiences from 48, skill experiences
// from 68, skill points from 88; the killer at 108 and the prestige gained at 112.
std::vector<uint8_t> Dead(const DeathReport& report);

// An item lying on a corpse, in the 40-byte item description.
struct DropItem {
    int32_t itemId = 0;
    int8_t level = 1;
    int8_t count = 1;
    std::array<int32_t, 5> appends{-1, -1, -1, -1, -1};
};
// MSG_DROPS: the monster at 4, the count at 8 (the items' own unless `claimed` says otherwise),
// then the items from 12, 40 bytes each.
std::vector<uint8_t> Drops(uint32_t monster, const std::vector<DropItem>& items,
                           std::optional<int32_t> claimed = std::nullopt);

// MSG_ADD_EXP, 8 bytes: the experience gained at 4.
std::vector<uint8_t> AddExp(int32_t gained);

struct TalkLine {
    uint32_t speaker = 0;
    uint8_t channel = 0;
    uint8_t firstNameLength = 0;
    uint8_t secondNameLength = 0;
    uint8_t bubbleStyle = 0;
    std::u16string text;
};
// MSG_TALK as the server sends it: speaker 4, channel 12, the two name lengths 13 and 14, the
// bubble style 15, the line in UTF-16LE from 16 with its terminator.
std::vector<uint8_t> Talk(const TalkLine& line);

// _MSG_MONSTER_TALK, 20 bytes: 16-bit values at 4 and 6, 32-bit values at 8, 12 and 16.
std::vector<uint8_t> MonsterTalk(uint16_t first, uint16_t second, int32_t third, int32_t fourth,
                                 int32_t fifth);

// MSG_OBJECT_FLAG, 16 bytes: the object at 4, the flag at 12.
std::vector<uint8_t> ObjectFlag(uint32_t id, uint8_t flag);

// MSG_PING's answer and MSG_SKILL_BACKUP: the header alone.
std::vector<uint8_t> Ping();
std::vector<uint8_t> SkillBackup();

// MSG_LEARN_SUCCEED, 8 bytes: the skill at 4.
std::vector<uint8_t> LearnSucceed(int32_t skillId);

// MSG_CONSORTIA_MEMBER_ADD_MSG: 1 at 4 when the player joined (the name is the guild's), 0 when
// another member did (the name is the member's); the name from 5 with its terminator.
std::vector<uint8_t> GuildMemberAdded(uint8_t joinedSelf, const std::string& name);

// MSG_TEST, 72 bytes: bytes 4 to 71 counting up from `seed`, so that every byte the client
// must keep or replace is told apart.
std::vector<uint8_t> EchoTest(uint8_t seed);
// The echo a client owes for `test`: bytes 0 to 35 as sent (the size field 72), the name from
// 36 in a 32-byte field, the role id at 68.
std::vector<uint8_t> EchoAnswer(const std::vector<uint8_t>& test, const std::string& name, int32_t roleId);

struct EventReminder {
    uint8_t flags = 0;
    uint8_t isDay = 0;
    std::string time;
    std::string name;
    std::string link;
    std::string content;
};
// MSG_EVENT_INFO, 1894 bytes: flags 4, day flag 5, time 6 (32 bytes), name 38 (128), link 166
// (128), content 294 (1600). A text is cut to leave its field's last byte zero.
std::vector<uint8_t> EventInfo(const EventReminder& reminder);
// The same with every text field filled to its last byte, no terminator in any.
std::vector<uint8_t> EventInfoUnterminated(uint8_t fill);

// MSG_GM_FLAGS, 5 bytes: the flag at 4.
std::vector<uint8_t> GmFlags(uint8_t flag);

// MSG_RUN_UI_FILE: one leading character at 4, then the file name and its terminator.
std::vector<uint8_t> RunUiFile(const std::string& name, char lead = '/');

}  // namespace peer
