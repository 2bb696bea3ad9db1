#pragma once
#include <cstdint>

// An emitter's parameters as the effect file stores them (356 bytes, little-endian floats).
#pragma pack(push, 1)
struct EmitterParameters {
    float life;
    float lifeVariance;
    float speed;
    float speedVariance;
    float spread;
    float rate;
    float startColour[3];
    float colourVariance[3];
    float endColour[3];
    float alphaStart;
    float alphaVariance;
    float alphaEnd;
    float sizeStart;
    float sizeVariance;
    float sizeEnd;
    float gravityStart;
    float gravityVariance;
    float gravityEnd;
    char unused[260];
};
#pragma pack(pop)
static_assert(sizeof(EmitterParameters) == 356);
