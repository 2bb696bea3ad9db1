#pragma once

#include "ui/gui_event.h"
#include "windows/window_singleton.h"

// The prize dial. Its layout, spin and prizes come with the window's own work; until then it
// holds only what the game screen calls on it.
class CDialUI : public WindowSingleton<CDialUI>, public UI::IEventReceiver {
public:
    ~CDialUI() override = default;

    void Init() {}
    bool OnEvent(UI::GUIEvent*) override { return false; }
    // The spin step; the game screen calls it while the dial spins.
    void Update() {}
    bool IsRunning() const { return running_; }

private:
    friend class WindowSingleton<CDialUI>;
    CDialUI() = default;

    bool running_ = false;
};
