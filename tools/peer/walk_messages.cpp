/*
 * Builds the byte messages that report another object's walk and strings them into a patrol. Each
 * builder names a type and a fixed size, then writes its fields at byte offsets; the patrol
 * carries position and step count from leg to leg, so a message starts where the leg before it
 * stopped.
 */
#include "peer/walk_messages.h"

#include <cmath>
#include <numbers>

#include "peer/byte_writer.h"

namespace peer {

std::vector<uint8_t> WalkBeginMessage(uint32_t id, int32_t previousSteps, float x, float z, float offsetX,
                                      float offsetZ) {
    return ByteWriter(kWalkBegin, 40)
        .U32(4, id)
        .I32(12, previousSteps)
        .F32(16, x)
        .F32(24, z)
        .F32(28, offsetX)
        .F32(36, offsetZ)
        .Take();
}

std::vector<uint8_t> WalkEndMessage(uint32_t id, int32_t steps, float x, float z, float heading) {
    return ByteWriter(kWalkEnd, 32).U32(4, id).I32(12, steps).F32(16, x).F32(24, z).F32(28, heading).Take();
}

std::vector<uint8_t> WalkStepMessage(uint32_t id, uint16_t mapIndex, float x, float z, float heading,
                                     int32_t state) {
    return ByteWriter(kWalkStep, 28)
        .U32(4, id)
        .U16(8, mapIndex)
        .F32(12, x)
        .F32(16, z)
        .F32(20, heading)
        .I32(24, state)
        .Take();
}

Patrol MonsterPatrol(uint32_t id, float startX, float startZ, const std::vector<PatrolLeg>& legs) {
    Patrol patrol;
    float x = startX, z = startZ;
    int32_t previous = 0;
    for (const PatrolLeg& leg : legs) {
        patrol.messages.push_back(WalkBeginMessage(id, previous, x, z, leg.offsetX, leg.offsetZ));
        // Added step by step, as the walk plays, so that both sides agree to the last bit.
        for (int32_t i = 0; i < leg.steps; ++i) {
            x += leg.offsetX;
            z += leg.offsetZ;
        }
        // Legs of 30, 20 and 20 steps give begins carrying 0, 30 and 20, then an end carrying 20.
        previous = leg.steps;
    }
    if (!legs.empty()) {
        const double heading = std::atan2(legs.back().offsetX, legs.back().offsetZ);
        // With x as atan2's first argument, 0 faces +z and pi/2 faces +x. Negative angles gain a
        // full turn: a last offset of (-0.1, 0.1) gives -pi/4, stored as 7pi/4, about 5.498.
        patrol.endHeading = static_cast<float>(heading < 0 ? heading + 2 * std::numbers::pi : heading);
        patrol.messages.push_back(WalkEndMessage(id, legs.back().steps, x, z, patrol.endHeading));
    }
    patrol.endX = x;
    patrol.endZ = z;
    return patrol;
}

}  // namespace peer
