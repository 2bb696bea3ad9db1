/*
 * Sends one step of an object to the server, giving the place the step leads to and not the place
 * where the object stands.
 */
#include "msg/walk_step_request.h"

#include "msg/message_id.h"
#include "msg/request.h"
#include "world/game_object.h"

bool SendWalkStep(const CGameObject& object, int32_t state) {
    WalkStepRequest request = MakeRequest<WalkStepRequest>(MSG_WALK_STEP);
    request.id = object.GetID();
    request.mapId = object.mapId;
    // With position.x 10.0 and stepX 0.5, the request carries 10.5; the object itself is left
    // unmoved.
    request.x = object.position.x + object.stepX;
    request.z = object.position.z + object.stepZ;
    request.heading = object.heading;
    request.state = state;
    return SendRequest(request);
}
