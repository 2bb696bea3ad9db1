/*
 * Turns a cool-down code into elapsed time and starts icon sweeps from it. The elapsed time is
 * worked out once from the skill's record; after that each slot takes the skill's own sweep, the
 * common one or none.
 */
#include "windows/skills/skill_slot_cool_downs.h"

#include <algorithm>

#include "effects/spell_manager.h"

namespace {

constexpr float kCommonCoolDownSeconds = 1.0f;

void SweepSlotIcon(CoolDownIcon& icon, float seconds, uint32_t elapsedMs) {
    icon.SetDuration(seconds);
    icon.Start(elapsedMs);
    icon.Show();
}

}  // namespace

int32_t StartSlotCoolDowns(std::span<CoolDownIcon> icons, std::span<const int32_t> skills, int32_t code,
                           int32_t skillId, bool common) {
    const SpellManager* spells = SpellManager::Existing();
    const SkillRecord* record = spells ? spells->FindSkillRecord(skillId) : nullptr;
    // Without a record the time is 0, and slots holding the skill get a sweep of 0 seconds.
    const int32_t coolingTime = record ? record->coolingTime : 0;
    const int32_t remaining = code & 0xFFFF;
    // A remaining time longer than the whole cooling time has not begun yet.
    const int64_t elapsedSeconds = remaining == SpellManager::kWholeCoolingTime
                                       ? 0
                                       : std::max<int64_t>(0, int64_t{coolingTime} - remaining);
    // A cooling time of 30 with 12 remaining gives 18 seconds, so 18000 ms; the cap keeps a very
    // long time from wrapping in 32 bits.
    const auto elapsedMs = static_cast<uint32_t>(std::min<int64_t>(elapsedSeconds * 1000, UINT32_MAX));
    const size_t count = std::min(icons.size(), skills.size());
    for (size_t slot = 0; slot < count; ++slot) {
        if (skills[slot] == -1) continue;
        if (skills[slot] == skillId)
            SweepSlotIcon(icons[slot], static_cast<float>(coolingTime), elapsedMs);
        else if (common && icons[slot].HasLessLeftThan(kCommonCoolDownSeconds))
            SweepSlotIcon(icons[slot], kCommonCoolDownSeconds, 0);
    }
    return static_cast<int32_t>(elapsedSeconds);
}
