#pragma once
#include <cstdint>
#include <span>

// The magic table's Kind of a skill (loaded when needed); -1 without a spell manager or without
// the skill's section in the magic table.
int32_t SkillKindOf(int32_t skillId);
// A newly learnt skill takes every slot holding a skill of its Kind. `slots` holds each slot's
// skill id, -1 for none. True when some slot changed.
bool ReplaceSlotSkillsOfKind(std::span<int32_t> slots, int32_t skillId);
