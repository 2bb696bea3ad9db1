#pragma once

#include "ui/gui_event.h"
#include "windows/window_singleton.h"

// The cursor item: what the player carries on the mouse. Its picture, the picking and the
// dropping come with the window's own work; until then it keeps whether it is shown, which is
// whether the cursor holds an item or a skill.
class HandUI : public WindowSingleton<HandUI>, public UI::IEventReceiver {
public:
    ~HandUI() override = default;

    void Init() {}
    bool OnEvent(UI::GUIEvent*) override { return false; }
    void Show(bool show) { shown_ = show; }
    bool IsShown() const { return shown_; }

private:
    friend class WindowSingleton<HandUI>;
    HandUI() = default;

    bool shown_ = false;
};
