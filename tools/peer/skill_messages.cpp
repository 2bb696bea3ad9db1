#include "peer/skill_messages.h"

#include <algorithm>

#include "peer/byte_writer.h"

namespace peer {

namespace {

constexpr size_t kClusterEntries = 17;
constexpr size_t kClusterEntrySize = 12;
constexpr size_t kSkillRecords = 12;
constexpr size_t kStatusPlaces = 20;

uint16_t SizeOf(size_t size) { return static_cast<uint16_t>(size); }

}  // namespace

std::vector<uint8_t> SkillMessage(const SkillCast& c) {
    return ByteWriter(kSkill, 40)
        .U32(4, c.caster)
        .I32(8, c.skill)
        .U8(12, c.stage)
        .I32(16, c.target)
        .F32(24, c.casterX)
        .F32(28, c.casterZ)
        .F32(32, c.pointX)
        .F32(36, c.pointZ)
        .Take();
}

std::vector<uint8_t> MagicPerform(uint32_t caster, int32_t target, int32_t skill, float groundX,
                                  float groundZ) {
    return ByteWriter(kMagicPerform, 24)
        .U32(4, caster)
        .I32(8, target)
        .I32(12, skill)
        .F32(16, groundX)
        .F32(20, groundZ)
        .Take();
}

std::vector<uint8_t> MagicDamage(uint32_t caster, const MagicHit& hit) {
    return ByteWriter(kMagicDamage, 20)
        .U32(4, caster)
        .I32(8, hit.target)
        .U8(12, hit.hitKind)
        .U8(14, hit.pool)
        .I32(16, hit.amount)
        .Take();
}

std::vector<uint8_t> MagicClusterDamage(uint32_t caster, const std::vector<MagicHit>& hits,
                                        std::optional<uint32_t> claimed) {
    ByteWriter message(kMagicClusterDamage, SizeOf(kClusterEntries + kClusterEntrySize * hits.size()));
    message.U32(4, caster).U32(8, claimed.value_or(static_cast<uint32_t>(hits.size())));
    for (size_t i = 0; i < hits.size(); ++i) {
        const size_t at = kClusterEntries + kClusterEntrySize * i;
        message.I32(at, hits[i].target)
            .U8(at + 4, hits[i].hitKind)
            .U8(at + 5, hits[i].pool)
            .I32(at + 8, hits[i].amount);
    }
    return message.Take();
}

std::vector<uint8_t> SkillInterrupt(uint32_t caster) {
    return ByteWriter(kSkillInterrupt, 8).U32(4, caster).Take();
}

std::vector<uint8_t> ActiveSkillInfo(uint32_t player, const std::vector<ActiveSkill>& skills,
                                     std::optional<uint16_t> claimed) {
    ByteWriter message(kActiveSkillInfo, SizeOf(kSkillRecords + 8 * skills.size()));
    message.U32(4, player).U16(8, claimed.value_or(static_cast<uint16_t>(skills.size())));
    for (size_t i = 0; i < skills.size(); ++i) {
        const size_t at = kSkillRecords + 8 * i;
        message.I32(at, skills[i].id).U16(at + 4, skills[i].coolDown);
    }
    return message.Take();
}

std::vector<uint8_t> PassiveSkillInfo(uint32_t player, const std::vector<PassiveSkill>& skills,
                                      std::optional<uint16_t> claimed) {
    ByteWriter message(kPassiveSkillInfo, SizeOf(kSkillRecords + 12 * skills.size()));
    message.U32(4, player).U16(8, claimed.value_or(static_cast<uint16_t>(skills.size())));
    for (size_t i = 0; i < skills.size(); ++i) {
        const size_t at = kSkillRecords + 12 * i;
        message.I32(at, skills[i].id)
            .U16(at + 4, skills[i].valueA)
            .U16(at + 6, skills[i].valueB)
            .I32(at + 8, skills[i].practice);
    }
    return message.Take();
}

std::vector<uint8_t> Status(const ObjectStates& s, std::optional<uint32_t> claimed) {
    const size_t shown = std::min(s.states.size(), kStatusPlaces);
    ByteWriter message(kStatus, 280);
    message.U32(4, s.object).U32(8, claimed.value_or(static_cast<uint32_t>(shown))).F32(216, s.moveLock);
    for (size_t i = 0; i < shown; ++i)
        message.I32(12 + 4 * i, s.states[i].first).U16(92 + 2 * i, s.states[i].second);
    return message.Take();
}

std::vector<uint8_t> SynGameData(const GameData& d) {
    return ByteWriter(kSynGameData, 212)
        .U32(4, d.object)
        .Text(8, 32, d.name)
        .U8(40, d.sex)
        .U16(42, d.mapIndex)
        .F32(44, d.x)
        .F32(48, d.y)
        .F32(52, d.z)
        .F32(56, d.speed)
        .U8(62, d.faction)
        .I32(88, d.experience)
        .U8(92, d.level)
        .I32(96, d.hp)
        .I32(100, d.mp)
        .I32(112, d.money)
        .I32(116, d.bijou)
        .I32(124, d.maxHp)
        .I32(128, d.maxMp)
        .I32(200, d.extra[0])
        .I32(204, d.extra[1])
        .I32(208, d.skillPoints)
        .Take();
}

}  // namespace peer
