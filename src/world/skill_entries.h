#pragma once
#include <cstdint>
#include <string>

// One learned active skill, a row of the skill window's list.
struct ActiveSkillEntry {
    int32_t skillId = 0;
    uint16_t coolingTime = 0;
    std::string iconFile;
    int32_t iconX = 0;
    int32_t iconY = 0;
    int32_t iconWidth = 0;
    int32_t iconHeight = 0;
    std::string name;  // system code page
    uint8_t level = 0;
    uint8_t secondByte = 0;
    int32_t values[2] = {0, 0};
    // The description template, placeholders not yet filled in.
    std::wstring description;
};

// The player's state of one passive tree node, as the passive skill list gives it.
struct PassiveTreeEntry {
    int32_t owner = 0;
    int32_t nodeId = 0;
    std::string name;  // system code page
    uint8_t maxLevel = 0;
    uint8_t level = 0;
    uint8_t stored = 0;
    uint8_t cost = 0;
    uint8_t prefixId = 0;
    uint8_t prefixRank = 0;
    uint8_t totalRank = 0;
};
