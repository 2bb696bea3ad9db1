#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "v3d/core/vector3.h"
#include "windows/cool_down_icon.h"
#include "windows/game_window_base.h"
#include "windows/skill_slot_cool_downs.h"
#include "windows/skill_slot_kinds.h"

// The automatic fighting window. Its layout, drawing and behaviour come with the window's own work; until
// then it holds only what the game screen calls on it.
class AutoFightUI : public GameWindowOf<AutoFightUI> {
public:
    // Automatic fighting's way home when the remedies run out uses the leave slot's return
    // scroll or skill from the bags; the bags' items come with the bags' own work, so until
    // then there is nothing to check.
    void CheckLeave() {}
    // The next attack slot (0 to 7) holding a skill, round the slots from the last one given;
    // -1, and the round starts afresh, when none holds one.
    int32_t NextSkillSlot();
    // Whether the slot's skill can be used now: the checks of the skill request that need no
    // target, so a slot that would only be refused is not tried.
    bool CanUseSlot(int32_t slot) const;
    // Uses the slot's skill: at the window's target point for a ground skill, else at the
    // main player's target; out of range, the player walks in when the target is near and the
    // skill waits to be cast on arrival. 0 when used or not sent, -1 when refused.
    int32_t UseSlot(int32_t slot);
    // Where the slot's skills are aimed.
    void SetTargetPoint(const v3d::Vector3& point) { targetPoint_ = point; }
    const v3d::Vector3& GetTargetPoint() const { return targetPoint_; }

    // The window's options, set by its scripts: attack the target, use the skill slots, go
    // home when no HP or no MP remedy is left.
    bool attackOption = false;
    bool skillOption = false;
    bool leaveWithoutHeal = false;
    bool leaveWithoutMana = false;
    // One cool-down per skill slot; slots 0 to 7 attack, slot 8 leaves.
    static constexpr size_t kSlotCount = 9;
    static constexpr int32_t kAttackSlots = 8;
    std::array<CoolDownIcon, kSlotCount> coolDowns;
    // The skill each slot holds, -1 for none.
    std::array<int32_t, kSlotCount> slotSkills = MakeEmptySlots();
    void UpdateCoolDowns() override {
        for (CoolDownIcon& icon : coolDowns) icon.Update();
    }
    // A skill's cool-down began (`code`: remaining seconds, 999 the whole CoolingTime): the slots
    // holding it sweep, and with `common` the other skill slots take the one-second sweep.
    void StartCoolDown(int32_t code, int32_t skillId, bool common) {
        StartSlotCoolDowns(coolDowns, slotSkills, code, skillId, common);
    }
    // A newly learnt skill takes every slot holding a skill of its Kind.
    void ReplaceSkill(int32_t skillId) { ReplaceSlotSkillsOfKind(slotSkills, skillId); }

private:
    friend class GameWindowOf<AutoFightUI>;
    static std::array<int32_t, kSlotCount> MakeEmptySlots() {
        std::array<int32_t, kSlotCount> slots;
        slots.fill(-1);
        return slots;
    }
    AutoFightUI() = default;

    v3d::Vector3 targetPoint_;
    // The attack slot NextSkillSlot gave last; -1 before the first.
    int32_t roundRobin_ = -1;
};
