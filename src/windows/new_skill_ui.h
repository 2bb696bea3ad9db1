#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "windows/cool_down_icon.h"
#include "windows/game_window_base.h"

// The skill shortcut bar. Its layout, drawing and behaviour come with the window's own work; until then it
// holds only what the game screen calls on it.
class NewSkillUI : public GameWindowOf<NewSkillUI> {
public:
    // One cool-down per shortcut of the bar.
    static constexpr size_t kSlotCount = 16;
    std::array<CoolDownIcon, kSlotCount> coolDowns;
    void UpdateCoolDowns() override {
        for (CoolDownIcon& icon : coolDowns) icon.Update();
    }

private:
    friend class GameWindowOf<NewSkillUI>;
    NewSkillUI() = default;
};
