/*
 * Switches a running spell from one stage to the next and supplies the vector, yaw and target
 * point helpers that the controllers share. NextStage hides the effect being left, advances the
 * index kept in the spell instance and sets the instance's current point, from which a flight
 * stage then moves on. The instance pointer must be set before a method that reads it runs.
 */
#include "effects/spell_controler.h"

#include <cmath>

#include "effects/effect.h"
#include "effects/skill_controler_info.h"
#include "effects/skill_record.h"
#include "effects/spell_instance.h"

v3d::Vector3 UnitVector(const v3d::Vector3& v) {
    const float length = std::sqrt(v.dot(v));
    return length > 0.0f ? v.scale(1.0f / length) : v3d::Vector3();
}

bool SpellControler::NextStage(const v3d::Vector3& point) {
    SpellInstance& spell = *instance;
    spell.CurrentStage().effect->Hide();
    // After the last stage only the hiding has happened: stage and elapsed keep their values. With
    // three stages, stage 2 gives 2 + 1 >= 3, and the false result makes SpellManager::Update stop
    // the spell.
    if (spell.stage + 1 >= spell.StageCount()) return false;
    elapsed = 0.0f;
    ++spell.stage;
    SpellStage& stage = spell.CurrentStage();
    stage.effect->Show();
    switch (stage.trackType) {
        case TRACK_AT_START:
        case TRACK_TO_TARGET:
            spell.currentPoint = spell.startPoint;
            break;
        case TRACK_TO_START:
            spell.currentPoint = spell.targetPoint;
            break;
        case TRACK_AT_TARGET:
            spell.currentPoint = OnGround(spell.targetPoint);
            break;
        case TRACK_AT_POINT:
            spell.currentPoint = OnGround(PointOrTarget(point));
            break;
        // Other track types take over the current point where the previous stage left it.
        default:
            break;
    }
    stage.effect->SetPositionInBounds(spell.currentPoint);
    return true;
}

v3d::Quaternion SpellControler::Yaw(float yaw) { return v3d::Quaternion(yaw, v3d::Vector3::UNIT_Y); }

v3d::Vector3 SpellControler::PointOrTarget(const v3d::Vector3& point) const {
    return point.y == kNoPointY ? instance->targetPoint : point;
}

float SpellControler::FixedYaw() const {
    const SkillRecord* record = instance->stages->record;
    return record ? record->direction : 0.0f;
}

void SpellControler::ApplyFixedYaw(Effect& effect) const {
    const float yaw = FixedYaw();
    if (yaw != 0.0f) effect.orientation = Yaw(yaw);
}
