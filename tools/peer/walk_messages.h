#pragma once
#include <cstdint>
#include <vector>

// The game server's reports of other objects walking, and a monster's patrol made of them.
namespace peer {

// Their ids, kept beside the builders so that other builders' lists stay apart.
enum WalkMessageType : uint16_t {
    kWalkBegin = 10013,
    kWalkEnd = 10014,
    kWalkStep = 10159,
};

// 40 bytes: an object starts walking from (x, z) by (offsetX, offsetZ) every 40 ms;
// `previousSteps` closes the walk before it (0 when there was none).
std::vector<uint8_t> WalkBeginMessage(uint32_t id, int32_t previousSteps, float x, float z, float offsetX,
                                      float offsetZ);
// 32 bytes: the object's last walk ends after `steps` steps at (x, z), facing `heading`.
std::vector<uint8_t> WalkEndMessage(uint32_t id, int32_t steps, float x, float z, float heading);
// 28 bytes: one step of an object to (x, z), facing `heading`, in `state`.
std::vector<uint8_t> WalkStepMessage(uint32_t id, uint16_t mapIndex, float x, float z, float heading,
                                     int32_t state);

// One straight leg of a patrol: `steps` steps of (offsetX, offsetZ) each.
struct PatrolLeg {
    float offsetX = 0;
    float offsetZ = 0;
    int32_t steps = 0;
};

// A patrol as the server reports it: a walk begin per leg (the first without a count, each
// later one closing the leg before it) and a walk end with the last leg's count, facing the
// way the last leg went. The end point is where the legs lead, step by step.
struct Patrol {
    std::vector<std::vector<uint8_t>> messages;
    float endX = 0;
    float endZ = 0;
    float endHeading = 0;
};
Patrol MonsterPatrol(uint32_t id, float startX, float startZ, const std::vector<PatrolLeg>& legs);

}  // namespace peer
