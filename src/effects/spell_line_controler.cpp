/*
 * Steps a spell whose projectile flies in a straight line, with standing stages before and after
 * the flight. Update acts on the current stage's track type: it places the effect, turns it and
 * decides whether the stage is over. Flights move the instance's current point along its
 * direction, and the flight to the target refreshes both target point and direction first. Every
 * end of a stage returns the result of NextStage, so the new stage gets its first step in the next
 * frame.
 */
#include "effects/spell_line_controler.h"

#include <cmath>
#include <numbers>

#include "effects/effect.h"
#include "effects/skill_controler_info.h"
#include "effects/spell_instance.h"
#include "world/game_object.h"

namespace {

float LineDistanceSquared(const v3d::Vector3& a, const v3d::Vector3& b) {
    const v3d::Vector3 d = a.subtract(b);
    return d.dot(d);
}

// An exact comparison is enough, because UnitVector gives exact zeros for a vector without length.
bool IsNoWay(const v3d::Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

}  // namespace

bool SpellLineControler::Update(float dt, const v3d::Vector3& point) {
    SpellInstance& spell = *instance;
    if (spell.StageCount() == 0) return false;
    elapsed += dt;
    SpellStage& stage = spell.CurrentStage();
    Effect& effect = *stage.effect;
    const float speed = stage.timeOrSpeed;
    const float fixedYaw = FixedYaw();
    const float pi = std::numbers::pi_v<float>;
    v3d::Vector3& current = spell.currentPoint;
    const v3d::Vector3& direction = spell.direction;
    switch (stage.trackType) {
        case TRACK_AT_START:
            effect.SetPositionInBounds(OnGround(spell.startPoint));
            ApplyFixedYaw(effect);
            if (stage.TimeIsUp(elapsed)) {
                elapsed = 0.0f;
                return NextStage(kNoPoint);
            }
            break;
        case TRACK_TO_TARGET: {
            if (!spell.target) return NextStage(kNoPoint);
            // The target's position is read again in each frame, so the projectile follows a
            // moving target. The direction runs from the start point, not from the current point.
            // The local direction is a reference and sees the new value at once.
            spell.targetPoint = spell.target->GetPosition();
            spell.direction = UnitVector(spell.targetPoint.subtract(spell.startPoint));
            // A target standing on the start point has no way to go: it has been reached.
            if (IsNoWay(direction)) return NextStage(kNoPoint);
            current.add_assign(direction.scale(speed * dt));
            effect.SetPositionInBounds(current);
            // A fixed yaw of 0 counts as none, and the effect then faces along its flight. For a
            // flight along +x, atan2 gives 0 and the yaw is a quarter turn; the flight back adds
            // half a turn.
            effect.orientation =
                Yaw(fixedYaw != 0.0f ? fixedYaw : pi / 2 + std::atan2(direction.z, direction.x));
            // Arrival means that one more unit along the direction would end farther from the
            // target. With the target 10 units away, 9.4 flies on (0.6 against 0.4 left), while
            // 9.6 has arrived (0.4 against 0.6 past). The test also holds after a long frame has
            // carried the projectile beyond the target.
            if (LineDistanceSquared(current.add(direction), spell.targetPoint) >
                LineDistanceSquared(current, spell.targetPoint))
                return NextStage(kNoPoint);
            break;
        }
        case TRACK_TO_START:
            if (IsNoWay(direction)) return NextStage(kNoPoint);
            // The direction still points from start to target, so the way back subtracts it.
            current = current.subtract(direction.scale(speed * dt));
            effect.SetPositionInBounds(current);
            effect.orientation =
                Yaw(fixedYaw != 0.0f ? fixedYaw : pi / 2 + std::atan2(direction.z, direction.x) + pi);
            if (LineDistanceSquared(current.subtract(direction), spell.startPoint) >
                LineDistanceSquared(current, spell.startPoint))
                return NextStage(kNoPoint);
            break;
        case TRACK_AT_TARGET:
            effect.SetPositionInBounds(OnGround(spell.targetPoint));
            ApplyFixedYaw(effect);
            if (stage.TimeIsUp(elapsed)) {
                elapsed = 0.0f;
                return NextStage(kNoPoint);
            }
            break;
        case TRACK_AT_CURRENT:
            effect.SetPositionInBounds(current);
            if (stage.TimeIsUp(elapsed)) {
                elapsed = 0.0f;
                return NextStage(kNoPoint);
            }
            break;
        // This stage has no time test: it lasts until the effect's own update below returns true.
        case TRACK_AT_POINT:
            effect.SetPositionInBounds(PointOrTarget(point));
            ApplyFixedYaw(effect);
            break;
        default:
            break;
    }
    if (effect.Update(dt)) return NextStage(kNoPoint);
    return true;
}
