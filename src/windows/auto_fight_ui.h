#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "v3d/core/vector3.h"
#include "windows/cool_down_icon.h"
#include "windows/game_window_base.h"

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
    void UpdateCoolDowns() override {
        for (CoolDownIcon& icon : coolDowns) icon.Update();
    }

private:
    friend class GameWindowOf<AutoFightUI>;
    AutoFightUI() = default;

    v3d::Vector3 targetPoint_;
};
