#pragma once
#include <cstdint>

// One numbered section of the state-effect settings: up to four effect files with their
// textures, types, display styles and depth-buffer flags.
struct StateEffectConfig {
    static constexpr int kSlots = 4;
    static constexpr int kPathBytes = 260;

    char effectFiles[kSlots][kPathBytes] = {};   // "./Effect/" in front
    char textureFiles[kSlots][kPathBytes] = {};  // "./Effect/" in front
    int32_t effectTypes[kSlots] = {};
    int32_t displayStyles[kSlots] = {};
    int32_t zBufferFlags[kSlots] = {};
};
