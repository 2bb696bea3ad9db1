/*
 * Steps a spell whose flight stages follow a curve and whose standing stages wait at a fixed
 * point. Update picks the behaviour by the current stage's track type, and Fly moves the
 * instance's current point and turns the effect along its velocity. A stage ends by its time, by
 * arrival or when its effect's own update returns true, and each of these goes through NextStage.
 * The result of that switch is what Update returns, so false means the last stage is over.
 */
#include "effects/spell_curve_controler.h"

#include <cmath>

#include "effects/effect.h"
#include "effects/skill_controler_info.h"
#include "effects/spell_instance.h"
#include "v3d/core/matrix4.h"

namespace {

// Start and target points closer than this are one point: a spell cast on its caster's spot.
constexpr float kCurveSamePoint = 1e-4f;

// The facing of a flight along `velocity`, as the row-vector matrix of the side, up and back
// axes turned into a quaternion.
v3d::Quaternion CurveFacingAlong(const v3d::Vector3& velocity) {
    const v3d::Vector3 forward = UnitVector(velocity);
    const v3d::Vector3 back = forward.scale(-1.0f);
    v3d::Vector3 side;
    v3d::Vector3 up;
    // The side axis normally comes from the vertical axis crossed with the flight direction, a
    // product that shrinks to nothing as the flight nears the vertical. Beyond a slope of 0.6,
    // about 37 degrees up or down, the x axis serves as the reference instead.
    if (std::fabs(forward.y) > 0.6f) {
        up = back.cross(v3d::Vector3::UNIT_X);
        side = up.cross(back);
    } else {
        side = v3d::Vector3::UNIT_Y.cross(forward);
        up = back.cross(side);
    }
    v3d::Matrix4 m;
    const v3d::Vector3 columns[3] = {side, up, back};
    for (int c = 0; c < 3; ++c) {
        m.m[0][c] = columns[c].x;
        m.m[1][c] = columns[c].y;
        m.m[2][c] = columns[c].z;
    }
    v3d::Quaternion facing;
    facing.from_rotation_matrix(m);
    return facing;
}

}  // namespace

SpellCurveControler::SpellCurveControler()
    : SpellControler(2), weights(UnitVector(v3d::Vector3(0.0f, 1.0f, 1.0f))) {}

bool SpellCurveControler::Fly(float dt, const v3d::Vector3& goal, const v3d::Vector3& origin,
                              bool& switched) {
    SpellInstance& spell = *instance;
    SpellStage& stage = spell.CurrentStage();
    v3d::Vector3& current = spell.currentPoint;
    v3d::Vector3 ahead = goal.subtract(current);
    const v3d::Vector3 way = spell.startPoint.subtract(spell.targetPoint);
    const float wayLength = std::sqrt(way.dot(way));
    // Within a unit of the goal the flight has arrived; a way of no length has nothing to fly.
    if (ahead.dot(ahead) < 1.0f || wayLength < kCurveSamePoint) {
        // Leaving here also keeps wayLength, when it is close to 0, from being used as a divisor
        // below.
        switched = NextStage(kNoPoint);
        return false;
    }
    ahead = UnitVector(ahead);
    // The three flight axes are rebuilt from the current point in every step, so the curve keeps
    // bending toward the goal.
    const v3d::Vector3 side = v3d::Vector3::UNIT_Y.cross(ahead);
    const v3d::Vector3 up = ahead.cross(side);
    v3d::Vector3 velocity = side.scale(weights.x).add(up.scale(weights.y)).add(ahead.scale(weights.z));
    // The share of the way already covered, measured along the straight line. On a flight from
    // start to target it is 0 at the start and 0.5 half way.
    const float flown = spell.direction.dot(current.subtract(origin)) / wayLength;
    // Takes away the part of the velocity that does not point at the goal, in proportion to the
    // share flown. With weights of about (0, 0.71, 0.71), the upward part is 0.71 at the start and
    // about 0.35 half way, while the forward part stays at 0.71.
    velocity = velocity.add(ahead.scale(velocity.dot(ahead)).subtract(velocity).scale(flown));
    current.add_assign(velocity.scale(stage.timeOrSpeed * dt));
    stage.effect->SetPositionInBounds(current);
    stage.effect->orientation = CurveFacingAlong(velocity);
    return true;
}

bool SpellCurveControler::Update(float dt, const v3d::Vector3& point) {
    SpellInstance& spell = *instance;
    if (spell.StageCount() == 0) return false;
    elapsed += dt;
    SpellStage& stage = spell.CurrentStage();
    Effect& effect = *stage.effect;
    bool switched = false;
    switch (stage.trackType) {
        case TRACK_AT_START:
            effect.SetPositionInBounds(spell.startPoint);
            ApplyFixedYaw(effect);
            if (stage.TimeIsUp(elapsed)) {
                elapsed = 0.0f;
                return NextStage(kNoPoint);
            }
            break;
        case TRACK_TO_TARGET:
            // After an arrival the local stage and effect still refer to the stage that was left,
            // so the frame ends here without updating that effect.
            if (!Fly(dt, spell.targetPoint, spell.startPoint, switched)) return switched;
            break;
        case TRACK_TO_START:
            if (!Fly(dt, spell.startPoint, spell.targetPoint, switched)) return switched;
            break;
        case TRACK_AT_TARGET:
            effect.SetPositionInBounds(spell.targetPoint);
            if (stage.TimeIsUp(elapsed)) {
                elapsed = 0.0f;
                return NextStage(kNoPoint);
            }
            break;
        case TRACK_AT_POINT:
            effect.SetPositionInBounds(PointOrTarget(point));
            if (stage.TimeIsUp(elapsed)) {
                elapsed = 0.0f;
                return NextStage(point);
            }
            break;
        default:
            break;
    }
    if (effect.Update(dt)) return NextStage(kNoPoint);
    return true;
}
