#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The game server's skill messages: casts and performs, magic hits, the player's skill lists,
// the periodic data of an object and its states.
namespace peer {

// Their ids, kept beside the builders so that other builders' lists stay apart.
enum SkillMessageType : uint16_t {
    kSkill = 10033,
    kActiveSkillInfo = 10034,
    kPassiveSkillInfo = 10035,
    kMagicDamage = 10038,
    kMagicPerform = 10039,
    kMagicClusterDamage = 10040,
    kSynGameData = 10133,
    kStatus = 10134,
    kSkillInterrupt = 10138,
};

// A cast as MSG_SKILL carries it, both ways: the client's request and the server's report.
struct SkillCast {
    uint32_t caster = 0;
    int32_t skill = 0;
    uint8_t stage = 0;
    int32_t target = -1;  // -1: a point on the ground
    float casterX = 0, casterZ = 0;
    float pointX = 0, pointZ = 0;  // the target's or the ground point's
};
// 40 bytes: caster 4, skill 8, stage 12, target 16, caster x/z 24/28, point x/z 32/36.
std::vector<uint8_t> SkillMessage(const SkillCast& cast);

// 24 bytes: caster 4, target 8 (-1 none: the ground point), skill 12, ground x/z 16/20.
std::vector<uint8_t> MagicPerform(uint32_t caster, int32_t target, int32_t skill, float groundX,
                                  float groundZ);

// One hit of a skill: the hit kind (0 normal, 1 a second kind, 2 evaded), the pool (0 HP, 1 MP)
// and the amount taken from it (negative restores).
struct MagicHit {
    int32_t target = 0;
    uint8_t hitKind = 0;
    uint8_t pool = 0;
    int32_t amount = 0;
};
// 20 bytes: caster 4, target 8, hit kind 12, pool 14, amount 16.
std::vector<uint8_t> MagicDamage(uint32_t caster, const MagicHit& hit);
// 17 + 12 bytes an entry: caster 4, count 8, entries from 17 (target 0, hit kind 4, pool 5,
// amount 8). The count is the entries' unless `claimed` says otherwise.
std::vector<uint8_t> MagicClusterDamage(uint32_t caster, const std::vector<MagicHit>& hits,
                                        std::optional<uint32_t> claimed = std::nullopt);

// 8 bytes: the caster whose cast stops, at 4.
std::vector<uint8_t> SkillInterrupt(uint32_t caster);

// An active skill the player has learnt, its cool-down left (999 the skill's full time).
struct ActiveSkill {
    int32_t id = 0;
    uint16_t coolDown = 0;
};
// 12 + 8 bytes a skill: player 4, count 8 (16-bit), records from 12 (id 0, cool-down 4).
std::vector<uint8_t> ActiveSkillInfo(uint32_t player, const std::vector<ActiveSkill>& skills,
                                     std::optional<uint16_t> claimed = std::nullopt);

// A passive skill (a mastery) with its two shown values and its practice.
struct PassiveSkill {
    int32_t id = 0;
    uint16_t valueA = 0;
    uint16_t valueB = 0;
    int32_t practice = 0;
};
// 12 + 12 bytes a skill: player 4, count 8 (16-bit), records from 12 (id 0, A 4, B 6, practice 8).
std::vector<uint8_t> PassiveSkillInfo(uint32_t player, const std::vector<PassiveSkill>& skills,
                                      std::optional<uint16_t> claimed = std::nullopt);

// An object's active states: each with its remaining time; `moveLock` is the attribute the
// client watches to stop the object's walk (1.0 holds it).
struct ObjectStates {
    uint32_t object = 0;
    std::vector<std::pair<int32_t, uint16_t>> states;  // id, time left
    float moveLock = 0;
};
// 280 bytes: object 4, count 8, ids from 12 (20 places), times from 92 (20 places), the
// 148-byte attribute block from 132 with the watched value at 216. States past the twentieth
// are left out; the count is theirs unless `claimed` says otherwise.
std::vector<uint8_t> Status(const ObjectStates& states, std::optional<uint32_t> claimed = std::nullopt);

// An object's data as the periodic synchronisation carries it.
struct GameData {
    uint32_t object = 0;
    std::string name;
    uint8_t sex = 1;
    uint16_t mapIndex = 0;
    float x = 0, y = 0, z = 0, speed = 0.18f;
    uint8_t faction = 0;
    uint8_t level = 1;
    int32_t experience = 0;
    int32_t hp = 0, mp = 0;
    int32_t money = 0, bijou = 0;
    int32_t maxHp = 0, maxMp = 0;
    std::array<int32_t, 2> extra{};
    int32_t skillPoints = 0;
};
// 212 bytes: object 4; from 8 the property block (name 8, sex 40, map 42, x/y/z 44-52, speed 56,
// faction 62, experience 88, level 92, HP 96, MP 100, money 112, bijou 116); from 124 the block
// from max HP on (max HP 124, max MP 128); the extra values 200 and 204; skill points 208.
std::vector<uint8_t> SynGameData(const GameData& data);

}  // namespace peer
