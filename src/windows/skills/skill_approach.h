#pragma once
#include <cstdint>

class CPlayer;
struct SkillRecord;

// A shortcut's skill refused for being out of range: a target a little beyond the skill's
// Distance (the squared distances differ by less than 256) is walked to, and in every case the
// skill waits to be cast once the target is in range. The skill bar, the god-skill bar and
// automatic fighting all answer the refusal so.
void ApproachForSkill(CPlayer& player, int32_t skillId, const SkillRecord* record);
