#pragma once
#include <cstdint>

// One walk the server reported for an object: from the start point it moves by the offset on
// every 40 ms step until it has run its step count (0 while the count is not known yet).
struct WalkSegment {
    float startX = 0.0f;
    float startY = 0.0f;
    float startZ = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float offsetZ = 0.0f;
    int32_t stepCount = 0;
    int32_t stepsDone = 0;
    int32_t startOffset = 0;
};

// One position the server reported for an object, taken on a later 40 ms step.
struct MoveStep {
    float x = 0.0f;
    float z = 0.0f;
    float heading = 0.0f;
    int32_t state = 0;
};
