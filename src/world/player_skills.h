#pragma once
#include <cstddef>
#include <cstdint>
#include <map>

class CPlayer;

// One passive skill of the main player: a mastery that grows with practice.
struct PassiveSkillEntry {
    static constexpr size_t kNameSize = 159;
    uint8_t skillId = 0;
    char name[kNameSize] = {};
    uint16_t valueB = 0;
    int32_t valueA = 0;
    int32_t practice = 0;
};

// Passive skill ids the display file and the entries can hold.
constexpr int32_t kPassiveSkillIdLimit = 256;

// The skills the server listed as the main player's (flag 1): the skill request checks them.
std::map<int32_t, uint8_t>& ActiveSkillFlags();
// The active skills the main player has learnt (flag 1): the item use check reads them.
std::map<int32_t, uint8_t>& LearntSkills();
// Both tables emptied (shutdown).
void ReleaseSkillTables();

// MSG_PASSIVESKILL_INFO (the whole message, `size` bytes) into the player's passive list and the
// skill window's passive page. A count beyond the message drops the message, logged.
void ApplyPassiveSkillInfo(const uint8_t* message, size_t size, CPlayer* player);
// MSG_ACTIVESKILL_INFO (the whole message, `size` bytes): learnt flags, skills loaded, the skill
// window's active lists, the skill bars' slots of the same kind, the cool-downs. A count beyond
// the message drops the message, logged.
void ApplyActiveSkillInfo(CPlayer* player, const uint8_t* message, size_t size);
