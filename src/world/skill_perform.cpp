// Playing a skill's stages on an object, and ending a cast.
#include <algorithm>

#include "effects/spell_manager.h"
#include "protocol/message_id.h"
#include "protocol/request.h"
#include "state/main_module_state.h"
#include "state/scene_registry.h"
#include "world/animation_state.h"
#include "world/combat.h"
#include "world/combat_requests.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

constexpr int32_t kCastStage = 0;
constexpr int32_t kPerformStage = 1;

bool PerformerIsMainPlayer(const CGameObject* object) {
    return object == static_cast<const CGameObject*>(MainPlayer);
}

// A monster plays a skill without effect stages as its action for its weapon style, looping.
bool PerformMonsterSkill(CGameObject& monster, SpellManager& spells, CGameObject* target,
                         const v3d::Vector3& aimPoint, int32_t skillId) {
    const SkillControlerInfo* set = spells.GetSkillControlerInfo(skillId);
    const SkillRecord* record = set->record;
    // Without stages no spell is started: the action is all that plays, and the answer is false.
    // The index is clamped, so styles 0 and 1 both take action 0, and a style beyond the table
    // takes the last.
    if (set->stageCount == 0) {
        if (record != nullptr) {
            const int32_t index = std::clamp(monster.GetWeaponStyle() - 1, 0, SkillRecord::kActionCount - 1);
            SetAnimationLoop(&monster, true);
            PlayStateAnimation(&monster, record->actions[index]);
        }
        return false;
    }
    const bool ground = record != nullptr && (record->target & kTargetGround) != 0;
    spells.StartSpell(&monster, skillId, ground ? nullptr : target, aimPoint);
    return true;
}

// Whether the selected skill leaves the combat mode as it is: the record's continuation values.
bool SelectedSkillContinues(SpellManager& spells, int32_t selectedSkillId) {
    const SkillRecord* record = spells.GetSkillControlerInfo(selectedSkillId)->record;
    return record != nullptr && (record->effectTurn > 0 || record->timeInterval != 0);
}

}  // namespace

bool CGameObject::PerformSkill(CGameObject* skillTarget, const v3d::Vector3& aimPoint, int32_t stage,
                               int32_t skillId) {
    if (state == STATE_DEAD) return false;
    SpellManager* spells = SpellManager::Instance();
    if (spells == nullptr) return false;
    // Monsters leave here, before any turning, cool-down or cast bar; the stage is ignored for
    // them.
    if (kind == OBJECT_MONSTER) return PerformMonsterSkill(*this, *spells, skillTarget, aimPoint, skillId);

    const SkillControlerInfo* set = spells->GetSkillControlerInfo(skillId);
    const SkillRecord* record = set->record;
    // A missing record gives flags 0, which takes the branch for a plain target: it is selected
    // and faced.
    const int32_t flags = record != nullptr ? record->target : 0;
    if (skillTarget != nullptr) {
        const v3d::Vector3& at = skillTarget->GetPosition();
        if ((flags & (kTargetSelfOrFriend | kTargetGround)) == 0) {
            SetTarget(skillTarget);
            if (skillTarget != this) FacePoint(at.x, at.z);
        } else if ((flags & kTargetFriend) && skillTarget->kind == OBJECT_PLAYER &&
                   skillTarget->faction == faction && skillTarget != this) {
            FacePoint(at.x, at.z);
        }
    } else {
        FacePoint(aimPoint.x, aimPoint.z);
    }
    // Stands before the stage branches, so it cannot end the effect that the cast stage starts
    // below.
    StopCastEffect();

    const bool main = PerformerIsMainPlayer(this);
    const bool startsCoolDown = record == nullptr || record->trackType != kNoCoolDownTrack;
    if (stage == kCastStage) {
        skillAimPoint = skillTarget != nullptr ? skillTarget->GetPosition() : aimPoint;
        // The cast stage plays and cools down the intonate skill, or the default one when there is
        // none; skillId gets its own cool-down at the perform stage.
        const int32_t castId =
            record == nullptr || record->intonate == -1 ? kDefaultCastSkill : record->intonate;
        const float castTime = record != nullptr ? record->intonateTime : 0.0f;
        // A cast time of 0 starts no effect, yet the cast bar is still called with it and the
        // state still becomes STATE_CAST.
        if (castTime > 0.0f) castSpell = spells->StartSpell(this, castId, skillTarget, skillAimPoint);
        if (main) {
            ShowCastBar(this, castTime);
            if (startsCoolDown) spells->StartCoolDown(castId, SpellManager::kWholeCoolingTime);
        }
        SetState(this, STATE_CAST);
    } else if (stage == kPerformStage) {
        // Only a casting object goes on to STATE_PERFORM; one that performs without a cast, such
        // as while standing, keeps its state here.
        if (state == STATE_CAST) SetState(this, STATE_PERFORM);
        const bool ground = (flags & kTargetGround) != 0;
        spells->StartSpell(this, skillId, ground ? nullptr : skillTarget, aimPoint);
        if (main) {
            HideCastBar(this);
            if (startsCoolDown) spells->StartCoolDown(skillId, SpellManager::kWholeCoolingTime);
            CPlayer* player = MainPlayer;
            // CPlayer::PerformSkill sets selectedSkillId before it calls here, so this normally
            // tests the skill being performed. An effectTurn above 0 or a non-zero timeInterval
            // leaves the combat mode alone.
            if (target != nullptr && !SelectedSkillContinues(*spells, player->selectedSkillId))
                GetMainModuleState().SetCombatMode(true);
        }
    }
    return true;
}

// The two ways do different halves: with `local` false only a request goes out and nothing changes
// here; with `local` true the state, effect and cast bar are reset and no request is made. Outside
// the two cast states it does nothing.
void CGameObject::InterruptCast(bool local) {
    if (state != STATE_CAST && state != STATE_CAST_OTHER) return;
    if (!local) {
        MsgSkillInterrupt request = MakeRequest<MsgSkillInterrupt>(MSG_SKILL_INTERRUPT);
        request.casterId = GetID();
        SendRequest(request);
        return;
    }
    SetState(this, STATE_STAND);
    StopCastEffect();
    if (PerformerIsMainPlayer(this)) {
        // An interrupted cast is an event, not a refusal: each one is told.
        WorldEvents().Raise(PlayerNotice{.channel = PERSONAL_MSG_OTHER, .key = "Skill09"});
        HideCastBar(this);
    }
}

void CGameObject::StopStatusEffect() {
    SpellManager* spells = SpellManager::Existing();
    // Only a status spell this object itself cast is stopped; one from another caster is left
    // alone.
    if (spells != nullptr && statusSpell != nullptr && statusSpell->caster == this)
        spells->StopSpell(statusSpell);
}
