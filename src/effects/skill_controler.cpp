/*
 * Runs a spell whose stages all play together. Update places every stage by its track type, plays
 * its sound and steps its effect; the first stage that ends the spell goes through NextStage to
 * Finish, which hides the stages and resets the clock and the caster's skeleton.
 */
#include "effects/skill_controler.h"

#include <cmath>
#include <numbers>

#include "effects/effect.h"
#include "effects/skill_controler_info.h"
#include "effects/spell_instance.h"
#include "state/global_sound.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/skeleton.h"
#include "v3d/scene/entity.h"
#include "world/animation_state.h"
#include "world/game_object.h"

// Returns false once the spell has ended, and the stages after the one that ended it are then not
// updated in that call.
bool SkillControler::Update(float dt, const v3d::Vector3& point) {
    SpellInstance& spell = *instance;
    const float pi = std::numbers::pi_v<float>;
    for (int32_t i = 0; i < spell.StageCount(); ++i) {
        SpellStage& stage = spell.stages->Stage(i);
        Effect& effect = *stage.effect;
        switch (stage.trackType) {
            case TRACK_AT_START:
                effect.SetPositionInBounds(OnGround(spell.startPoint));
                // Turns the effect to the cast direction: along +x atan2 gives 0 and the yaw is
                // pi/2, along +z it is pi. ApplyFixedYaw comes after, so that it has the last
                // word.
                effect.orientation = Yaw(pi / 2 + std::atan2(spell.direction.z, spell.direction.x));
                ApplyFixedYaw(effect);
                if (stage.TimeIsUp(elapsed)) effect.Hide();
                break;
            case TRACK_TO_START:
                effect.SetPositionInBounds(OnGround(spell.startPoint));
                ApplyFixedYaw(effect);
                if (stage.TimeIsUp(elapsed)) effect.Hide();
                break;
            case TRACK_AT_TARGET:
                effect.SetPositionInBounds(spell.targetPoint);
                ApplyFixedYaw(effect);
                if (stage.TimeIsUp(elapsed)) effect.Hide();
                break;
            case TRACK_AT_POINT:
            case TRACK_IN_PLACE:
                effect.SetPositionInBounds(PointOrTarget(point));
                ApplyFixedYaw(effect);
                // Unlike the timed stages above, which only hide, running out of time here ends
                // the whole spell.
                if (stage.TimeIsUp(elapsed)) {
                    elapsed = 0.0f;
                    return NextStage(point);
                }
                break;
            default:
                break;
        }
        // The flag is set so that later updates do not start the sound again.
        if (effect.own && effect.sound != -1 && !effect.soundPlayed) {
            effect.soundPlayed = 1;
            PlaySoundByIndex(effect.sound);
        }
        // A sustained effect may finish its resource without ending the spell.
        if (!effect.UpdateResource(dt) && !effect.sustained) {
            effect.Hide();
            return NextStage(kNoPoint);
        }
    }
    // Added after the loop, so the stages are tested against the time before this step, 0 on the
    // first update.
    elapsed += dt;
    return true;
}

bool SkillControler::NextStage(const v3d::Vector3&) {
    SetState(instance->caster, STATE_STAND);
    Finish();
    return false;
}

void SkillControler::Finish() {
    SpellInstance& spell = *instance;
    spell.stages->HideStages();
    elapsed = 0.0f;
    CGameObject* caster = spell.caster;
    // The caster, its entity, mesh or skeleton may each be missing; the stages are hidden either
    // way.
    v3d::Entity* entity = caster ? caster->GetModel().entity : nullptr;
    v3d::Mesh* mesh = entity ? entity->get_mesh() : nullptr;
    if (v3d::Skeleton* skeleton = mesh ? mesh->get_skeleton() : nullptr) {
        skeleton->reset();
        skeleton->set_loop(1);
    }
}
