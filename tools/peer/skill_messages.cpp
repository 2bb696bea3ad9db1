/*
 * Builds skill, status and character-data messages as byte vectors. A builder gives ByteWriter the
 * type and total size, writes its values at fixed byte offsets and takes the finished bytes. The
 * lists put a count ahead of their records, and `claimed` replaces that count alone, so a message
 * can announce another number than it carries. SheetValuesAt builds no message: it computes values
 * of the kind SynGameData writes from its sheet.
 */
#include "peer/skill_messages.h"

#include "peer/byte_writer.h"
#include "peer/message_ids.h"

namespace peer {

namespace {

// The hit entries start at 17 and are 12 bytes long, so their 32-bit fields are never aligned to
// four bytes; they are placed by offset.
constexpr size_t kClusterEntries = 17;
constexpr size_t kClusterEntrySize = 12;
constexpr size_t kSkillRecords = 12;
constexpr size_t kActiveRecordSize = 8;
constexpr size_t kPassiveRecordSize = 12;
// Twenty 4-byte ids from 12 end at 92, where the 2-byte seconds begin; those end at 132.
constexpr size_t kMaxStates = 20;

}  // namespace

// The caster's own position goes to 24 and 28, ahead of the cast's x and z at 32 and 36.
std::vector<uint8_t> Skill(const SkillCast& c) {
    return ByteWriter(kSkill, 40)
        .U32(4, c.caster)
        .I32(8, c.skillId)
        .U8(12, c.stage)
        .I32(16, c.target)
        .F32(24, c.casterX)
        .F32(28, c.casterZ)
        .F32(32, c.x)
        .F32(36, c.z)
        .Take();
}

std::vector<uint8_t> MagicPerform(uint32_t caster, int32_t target, int32_t skillId, float groundX,
                                  float groundZ) {
    return ByteWriter(kMagicPerform, 24)
        .U32(4, caster)
        .I32(8, target)
        .I32(12, skillId)
        .F32(16, groundX)
        .F32(20, groundZ)
        .Take();
}

// The pool lies at 14, two bytes after the hit kind, while in a cluster entry it follows the kind
// directly; the two layouts are not interchangeable.
std::vector<uint8_t> MagicDamage(uint32_t caster, const MagicHit& hit) {
    return ByteWriter(kMagicDamage, 20)
        .U32(4, caster)
        .U32(8, hit.target)
        .U8(12, hit.hitKind)
        .U8(14, hit.pool)
        .I32(16, hit.amount)
        .Take();
}

std::vector<uint8_t> MagicClusterDamage(uint32_t caster, const std::vector<MagicHit>& hits,
                                        std::optional<uint32_t> claimed) {
    // The size follows the hits given: two make 17 + 24 = 41 bytes, with entries at 17 and 29.
    // With `claimed` 5 it is still 41 bytes and only the number at 8 changes.
    ByteWriter message(kMagicClusterDamage, kClusterEntries + kClusterEntrySize * hits.size());
    message.U32(4, caster).U32(8, claimed.value_or(static_cast<uint32_t>(hits.size())));
    size_t at = kClusterEntries;
    for (const MagicHit& hit : hits) {
        message.U32(at, hit.target).U8(at + 4, hit.hitKind).U8(at + 5, hit.pool).I32(at + 8, hit.amount);
        at += kClusterEntrySize;
    }
    return message.Take();
}

std::vector<uint8_t> SkillInterrupt(uint32_t id) { return ByteWriter(kSkillInterrupt, 8).U32(4, id).Take(); }

std::vector<uint8_t> Effect(uint32_t player) { return ByteWriter(kEffect, 44).U32(4, player).Take(); }

std::vector<uint8_t> ActiveSkillInfo(uint32_t player, const std::vector<ActiveSkill>& skills,
                                     std::optional<uint16_t> claimed) {
    // Three skills make 12 + 24 = 36 bytes, with records at 12, 20 and 28.
    ByteWriter message(kActiveSkillInfo, kSkillRecords + kActiveRecordSize * skills.size());
    message.U32(4, player).U16(8, claimed.value_or(static_cast<uint16_t>(skills.size())));
    size_t at = kSkillRecords;
    for (const ActiveSkill& skill : skills) {
        message.I32(at, skill.skillId).U16(at + 4, skill.coolDown);
        at += kActiveRecordSize;
    }
    return message.Take();
}

std::vector<uint8_t> PassiveSkillInfo(uint32_t player, const std::vector<PassiveSkill>& skills,
                                      std::optional<uint16_t> claimed) {
    // A passive record is four bytes longer than an active one, so two of them already make 36
    // bytes, with records at 12 and 24.
    ByteWriter message(kPassiveSkillInfo, kSkillRecords + kPassiveRecordSize * skills.size());
    message.U32(4, player).U16(8, claimed.value_or(static_cast<uint16_t>(skills.size())));
    size_t at = kSkillRecords;
    for (const PassiveSkill& skill : skills) {
        message.I32(at, skill.skillId)
            .U16(at + 4, skill.valueA)
            .U16(at + 6, skill.valueB)
            .I32(at + 8, skill.practice);
        at += kPassiveRecordSize;
    }
    return message.Take();
}

std::vector<uint8_t> Learn(uint32_t player, uint8_t level, uint8_t kind, bool learned) {
    return ByteWriter(kLearn, 16).U32(4, player).U8(8, level).U8(9, kind).U8(12, learned ? 1 : 0).Take();
}

std::vector<uint8_t> SkillUpgrade(uint32_t player, int32_t skillId, int32_t level, int32_t cost,
                                  int32_t points) {
    return ByteWriter(kSkillUpgrade, 24)
        .U32(4, player)
        .I32(8, skillId)
        .I32(12, level)
        .I32(16, cost)
        .I32(20, points)
        .Take();
}

std::vector<uint8_t> SkillPointUpgrade(uint32_t player, int32_t points) {
    return ByteWriter(kSkillPointUpgrade, 12).U32(4, player).I32(8, points).Take();
}

// Level 7 gives attack 62, defence 40, dodge 5 + 3 = 8 and absorption 1. The divisions drop the
// remainder, so dodge rises every second level and absorption every fifth; values without `level`
// in them are the same at each level.
SheetValues SheetValuesAt(int level) {
    SheetValues v;
    v.attack = 20 + 6 * level;
    v.defence = 12 + 4 * level;
    v.magicAttack = 10 + 3 * level;
    v.magicDefence = 8 + 3 * level;
    v.healing = 0.02f;
    v.hit = 80 + level;
    v.dodge = 5 + level / 2;
    v.critBonus = 5;
    v.critDefence = 3;
    v.physicalBonus = 0.05f;
    v.magicBonus = 0.03f;
    v.absorption = level / 5;
    v.contribution = 12;
    v.belief = 1;
    v.popularity = 30;
    v.credit = 100;
    v.unionValue = 0;
    v.knightRank = 1;
    return v;
}

// Related values do not always stand together: hp and mp are at 96 and 100, their maxima at 124
// and 128. The sheet fills 132 to 192, with belief, popularity, credit and unionValue in 16 bits
// each and knightRank in one byte, so changing a width here would run into the next field.
std::vector<uint8_t> SynGameData(const GameData& d) {
    const SheetValues& s = d.sheet;
    return ByteWriter(kSynGameData, 212)
        .U32(4, d.id)
        .Text(8, 32, d.name)
        .U8(40, d.sex)
        .U16(42, d.mapIndex)
        .F32(44, d.x)
        .F32(48, d.y)
        .F32(52, d.z)
        .F32(56, d.speed)
        .U8(62, d.faction)
        .U8(70, d.duty)
        .U8(84, d.playerClass)
        .I32(88, d.experience)
        .U8(92, d.level)
        .I32(96, d.hp)
        .I32(100, d.mp)
        .U8(108, d.hair)
        .I32(112, d.money)
        .I32(116, d.bijou)
        .I32(124, d.maxHp)
        .I32(128, d.maxMp)
        .I32(132, s.attack)
        .I32(136, s.defence)
        .I32(140, s.magicAttack)
        .I32(144, s.magicDefence)
        .F32(148, s.healing)
        .I32(152, s.hit)
        .I32(156, s.dodge)
        .I32(160, s.critBonus)
        .I32(164, s.critDefence)
        .F32(168, s.physicalBonus)
        .F32(172, s.magicBonus)
        .I32(176, s.absorption)
        .I32(180, s.contribution)
        .U16(184, s.belief)
        .U16(186, s.popularity)
        .U16(188, s.credit)
        .U16(190, s.unionValue)
        .U8(192, s.knightRank)
        .I32(200, d.extra[0])
        .I32(204, d.extra[1])
        .I32(208, d.skillPoints)
        .Take();
}

std::vector<uint8_t> Status(uint32_t id, const std::vector<ObjectState>& states, float hold,
                            std::optional<int32_t> claimed) {
    ByteWriter message(kStatus, 280);
    message.U32(4, id).I32(8, claimed.value_or(static_cast<int32_t>(states.size()))).F32(216, hold);
    // The id and the seconds of a state lie in two parallel arrays: the third state has its id at
    // 20 and its seconds at 96. A 21st id would land on 92, the first seconds slot, so the loop
    // stops at 20.
    for (size_t i = 0; i < states.size() && i < kMaxStates; ++i)
        message.I32(12 + 4 * i, states[i].id).U16(92 + 2 * i, states[i].seconds);
    return message.Take();
}

// Takes no values: only the type and the size of 72 bytes are set here.
std::vector<uint8_t> TargetInfo() { return ByteWriter(kTargetInfo, 72).Take(); }

}  // namespace peer
