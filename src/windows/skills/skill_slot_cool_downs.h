#pragma once
#include <cstdint>
#include <span>

#include "windows/services/cool_down_icon.h"

// Starts the sweeps of a bar of skill slots for a skill's cool-down: every slot holding the skill
// sweeps over its CoolingTime, already advanced by what the code says has passed (the code is
// the remaining seconds in its low 16 bits, 999 the whole time). With `common`, every other slot
// holding a skill whose own sweep has less than a second left gets the one-second common sweep.
// `skills` holds each slot's skill id, -1 for none. Returns the seconds of the skill's cooling time
// already passed, which the other bars start from.
int32_t StartSlotCoolDowns(std::span<CoolDownIcon> icons, std::span<const int32_t> skills, int32_t code,
                           int32_t skillId, bool common);
