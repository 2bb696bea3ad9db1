#pragma once
#include <cstdint>
#include <memory>

#include "effects/effect.h"
#include "v3d/core/vector3.h"

// The holder of two effects that every game object carries. Nothing in the client fills it yet;
// while either effect is missing its reset does nothing.
class EffectPair {
public:
    // The state in which the pair is left alone.
    static constexpr int32_t kStateFrozen = 2;

    EffectPair() = default;
    EffectPair(const EffectPair&) = delete;
    EffectPair& operator=(const EffectPair&) = delete;
    ~EffectPair() = default;

    // Resets both effects with their own sound and sustained flag, when both are there and the
    // state is not frozen. The game object calls it every step.
    void Reset();

    std::unique_ptr<Effect> first;
    std::unique_ptr<Effect> second;
    int32_t state = 0;
    int32_t values[2] = {0, 0};
    v3d::Vector3 points[2];
    uint8_t flags[2] = {0, 0};
};
