#pragma once
#include <cstdint>

// A player's values that only the character sheet and the target's details show: belief,
// popularity and the guild contribution, the ranks, and the fighting values. The periodic data
// synchronisation brings them for the main player and for every other player it names.
struct PlayerSheetValues {
    uint16_t belief = 0;
    uint16_t popularity = 0;
    int32_t contribution = 0;
    int32_t attack = 0;
    int32_t defence = 0;
    int32_t magicAttack = 0;
    int32_t magicDefence = 0;
    float healing = 0.0f;
    int32_t hit = 0;
    int32_t dodge = 0;
    int32_t critBonus = 0;
    int32_t critDefence = 0;
    float physicalBonus = 0.0f;
    float magicBonus = 0.0f;
    int32_t absorption = 0;
    uint16_t credit = 0;
    uint8_t knightRank = 0;
    uint16_t unionValue = 0;
};
