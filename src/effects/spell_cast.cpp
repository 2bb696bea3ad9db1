// The start of a spell and the caster's cast action that goes with it.
#include <algorithm>

#include "effects/effect.h"
#include "effects/spell_manager.h"
#include "world/animation_state.h"
#include "world/game_object.h"

// The new spell goes in at the front of the circular list, with running_ as its fixed end. The old
// first link must be read and repaired before running_.next is overwritten. In an empty list
// running_.next is running_ itself, so the same four lines also set running_.previous.
void SpellManager::Link(SpellInstance& instance) {
    instance.previous = &running_;
    instance.next = running_.next;
    running_.next->previous = &instance;
    running_.next = &instance;
}

// An instance that is already running is left alone, since linking it twice would break the list.
// A skill without stages gets only its cast action and is never linked, so Update does not step
// it.
void SpellManager::BeginSpell(SpellInstance& instance, CGameObject* target) {
    if (instance.IsRunning()) return;
    if (instance.StageCount() == 0) {
        PlayCastAction(instance);
        return;
    }
    SpellStage& first = instance.Stage(0);
    const v3d::Vector3& start = instance.startPoint;
    const v3d::Vector3& aim = instance.targetPoint;
    switch (first.trackType) {
        case TRACK_AT_START:
        case TRACK_IN_PLACE:
            instance.currentPoint = OnGround(start);
            break;
        case TRACK_TO_TARGET:
            instance.currentPoint = start;
            break;
        case TRACK_TO_START:
            instance.currentPoint = aim;
            break;
        case TRACK_AT_TARGET:
        case TRACK_AT_POINT:
            instance.currentPoint = OnGround(aim);
            break;
        // Here the target is the one passed to StartSpell, not instance.target, which may have
        // been replaced by the caster.
        case TRACK_AT_CURRENT:
            instance.currentPoint = OnGround(target ? aim : start);
            break;
        default:
            break;
    }
    first.effect->Show();
    Link(instance);
    PlayCastAction(instance);
}

// A player gets no cast action when the first stage plays in place, when the skill has a non-zero
// property or when the weapon style is 0. Monsters skip these three tests. StartSpell has already
// turned away an instance without a stage set.
void SpellManager::PlayCastAction(SpellInstance& instance) {
    CGameObject* caster = instance.caster;
    SkillControlerInfo& set = *instance.stages;
    const SkillRecord* record = set.record;
    const bool monster = caster->kind == OBJECT_MONSTER;
    if (!monster) {
        if (set.stageCount > 0 && set.Stage(0).trackType == TRACK_IN_PLACE) return;
        if (record && record->property != 0) return;
        if (caster->GetWeaponStyle() == 0) return;
    }
    for (int32_t i = 0; i < set.stageCount; ++i) {
        Effect& effect = *set.Stage(i).effect;
        effect.Show();
        if (i == 0 && set.Stage(0).trackType != TRACK_IN_PLACE) {
            effect.sustained = 0;
            effect.SetMeshLoop(false);
        }
    }
    // The hit state, as SetState gives it: the attack mark goes for the main player, a dead
    // object stays dead, and a player below 0 HP falls.
    if (!monster) SetState(caster, STATE_HIT);
    if (!record) return;
    // Weapon style 1 picks action 0. A monster with style 0 would give -1, which the clamp lifts
    // to 0, and styles past the table take its last action.
    const int32_t action = std::clamp(caster->GetWeaponStyle() - 1, 0, SkillRecord::kActionCount - 1);
    PlayStateAnimation(caster, record->actions[action]);
    SetAnimationLoop(caster, monster);
}
