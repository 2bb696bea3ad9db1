#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "ui/gui_event.h"
#include "v3d/core/vector3.h"
#include "windows/cool_down_icon.h"
#include "windows/window_singleton.h"

// The automatic fighting window. Its layout, drawing and behaviour come with the window's own work; until
// then it holds only what the game screen calls on it.
class AutoFightUI : public WindowSingleton<AutoFightUI>, public UI::IEventReceiver {
public:
    ~AutoFightUI() override = default;

    void Init() {}
    void LoadConfig() {}
    void SaveConfig() {}
    bool OnEvent(UI::GUIEvent*) override { return false; }
    void Show(bool show) { shown_ = show; }
    bool IsShown() const { return shown_; }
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

private:
    friend class WindowSingleton<AutoFightUI>;
    AutoFightUI() = default;

    bool shown_ = false;
    v3d::Vector3 targetPoint_;
};
