#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "ui/gui_event.h"
#include "windows/cool_down_icon.h"
#include "windows/window_singleton.h"

// The skill shortcut bar. Its layout, drawing and behaviour come with the window's own work; until then it
// holds only what the game screen calls on it.
class NewSkillUI : public WindowSingleton<NewSkillUI>, public UI::IEventReceiver {
public:
    ~NewSkillUI() override = default;

    void Init() {}
    bool OnEvent(UI::GUIEvent*) override { return false; }
    // The per-user bar settings; saving with 1 writes a new role's default bars.
    void LoadConfig() {}
    void SaveConfig(int32_t = 0) {}

    // One cool-down per shortcut of the bar.
    static constexpr size_t kSlotCount = 16;
    std::array<CoolDownIcon, kSlotCount> coolDowns;

private:
    friend class WindowSingleton<NewSkillUI>;
    NewSkillUI() = default;
};
