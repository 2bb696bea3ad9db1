#pragma once
#include <cstdint>
#include <string>

#include "windows/cool_down_icon.h"
#include "windows/game_window_base.h"

// The god-skill bar. Its layout, drawing and behaviour come with the window's own work; until then it holds
// only what the game screen calls on it.
class NewGodSkillUI : public GameWindowOf<NewGodSkillUI> {
public:
    // `value` is the main player's 16-bit god-skill value.
    using GameWindowBase::Init;
    void Init(uint16_t) {}
    // Uses the bar's current slot (the right click in the world).
    void UseSlot() {}

    // Puts a skill (item -1) or an item into the bar's one slot.
    void SetSlot(int32_t itemId, int32_t skillId) {
        slotItem = itemId;
        slotSkill = skillId;
    }
    int32_t slotItem = -1;
    int32_t slotSkill = -1;

    // The cool-down of the bar's one slot.
    CoolDownIcon coolDown;
    void UpdateCoolDowns() override { coolDown.Update(); }

    // The slot's item count over the main player's bags as its text; a slot whose item is gone
    // is emptied.
    void UpdateItemCount();
    std::wstring itemCountText;

private:
    friend class GameWindowOf<NewGodSkillUI>;
    NewGodSkillUI() = default;
};
