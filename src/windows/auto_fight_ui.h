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
    // Automatic fighting stops when the player leaves what the window allows.
    void CheckLeave() {}
    // The next skill slot to try and whether its skill can be used now; no slot holds a skill
    // until the window's own work fills them, so there is none to try.
    int32_t NextSkillSlot() const { return -1; }
    bool CanUseSlot(int32_t) const { return false; }
    void UseSlot(int32_t) {}
    // Where the slot's skills are aimed.
    void SetTargetPoint(const v3d::Vector3& point) { targetPoint_ = point; }
    const v3d::Vector3& GetTargetPoint() const { return targetPoint_; }

    // The window's check boxes: attack the target, use the skill slots.
    bool attackOption = false;
    bool skillOption = false;
    // One cool-down per skill slot.
    static constexpr size_t kSlotCount = 9;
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
};
