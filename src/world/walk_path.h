#pragma once
#include <cstdint>

class CGameObject;

// Most steps an open segment (step count not known yet) plays before it waits for its count.
constexpr int32_t kPlayerSegmentStepCap = 60;
constexpr int32_t kOtherSegmentStepCap = 100;

// Another object starts a walk from (x, z) by (offsetX, offsetZ) per 40 ms step;
// `previousSteps` closes the walk before it (0 when unknown, negative: steps already run).
bool WalkBegin(CGameObject* object, float x, float z, float offsetX, float offsetZ, int32_t previousSteps);
// Another object's walk ends at (x, z) facing `heading` after `steps` steps of its last segment.
bool WalkEnd(CGameObject* object, float x, float z, float heading, int32_t steps);
