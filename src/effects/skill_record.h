#pragma once
#include <cstdint>

namespace sbase {
class CIni;
}

// One skill of the magic table: the keys of its section, read once per skill id and shared by
// every user of the skill.
struct SkillRecord {
    static constexpr int kNameSize = 32;
    static constexpr int kActionCount = 3;
    static constexpr int kPathSize = 256;

    char name[kNameSize] = {};
    int32_t style = 0;
    int32_t mp = 0;
    int32_t power = 0;
    int32_t distance = 0;
    int32_t range = 0;
    int32_t priority = 0;
    float intonateTime = 0.0f;
    int32_t coolingTime = 0;  // seconds
    // Bit flags: 0x1 the caster or a friend, 0x2 a friend, 0x4 an enemy, 0x8 a monster, 0x10 a
    // point on the ground.
    int32_t target = 0;
    int32_t affectObj = 0;
    int32_t effectTurn = 0;
    int32_t timeInterval = 0;
    int32_t property = 0;
    // The cast action's animation by weapon style: style 0 and 1, 2, 3.
    char actions[kActionCount][kNameSize] = {};
    char filePathName[kPathSize] = {};
    int32_t iconPos[2] = {0, 0};
    int32_t iconSize[2] = {0, 0};
    float scale = 0.0f;    // the size of every stage effect
    int32_t intonate = 0;  // the cast effect's skill id; -1 the default cast effect
    int32_t equipFlag = 0;
    float direction = 0.0f;  // a fixed yaw in radians for every stage; 0 none
    int32_t kind = 0;
    int32_t trackType = 0;  // the first stage's track type
    int32_t equipRequest = 0;
};

// Reads the keys "Name" to "Kind" of the skill's section (missing keys read 0 or empty); with
// `full`, also the first "TrackType" number (-1 when there is none) and "EquipRequest".
void ReadSkillRecord(sbase::CIni& table, int32_t id, bool full, SkillRecord& out);

// A float key's value as the table's integers take it: truncated toward zero, clamped into the
// 32-bit range, and 0 for a value that is not a number.
int32_t TruncateTableFloat(float value);
