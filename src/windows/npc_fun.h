#pragma once
#include "ui/gui_event.h"
#include "windows/window_singleton.h"

// The NPC function dialog. Its layout, drawing and behaviour come with the window's own work; until then it
// holds only what the game screen calls on it.
class CNpcFun : public WindowSingleton<CNpcFun>, public UI::IEventReceiver {
public:
    ~CNpcFun() override = default;

    void Init() {}
    bool OnEvent(UI::GUIEvent*) override { return false; }
    void Show(bool show) { shown_ = show; }
    bool IsShown() const { return shown_; }

private:
    friend class WindowSingleton<CNpcFun>;
    CNpcFun() = default;

    bool shown_ = false;
};
