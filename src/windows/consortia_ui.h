#pragma once
#include "ui/gui_event.h"
#include "windows/window_singleton.h"

// The guild window. Its layout, drawing and behaviour come with the window's own work; until then it holds
// only what the game screen calls on it.
class CConsortiaUI : public WindowSingleton<CConsortiaUI>, public UI::IEventReceiver {
public:
    ~CConsortiaUI() override = default;

    void Init() {}
    bool OnEvent(UI::GUIEvent*) override { return false; }

private:
    friend class WindowSingleton<CConsortiaUI>;
    CConsortiaUI() = default;
};
