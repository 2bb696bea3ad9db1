#pragma once
#include <cstdint>

class CGameObject;

// Most steps an open segment (step count not known yet) plays before it waits for its count.
constexpr int32_t kPlayerSegmentStepCap = 60;
constexpr int32_t kOtherSegmentStepCap = 100;

// The most steps a walk message counts either way. Counts are the server's: a segment that set
// out steps ago (a negative start) ends when the steps it ran since, plus those, reach its count,
// so both are kept exact far beyond any real walk: 65536 steps of 40 ms are over 40 minutes in
// one straight line, longer than any way across a map of 512 units. Within it the sums the walk
// forms with its steps done stay well inside an int.
constexpr int32_t kMaxWalkSteps = 65536;

// Another object starts a walk from (x, z) by (offsetX, offsetZ) per 40 ms step;
// `previousSteps` closes the walk before it (0 when unknown, negative: steps already run).
// Step counts lie within -kMaxWalkSteps..kMaxWalkSteps here and in WalkEnd.
bool WalkBegin(CGameObject* object, float x, float z, float offsetX, float offsetZ, int32_t previousSteps);
// Another object's walk ends at (x, z) facing `heading` after `steps` steps of its last segment.
bool WalkEnd(CGameObject* object, float x, float z, float heading, int32_t steps);
