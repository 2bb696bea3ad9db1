#pragma once
#include "ui/gui_event.h"
#include "windows/window_singleton.h"

// The player trade window. Its layout, drawing and behaviour come with the window's own work; until then it
// holds only what the game screen calls on it.
class TradeUI : public WindowSingleton<TradeUI>, public UI::IEventReceiver {
public:
    ~TradeUI() override = default;

    void Init() {}
    bool OnEvent(UI::GUIEvent*) override { return false; }
    void Show(bool show) { shown_ = show; }
    bool IsShown() const { return shown_; }
    // Cancels a trade under way; none can be under way before trading exists.
    void SendCancel() {}

private:
    friend class WindowSingleton<TradeUI>;
    TradeUI() = default;

    bool shown_ = false;
};
