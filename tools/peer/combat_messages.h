#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The game server's fight messages (attacks, deaths, loot, experience) and the small messages by
// which it flags objects, tests the connection and drives the interface.
namespace peer {

// Their ids, kept beside the builders so that other builders' lists stay apart.
enum CombatMessageType : uint16_t {
    kObjectFlag = 10020,
    kAttack = 10021,
    kDead = 10022,
    kDrops = 10024,
    kAddExp = 10026,
    kMonsterTalk = 10031,
    kEchoTest = 10160,
    kEventInfo = 10167,
    kGmFlags = 10168,
    kRunUiFile = 10169,
};

// The damage of an attack that missed.
inline constexpr int32_t kMissed = -1;

// One attack's outcome: the damage (kMissed a miss), the practice kind and the hit kind (0
// normal, 2 evaded, others a second kind).
struct AttackResult {
    uint32_t attacker = 0;
    uint32_t target = 0;
    int32_t damage = 0;
    uint8_t practice = 0;
    uint8_t hitKind = 0;
};
// 32 bytes: attacker 4, target 20, damage 24, practice 28, hit kind 29.
std::vector<uint8_t> AttackMessage(const AttackResult& result);

// A death and what the objects credited with it now have.
struct Death {
    uint32_t dead = 0;
    struct Credit {
        int32_t id = -1;  // -1: the entry is unused
        int32_t experience = 0;
        int32_t skillExperience = 0;
        int32_t skillPoints = 0;
    };
    std::array<Credit, 5> credits{};
    int32_t killer = -1;
    int32_t prestige = 0;
};
// 116 bytes: the dead 4, ids from 8, experience from 48, skill experience from 68, skill points
// from 88 (five places each), killer 108, prestige 112.
std::vector<uint8_t> DeadMessage(const Death& death);

// 8 bytes: the experience gained, at 4.
std::vector<uint8_t> AddExp(int32_t experience);

// An item as messages carry it (40 bytes).
struct DropItem {
    int32_t itemId = -1;
    uint8_t level = 1;
    std::array<int32_t, 5> appends{-1, -1, -1, -1, -1};
    uint8_t appendLevel = 0;
    uint8_t bound = 0;
    uint8_t count = 1;
};
// 12 + 40 bytes a drop: the monster 4, count 8, the items from 12 (id 0, level 4, appends from
// 8, append level 28, bind flag 29, count 30). The count is the items' unless `claimed` says
// otherwise.
std::vector<uint8_t> Drops(uint32_t monster, const std::vector<DropItem>& items,
                           std::optional<uint32_t> claimed = std::nullopt);

// 72 bytes: the server's echo test, numbered by `serial` at 4. Bytes 8 to 35 carry a pattern of
// the serial that the echo must keep; 36 to 71 are filled with 0xA5, which the client's name
// and role id replace.
std::vector<uint8_t> EchoTest(uint32_t serial);
// The echo a client owes the test: bytes 0 to 35 as sent, the name from 36 (zero-filled to
// 68), the role id at 68.
std::vector<uint8_t> EchoTestAnswer(uint32_t serial, const std::string& name, uint32_t roleId);

// 8 bytes: the flag at 4 (1 to 3 run the interface's GM script call).
std::vector<uint8_t> GmFlags(uint8_t flag);

// The file name after one leading character at 4, zero-terminated; `name` is sent as it stands.
std::vector<uint8_t> RunUiFile(const std::string& name);

// The game event reminder's record.
struct EventInfo {
    uint8_t flags = 0;
    uint8_t isDay = 0;
    std::string time;
    std::string name;
    std::string link;
    std::string content;
};
// 1894 bytes: flags 4, day 5, time 6 (32), name 38 (128), link 166 (128), content 294 (1600);
// texts longer than their fields fill them without a terminator, so that the client must end
// them itself.
std::vector<uint8_t> EventInfoMessage(const EventInfo& info);

// 16 bytes: the object 4, its flag 12.
std::vector<uint8_t> ObjectFlag(uint32_t object, uint8_t flag);

// 20 bytes: five values at 4 (16-bit), 6 (16-bit), 8, 12 and 16.
std::vector<uint8_t> MonsterTalk(uint16_t first, uint16_t second, uint32_t third, uint32_t fourth,
                                 uint32_t fifth);

}  // namespace peer
