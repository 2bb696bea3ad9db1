#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The game server's skill messages: casts, hits, the skill lists and points, the periodic data
// synchronisation and the objects' states. Each builder writes the fields at the offsets of its
// layout; `claimed` counts, where a builder takes one, stand in the count field instead of the
// number of records written, for the hostile variants.
namespace peer {

// MSG_SKILL (40 bytes): a cast stage of `caster` at a target (-1 none) or a ground point.
struct SkillCast {
    uint32_t caster = 0;
    int32_t skillId = 0;
    uint8_t stage = 0;
    int32_t target = -1;
    float casterX = 0, casterZ = 0;
    float x = 0, z = 0;  // the target's or the ground point
};
std::vector<uint8_t> Skill(const SkillCast& cast);
// MSG_MAGIC_PERFORM (24 bytes): the perform stage at a target, or at the ground point.
std::vector<uint8_t> MagicPerform(uint32_t caster, int32_t target, int32_t skillId, float groundX,
                                  float groundZ);

// One hit: the server's hit kind (0, 1, 2 evaded), the pool (0 HP, 1 MP) and the amount
// (negative heals).
struct MagicHit {
    uint32_t target = 0;
    uint8_t hitKind = 0;
    uint8_t pool = 0;
    int32_t amount = 0;
};
// MSG_MAGIC_DAMAGE (20 bytes).
std::vector<uint8_t> MagicDamage(uint32_t caster, const MagicHit& hit);
// MSG_MAGIC_CLUSTER_DAMAGE (17 + 12 per hit).
std::vector<uint8_t> MagicClusterDamage(uint32_t caster, const std::vector<MagicHit>& hits,
                                        std::optional<uint32_t> claimed = std::nullopt);
// MSG_SKILL_INTERRUPT (8 bytes).
std::vector<uint8_t> SkillInterrupt(uint32_t id);
// MSG_EFFECT (44 bytes): three vectors the client does not keep.
std::vector<uint8_t> Effect(uint32_t player);

// MSG_ACTIVESKILL_INFO (12 + 8 per skill): the skill and its remaining cool-down (999 full).
struct ActiveSkill {
    int32_t skillId = 0;
    uint16_t coolDown = 0;
};
std::vector<uint8_t> ActiveSkillInfo(uint32_t player, const std::vector<ActiveSkill>& skills,
                                     std::optional<uint16_t> claimed = std::nullopt);
// MSG_PASSIVESKILL_INFO (12 + 12 per skill).
struct PassiveSkill {
    int32_t skillId = 0;
    uint16_t valueA = 0;
    uint16_t valueB = 0;
    int32_t practice = 0;
};
std::vector<uint8_t> PassiveSkillInfo(uint32_t player, const std::vector<PassiveSkill>& skills,
                                      std::optional<uint16_t> claimed = std::nullopt);
// MSG_LEARN (16 bytes): a level learnt, of kind 0 effect, 1 magic, other action.
std::vector<uint8_t> Learn(uint32_t player, uint8_t level, uint8_t kind, bool learned);
// MSG_SKILL_UPGRADE (24 bytes): a skill's new level and next cost, and the points left.
std::vector<uint8_t> SkillUpgrade(uint32_t player, int32_t skillId, int32_t level, int32_t cost,
                                  int32_t points);
// MSG_SKILLPOINT_UPGRADE (12 bytes).
std::vector<uint8_t> SkillPointUpgrade(uint32_t player, int32_t points);

// An object's data as MSG_SYN_GAMEDATA (212 bytes) carries it: the property block from 8 (name
// to bijou), the values from max HP at 124, two further values at 200 and the skill points.
// What the character sheet shows of a player besides its gauges: the fighting values, then its
// standing (contribution, belief, popularity, credit, union value, knight rank).
struct SheetValues {
    int32_t attack = 0, defence = 0, magicAttack = 0, magicDefence = 0;
    float healing = 0;
    int32_t hit = 0, dodge = 0, critBonus = 0, critDefence = 0;
    float physicalBonus = 0, magicBonus = 0;
    int32_t absorption = 0, contribution = 0;
    uint16_t belief = 0, popularity = 0, credit = 0, unionValue = 0;
    uint8_t knightRank = 0;
};
// A player's sheet values at a level, growing with it as a server's would.
SheetValues SheetValuesAt(int level);

struct GameData {
    uint32_t id = 0;
    std::string name;
    uint8_t sex = 0;
    uint16_t mapIndex = 0;
    float x = 0, y = 0, z = 0;
    float speed = 0.18f;
    uint8_t faction = 0;
    uint8_t duty = 0;
    uint8_t playerClass = 0;
    int32_t experience = 0;
    uint8_t level = 0;
    int32_t hp = 0, mp = 0;
    uint8_t hair = 0;
    int32_t money = 0;
    int32_t bijou = 0;
    int32_t maxHp = 0, maxMp = 0;
    SheetValues sheet{};
    int32_t extra[2] = {0, 0};
    int32_t skillPoints = 0;
};
std::vector<uint8_t> SynGameData(const GameData& data);

// MSG_STATUS (280 bytes): up to 20 states with their remaining seconds, and the attribute block
// at 132 whose float at 84 (message offset 216) holds the object where it stands when 1.
struct ObjectState {
    int32_t id = 0;
    uint16_t seconds = 0;
};
std::vector<uint8_t> Status(uint32_t id, const std::vector<ObjectState>& states, float hold = 0.0f,
                            std::optional<int32_t> claimed = std::nullopt);
// MSG_TARGETINFO (72 bytes), whose payload the client does not read.
std::vector<uint8_t> TargetInfo();

}  // namespace peer
