#pragma once

#include "ui/gui_event.h"
#include "windows/window_singleton.h"

// The skill window. Its layout, pages and drawing come with the window's own work; until then
// it holds only what the game screen calls on it.
class CSkillViewWindowUI : public WindowSingleton<CSkillViewWindowUI>, public UI::IEventReceiver {
public:
    ~CSkillViewWindowUI() override = default;

    void Init() {}
    bool OnEvent(UI::GUIEvent*) override { return false; }
    // Deletes the window when the game screen ends.
    static void Release() { DestroyInstance(); }

private:
    friend class WindowSingleton<CSkillViewWindowUI>;
    CSkillViewWindowUI() = default;
};
