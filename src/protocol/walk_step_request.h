#pragma once
#include <cstdint>

#include "platform/net/message_header.h"

#pragma pack(push, 1)
// MSG_WALK_STEP as the main player sends it: the next step point, the heading and the state.
struct WalkStepRequest {
    MessageHeader header;
    int32_t id;
    uint16_t mapId;
    uint16_t padding;
    float x;
    float z;
    float heading;
    int32_t state;
};
#pragma pack(pop)
static_assert(sizeof(WalkStepRequest) == 28);

// Sends an object's next step point (its position plus its step), its heading and `state`.
bool SendWalkStep(int32_t id, uint16_t mapId, float x, float z, float heading, int32_t state);
