#include <cmath>

#include "effects/effect_pair.h"
#include "platform/win/clock.h"
#include "protocol/walk_step_request.h"
#include "scene/terrain.h"
#include "state/main_module_state.h"
#include "state/scene_registry.h"
#include "world/animation_state.h"
#include "world/game_object.h"
#include "world/heading.h"
#include "world/monster.h"
#include "world/player.h"
#include "world/walk_path.h"
#include "world/world_events.h"

uint8_t g_bDebugWalk = 0;

namespace {

// The object's next step point (its position plus its step), its heading and `state`.
void SendStep(const CGameObject& object, int32_t state) {
    SendWalkStep(object.GetID(), object.mapId, object.position.x + object.stepX,
                 object.position.z + object.stepZ, object.heading, state);
}

// Nearer than this a point has no direction to face.
constexpr float kFaceMinimum = 0.1f;
// How long the first half of a smoothed step shows, in ms.
constexpr uint32_t kHalfStepMs = 20;

bool IsMainPlayer(const CGameObject* object) { return object == static_cast<const CGameObject*>(MainPlayer); }

bool BlockedOnMap(float x, float z) { return g_pTerrain == nullptr || g_pTerrain->IsBlocked(x, z); }

// The player walks away from what it was dealing with: the windows that show its target's loot
// or dialogues close once it is out of reach.
void CloseDistantDialogues(const CGameObject& player) {
    const CGameObject* target = player.GetTarget();
    PlayerWalked walk{.player = &player, .target = target};
    walk.targetNear = target != nullptr && walk.Reaches(*target);
    WorldEvents().Raise(walk);
}

// Headings compared to two decimals, as the move order compares them.
int32_t HeadingHundredths(float heading) { return static_cast<int32_t>(heading * 100.0f); }

}  // namespace

float HeadingOf(float dx, float dz) {
    const float a = std::atan2(dx, dz);
    return a < 0.0f ? kHeadingTwoPi - std::fabs(a) : a;
}

// The turn from the current heading to the target: the shorter way, a half turn downward.
// False when the two lie more than a full turn apart: the heading then takes the target at once.
static bool ChooseTurn(CGameObject& object) {
    float remaining = std::fabs(object.targetHeading - object.heading);
    if (remaining > kHeadingPi) remaining = std::fabs(kHeadingTwoPi - remaining);
    if (remaining > kHeadingTwoPi) {
        object.heading = object.targetHeading;
        object.remainingTurn = 0.0f;
        return false;
    }
    object.remainingTurn = remaining;
    float ahead = std::fmod(object.targetHeading - object.heading, kHeadingTwoPi);
    if (ahead < 0.0f) ahead += kHeadingTwoPi;
    object.turnDirection = ahead > 0.0f && ahead < kHeadingPi ? 1 : 0;
    return true;
}

int CGameObject::MoveTo(float x, float z, bool keepHeading) {
    if (!keepHeading) heading = targetHeading;
    destination = v3d::Vector3(x, 0.0f, z);
    const float dx = x - position.x, dz = z - position.z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    remainingDistance = distance;
    if (distance == 0.0f) return kMoveStarted;
    stepX = dx / distance * speed;
    stepZ = dz / distance * speed;
    int result = BlockedOnMap(position.x + stepX, position.z + stepZ) ? kMoveBlocked : kMoveStarted;
    const float aim = HeadingOf(dx, dz);
    if (HeadingHundredths(aim) == HeadingHundredths(targetHeading))
        result = state == STATE_STAND ? kMoveStarted : kMoveSameWay;
    targetHeading = aim;
    if (!ChooseTurn(*this)) return result;
    if (state == STATE_STAND || state == STATE_SETOUT) SetState(this, STATE_MOVE);
    return result;
}

void CGameObject::TurnTowards(float dx, float dz) {
    targetHeading = HeadingOf(dx, dz);
    if (!IsMainPlayer(this)) {
        heading = targetHeading;
        remainingTurn = 0.0f;
        return;
    }
    ChooseTurn(*this);
}

void CGameObject::FaceTarget() {
    if (target == nullptr) return;
    const v3d::Vector3& at = target->GetPosition();
    TurnTowards(at.x - position.x, at.z - position.z);
}

void CGameObject::FacePoint(float x, float z) {
    const float dx = x - position.x, dz = z - position.z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    if (distance < kFaceMinimum) return;
    // Rounding can carry the cosine a hair past 1, where acos has no answer.
    const float angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, dx / distance)));
    const float threeHalves = 3.0f * kHeadingPi / 2.0f;
    const float aim = dz >= 0.0f ? threeHalves - angle : angle + threeHalves;
    targetHeading = aim;
    heading = aim - kHeadingPi;
}

void CGameObject::BeginStep(float dx, float dy, float dz) {
    if (stepPending) SetPosition(stepEnd.x, stepEnd.z);
    stepStart = v3d::Vector3(position.x, 0.0f, position.z);
    stepEnd = v3d::Vector3(stepStart.x + dx, 0.0f, stepStart.z + dz);
    stepOffset = v3d::Vector3(dx, dy, dz);
    stepStartTime = platform::timeGetTime();
    stepPending = 1;
}

void CGameObject::UpdateStepSmoothing(uint32_t now) {
    if (!stepPending) return;
    if (now - stepStartTime <= kHalfStepMs) {
        SetPosition(stepStart.x + stepOffset.x / 2.0f, stepStart.z + stepOffset.z / 2.0f);
        return;
    }
    SetPosition(stepEnd.x, stepEnd.z);
    DropPendingStep();
}

void CGameObject::DropPendingStep() {
    stepPending = 0;
    stepStart = stepEnd = stepOffset = v3d::Vector3();
    stepStartTime = 0;
}

void CGameObject::SendPositionSync() {
    if (!IsMainPlayer(this)) return;
    GetMainModuleState().autoSeekActive = false;
    SendStep(*this, state);
}

void CGameObject::QueueMoveStep(float x, float z, float stepHeading, int32_t stepState) {
    // A server that reports faster than we play back would otherwise grow the list without
    // end; the oldest position is the one least worth showing.
    if (moveSteps.size() >= kMaxQueuedMoveSteps) moveSteps.pop_front();
    moveSteps.push_back(MoveStep{x, z, stepHeading, stepState});
}

void CGameObject::ClearMovePath() {
    walkSegments.clear();
    remainingDistance = 0.0f;
    SetState(this, STATE_STAND);
}

void CGameObject::ClearStepLists() {
    walkSegments.clear();
    moveSteps.clear();
}

void CGameObject::UpdateMainPlayerMove() {
    if (effectPair) effectPair->Reset();
    if (!g_bDebugWalk && BlockedOnMap(position.x + stepX, position.z + stepZ)) return;
    BeginStep(stepX, 0.0f, stepZ);
    remainingDistance -= speed;

    if (turnDirection == 0) {
        heading -= turnRate;
        if (heading < 0.0f) heading += kHeadingTwoPi;
    } else {
        heading += turnRate;
        if (heading > kHeadingTwoPi) heading -= kHeadingTwoPi;
    }
    remainingTurn -= turnRate;
    if (remainingTurn <= 0.0f) heading = targetHeading;

    CloseDistantDialogues(*this);

    if (remainingDistance > 0.0f) {
        SendStep(*this, STATE_MOVE);
        return;
    }
    SetPosition(destination.x, destination.z);
    DropPendingStep();
    // Standing still, the player's next step point is where it stands: the stand report tells
    // the server that point, not one step beyond the destination.
    stepX = stepZ = 0.0f;
    if (ContinueAutoSeekWay()) return;
    SetState(this, STATE_STAND);
    SendPositionSync();
}

void CGameObject::UpdateStepLists() {
    if (!moveSteps.empty()) {
        const MoveStep step = moveSteps.front();
        moveSteps.pop_front();
        SetPosition(step.x, step.z);
        heading = step.heading;
        if (state != STATE_ATTACK && state != step.state) SetState(this, step.state);
    }
    if (walkSegments.empty()) return;
    WalkSegment& segment = walkSegments.front();
    const int32_t cap = kind == OBJECT_PLAYER ? kPlayerSegmentStepCap : kOtherSegmentStepCap;
    if (segment.stepsDone < cap) {
        SetPosition(position.x + segment.offsetX, position.z + segment.offsetZ);
        ++segment.stepsDone;
    }
    // Reaching the count or going past it (a count given after more steps had run) both end it.
    if (segment.stepCount == 0 || segment.stepsDone - segment.startOffset < segment.stepCount) return;
    walkSegments.pop_front();
    if (!walkSegments.empty()) {
        SetPosition(walkSegments.front().startX, walkSegments.front().startZ);
        DropPendingStep();
        return;
    }
    if (state != STATE_ATTACK && state != STATE_CAST && state != STATE_PERFORM && state != STATE_HIT)
        SetState(this, STATE_STAND);
}
