/*
 * Turns the server's walk messages for an object into its queue of walk segments. A new segment is
 * queued without a step count, and the count arrives with the next start or the end. If the object
 * has already run that far, it is put at the reported position and the segment is dropped;
 * otherwise it plays on to the count. An open segment where none belongs clears the path.
 */
#include "world/walk_path.h"

#include <algorithm>

#include "protocol/log_print.h"
#include "world/animation_state.h"
#include "world/game_object.h"

namespace {

bool HasOpenSegment(const CGameObject& object) {
    return std::any_of(object.walkSegments.begin(), object.walkSegments.end(),
                       [](const WalkSegment& segment) { return segment.stepCount <= 0; });
}

void PlaceAndFace(CGameObject& object, float x, float z, float offsetX, float offsetZ) {
    object.SetPosition(x, z);
    object.TurnTowards(offsetX, offsetZ);
}

}  // namespace

bool WalkBegin(CGameObject* object, float x, float z, float offsetX, float offsetZ, int32_t previousSteps) {
    if (object == nullptr) return false;
    WalkSegment segment;
    segment.startX = x;
    segment.startZ = z;
    segment.offsetX = offsetX;
    segment.offsetZ = offsetZ;
    // A negative count belongs to the new walk: -3 means three steps already ran. A positive one,
    // such as 12, closes the walk before, and the new one starts at 0.
    segment.startOffset = previousSteps < 0 ? previousSteps : 0;

    std::deque<WalkSegment>& segments = object->walkSegments;
    if (segments.size() >= CGameObject::kMaxQueuedWalkSegments) {
        LogPrint("walk of ID=%d queues %zu segments; cleared", object->GetID(), segments.size());
        object->ClearMovePath();
    }
    if (previousSteps == 0) {
        if (HasOpenSegment(*object)) {
            LogPrint("Find a error from WALK_BEGIN tick = 0");
            object->ClearMovePath();
        }
        // Closed segments still queued are played out first, so the object is not moved ahead of
        // them.
        if (segments.empty()) PlaceAndFace(*object, x, z, offsetX, offsetZ);
    } else if (segments.size() == 1) {
        // With 8 steps done, a count of 12 lets the segment run on to its end, while 8 or 5 puts
        // the object at the new start at once.
        if (previousSteps > segments.front().stepsDone) {
            segments.front().stepCount = previousSteps;
        } else {
            object->SetPosition(x, z);
            segments.pop_front();
            object->TurnTowards(offsetX, offsetZ);
        }
    } else if (segments.size() > 1) {
        segments.back().stepCount = previousSteps;
    } else {
        PlaceAndFace(*object, x, z, offsetX, offsetZ);
    }
    // Queued only after the closing above, which would otherwise take this segment for the last
    // one.
    segments.push_back(segment);

    // A caster that walks off drops its cast effect; the walk takes over its state either way.
    const int32_t state = object->state;
    if (state == STATE_CAST || state == STATE_PERFORM) object->StopCastEffect();
    if (state == STATE_STAND || state == STATE_SETOUT || state == STATE_CAST || state == STATE_PERFORM)
        SetState(object, STATE_MOVE);
    return true;
}

bool WalkEnd(CGameObject* object, float x, float z, float heading, int32_t steps) {
    if (object == nullptr) return false;
    std::deque<WalkSegment>& segments = object->walkSegments;
    if (segments.size() == 1) {
        WalkSegment& only = segments.front();
        // The start offset is zero or negative, so subtracting it adds the steps run earlier: 5
        // done with an offset of -3 makes 8. A count of 10 plays on, 8 ends the walk now.
        if (steps > only.stepsDone - only.startOffset) {
            only.stepCount = steps;
        } else {
            object->SetPosition(x, z);
            segments.pop_front();
            if (object->state != STATE_ATTACK) SetState(object, STATE_STAND);
        }
    } else if (segments.size() > 1) {
        segments.back().stepCount = steps;
    } else {
        object->SetPosition(x, z);
        if (object->state != STATE_ATTACK) SetState(object, STATE_STAND);
        object->heading = heading;
        // Both headings are set, so that no turn is left to finish.
        object->targetHeading = heading;
    }
    // With several segments queued, a count of 0 leaves the last one open although the walk is
    // over; the object then goes straight to the end point.
    if (HasOpenSegment(*object)) {
        LogPrint("Find a error from WALK_END");
        object->ClearMovePath();
        object->SetPosition(x, z);
    }
    return true;
}
