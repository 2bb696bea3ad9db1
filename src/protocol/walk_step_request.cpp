/*
 * Sends one walk step of an object. The two padding bytes after the 16-bit map id keep the zero
 * MakeRequest gave them.
 */
#include "protocol/walk_step_request.h"

#include "protocol/message_id.h"
#include "protocol/request.h"

bool SendWalkStep(int32_t id, uint16_t mapId, float x, float z, float heading, int32_t state) {
    WalkStepRequest request = MakeRequest<WalkStepRequest>(MSG_WALK_STEP);
    request.id = id;
    request.mapId = mapId;
    request.x = x;
    request.z = z;
    request.heading = heading;
    request.state = state;
    return SendRequest(request);
}
