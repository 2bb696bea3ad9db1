#pragma once
#include <cstdint>

#include "ui/gui_event.h"
#include "windows/cool_down_icon.h"
#include "windows/window_singleton.h"

// The god-skill bar. Its layout, drawing and behaviour come with the window's own work; until then it holds
// only what the game screen calls on it.
class NewGodSkillUI : public WindowSingleton<NewGodSkillUI>, public UI::IEventReceiver {
public:
    ~NewGodSkillUI() override = default;

    // `value` is the main player's 16-bit god-skill value.
    void Init(uint16_t) {}
    bool OnEvent(UI::GUIEvent*) override { return false; }
    // Uses the bar's current slot (the right click in the world).
    void UseSlot() {}

    // The cool-down of the bar's one slot.
    CoolDownIcon coolDown;

private:
    friend class WindowSingleton<NewGodSkillUI>;
    NewGodSkillUI() = default;
};
