#pragma once
#include "ui/gui_event.h"
#include "windows/window_singleton.h"

// The player's own stall window. Its layout, drawing and behaviour come with the window's own work; until
// then it holds only what the game screen calls on it.
class StallSellUI : public WindowSingleton<StallSellUI>, public UI::IEventReceiver {
public:
    ~StallSellUI() override = default;

    void Init() {}
    bool OnEvent(UI::GUIEvent*) override { return false; }

private:
    friend class WindowSingleton<StallSellUI>;
    StallSellUI() = default;
};
