#pragma once
#include "ui/gui_event.h"
#include "windows/window_singleton.h"

// The credit exchange window. Its layout, drawing and behaviour come with the window's own work; until then
// it holds only what the game screen calls on it.
class CretitExchangeUI : public WindowSingleton<CretitExchangeUI>, public UI::IEventReceiver {
public:
    ~CretitExchangeUI() override = default;

    void Init() {}
    bool OnEvent(UI::GUIEvent*) override { return false; }

private:
    friend class WindowSingleton<CretitExchangeUI>;
    CretitExchangeUI() = default;
};
