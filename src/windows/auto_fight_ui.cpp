#include "windows/auto_fight_ui.h"

#include "core/main_module.h"
#include "effects/skill_controler_info.h"
#include "effects/skill_record.h"
#include "effects/spell_manager.h"
#include "world/combat.h"
#include "world/player.h"

namespace {

// A skill out of range by less than this (squared distance beyond the squared reach) is worth
// walking in for.
constexpr float kSkillApproachMargin = 256.0f;

// The skill's record, loaded from the magic table on first use; null when it cannot be.
const SkillRecord* LoadedSkill(int32_t skillId, CPlayer& player) {
    const SkillControlerInfo* skill = GetSkillControler(skillId, &player);
    return skill != nullptr ? skill->record : nullptr;
}

// The common cool-down of the skill's kind has run out: kind 0 has one, kinds 1 and 2 share the
// other, and any other kind never waits.
bool CommonCoolDownOver(const SkillRecord& record, const CPlayer& player) {
    if (record.kind == 0) return player.kindZeroCoolDown <= 0.0f;
    if (record.kind == 1 || record.kind == 2) return player.otherKindsCoolDown <= 0.0f;
    return true;
}

// A skill refused for being out of range: a target a little beyond the skill's Distance is
// walked to, and the skill waits to be cast once the target is in range.
void ApproachForSkill(CPlayer& player, int32_t skillId, const SkillRecord* record) {
    if (CGameObject* target = player.GetTarget(); target != nullptr && record != nullptr) {
        const v3d::Vector3& at = target->GetPosition();
        const float dx = at.x - player.position.x, dz = at.z - player.position.z;
        const float distanceSquared = dx * dx + dz * dz;
        const float reachSquared =
            static_cast<float>(record->distance) * static_cast<float>(record->distance);
        if (reachSquared < distanceSquared && distanceSquared - reachSquared < kSkillApproachMargin) {
            CMainModule& module = GetMainModule();
            module.groundPoint = v3d::Vector3(at.x, 0.0f, at.z);
            MoveMainPlayerToGroundPoint(&module);
        }
    }
    player.SetCurrentSkill(skillId);
    player.pendingSkillBarRequest = 1;
}

}  // namespace

int32_t AutoFightUI::NextSkillSlot() {
    for (int32_t moves = 0; moves < kAttackSlots; ++moves) {
        roundRobin_ = (roundRobin_ + 1) % kAttackSlots;
        if (slotSkills[static_cast<size_t>(roundRobin_)] != -1) return roundRobin_;
    }
    roundRobin_ = -1;
    return -1;
}

bool AutoFightUI::CanUseSlot(int32_t slot) const {
    CPlayer* player = MainPlayer;
    SpellManager* spells = SpellManager::Instance();
    if (slot < 0 || slot >= static_cast<int32_t>(kSlotCount) || player == nullptr || spells == nullptr)
        return false;
    if (!spells->IsSecondElapsed()) return false;
    const int32_t skillId = slotSkills[static_cast<size_t>(slot)];
    if (skillId == -1) return true;
    if (player->stall.open != 0) return false;
    const SkillRecord* record = LoadedSkill(skillId, *player);
    return record != nullptr && CommonCoolDownOver(*record, *player) && player->state != STATE_CAST &&
           static_cast<int64_t>(player->mp) - record->mp >= 0 && CheckSkillWeapon(*record, *player);
}

int32_t AutoFightUI::UseSlot(int32_t slot) {
    CPlayer* player = MainPlayer;
    SpellManager* spells = SpellManager::Instance();
    if (slot < 0 || slot >= static_cast<int32_t>(kSlotCount) || player == nullptr || spells == nullptr)
        return -1;
    const int32_t skillId = slotSkills[static_cast<size_t>(slot)];
    if (skillId == -1) return -1;
    if (!spells->IsCoolDownOver(skillId)) {
        ShowSkillNotice("Skill06");
        return -1;
    }
    const SkillRecord* record = LoadedSkill(skillId, *player);
    const bool ground = record != nullptr && (record->target & kTargetGround) != 0;
    const int32_t result = ground ? player->UseSkill(nullptr, skillId, &targetPoint_)
                                  : player->UseSkill(player->GetTarget(), skillId, nullptr);
    if (result == CGameObject::kSkillOutOfRange) ApproachForSkill(*player, skillId, record);
    return 0;
}
