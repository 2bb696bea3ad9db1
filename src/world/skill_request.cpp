// The main player's skill request: the checks in their order, each refusal with its notice.
#include <cstring>

#include "effects/spell_manager.h"
#include "protocol/message_id.h"
#include "protocol/request.h"
#include "state/scene_registry.h"
#include "world/combat.h"
#include "world/combat_requests.h"
#include "world/player.h"
#include "world/player_skills.h"

namespace {

// The record's action for a weapon style: styles 0 and 1 share the first.
const char* ActionForWeaponStyle(const SkillRecord& record, int32_t weaponStyle) {
    int32_t index = weaponStyle - 1;
    if (index < 0) index = 0;
    if (index >= SkillRecord::kActionCount) index = SkillRecord::kActionCount - 1;
    return record.actions[index];
}

bool CommonCoolDownRuns(const CGameObject& player, int32_t kind) {
    // Kind 0 has a timer of its own, kinds 1 and 2 share one, and other kinds are not held back
    // here.
    if (kind == 0) return player.kindZeroCoolDown > 0.0f;
    if (kind == 1 || kind == 2) return player.otherKindsCoolDown > 0.0f;
    return false;
}

int32_t Refuse(const char* key, int32_t result = CGameObject::kSkillRefused) {
    ShowSkillNotice(key);
    return result;
}

}  // namespace

int32_t CGameObject::UseSkill(CGameObject* target, int32_t skillId, const v3d::Vector3* groundPoint) {
    CPlayer* player = MainPlayer;
    if (player == nullptr || this != static_cast<CGameObject*>(player)) return kSkillRefused;
    if (player->stall.open != 0) return Refuse("Skill12");
    SpellManager* spells = SpellManager::Instance();
    if (spells == nullptr) return kSkillRefused;
    // Paired with MarkTick at the end, which a refused request never reaches.
    if (!spells->IsSecondElapsed()) return Refuse("Skill06");
    const SkillControlerInfo* set = spells->GetSkillControlerInfo(skillId);
    const SkillRecord* record = set->record;
    // This comes before the refusal of a missing record, so it needs its own null test.
    if (record != nullptr && CommonCoolDownRuns(*this, record->kind)) return Refuse("Skill07");
    const auto flag = ActiveSkillFlags().find(skillId);
    if (record == nullptr || flag == ActiveSkillFlags().end() || flag->second == 0) return Refuse("Skill08");
    if (state == STATE_CAST) return Refuse("Skill01");
    // Widened to 64 bits so the subtraction cannot overflow; exactly enough passes, as 30 - 30 =
    // 0.
    if (static_cast<int64_t>(mp) - record->mp < 0) return Refuse("Skill04");
    if (!CheckSkillWeapon(*record, *player)) return Refuse("Skill05");

    const int32_t flags = record->target;
    if ((flags & kTargetGround) == 0) {
        // Flags of exactly this value replace whatever target was given with the player himself.
        if (flags == kTargetSelfOrFriend) target = this;
        if (target == nullptr) {
            if ((flags & kTargetSelfOrFriend) == 0) return Refuse("Skill00");
            target = this;
        }
        // A target unfit for a skill with a self-or-friend flag is replaced by the player, not
        // refused: anything but a player, or a player of another faction unless the enemy flag is
        // set too.
        if ((flags & kTargetSelfOrFriend) &&
            (target->kind != OBJECT_PLAYER || (target->faction != faction && (flags & kTargetEnemy) == 0)))
            target = this;
        if (target->state == STATE_DEAD) return Refuse("Skill00");
        if (IsLowLevelProtected(target, this)) return Refuse("AttackError01");
        // The target's radius extends the reach: range 10 and radius 2 let 12 through and refuse
        // 12.5. Ground skills below get no such addition.
        if (target != this &&
            GroundDistanceTo(target->GetPosition()) > static_cast<float>(record->range) + target->radius)
            return Refuse("Skill02", kSkillOutOfRange);
    } else {
        // Without a point the skill is only noted as pending and no notice is shown, though the
        // result is kSkillRefused. A later call with a point in range clears the note; one out of
        // range leaves it.
        if (groundPoint == nullptr) {
            pendingGroundSkill = 1;
            pendingGroundSkillId = skillId;
            return kSkillRefused;
        }
        if (GroundDistanceTo(*groundPoint) > static_cast<float>(record->range))
            return Refuse("Skill02", kSkillOutOfRange);
        pendingGroundSkill = 0;
        pendingGroundSkillId = -1;
    }
    if (!IsValidSkillTarget(target, flags, this, groundPoint)) return Refuse("Skill03");
    // For kind 0, an action of "0" for the held weapon style counts as the wrong weapon, hence the
    // same notice as for CheckSkillWeapon.
    if (record->kind == 0 && std::strcmp(ActionForWeaponStyle(*record, GetWeaponStyle()), "0") == 0)
        return Refuse("Skill05");

    MsgSkill request = MakeRequest<MsgSkill>(MSG_SKILL);
    request.casterId = GetID();
    request.skillId = skillId;
    request.casterX = position.x;
    request.casterZ = position.z;
    if ((flags & kTargetGround) != 0) {
        // groundPoint cannot be null here: the ground branch above has already returned in that
        // case.
        request.targetId = -1;
        request.targetX = groundPoint->x;
        request.targetZ = groundPoint->z;
    } else {
        request.targetId = target->GetID();
        request.targetX = target->position.x;
        request.targetZ = target->position.z;
    }
    SendRequest(request);
    spells->MarkTick();
    return kSkillSent;
}
