#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "windows/cool_down_icon.h"
#include "windows/game_window_base.h"
#include "windows/skill_slot_cool_downs.h"
#include "windows/skill_slot_kinds.h"

// The skill shortcut bar. Its layout, drawing and behaviour come with the window's own work; until then it
// holds only what the game screen calls on it.
class NewSkillUI : public GameWindowOf<NewSkillUI> {
public:
    // One cool-down per shortcut of the bar.
    static constexpr size_t kSlotCount = 16;
    std::array<CoolDownIcon, kSlotCount> coolDowns;
    // The skill each slot holds, -1 for none.
    std::array<int32_t, kSlotCount> slotSkills = MakeEmptySlots();
    // The item each slot uses, -1 for none, and the count shown on it.
    std::array<int32_t, kSlotCount> slotItems = MakeEmptySlots();
    std::array<std::wstring, kSlotCount> slotTexts;
    // Each item slot shows its item's count over the main player's bags; a slot whose item is
    // gone is emptied.
    void UpdateItemCounts();
    // Empties a slot: no skill, no item, no text.
    void ClearSlot(size_t slot);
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
    friend class GameWindowOf<NewSkillUI>;
    static std::array<int32_t, kSlotCount> MakeEmptySlots() {
        std::array<int32_t, kSlotCount> slots;
        slots.fill(-1);
        return slots;
    }
    NewSkillUI() = default;
};
