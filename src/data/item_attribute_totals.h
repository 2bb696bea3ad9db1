#pragma once
#include <cstdint>

// The sums of the attributes of the items a player wears; the player keeps one and has each
// item put on or taken off added to it or subtracted from it.
struct AttributeTotals {
    int32_t MaxHP = 0;
    int32_t MaxMP = 0;
    int32_t HPRestore = 0;
    int32_t MPRestore = 0;
    int32_t AttackA = 0;
    int32_t DefenceA = 0;
    int32_t AddMagicAk = 0;
    int32_t AddMagicRec = 0;
    int32_t Hit = 0;
    int32_t Miss = 0;
    int32_t FuryAkAdd = 0;
    int32_t FuryAkRec = 0;
    float PhysicalDamage = 0.0f;
    float MagicDamage = 0.0f;
    int32_t InjureImbibe = 0;
    float AcceptCure = 0.0f;
    float Cure = 0.0f;
    int32_t State = 0;
    int32_t StateImmunity = 0;
};
