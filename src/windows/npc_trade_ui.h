#pragma once
#include "ui/gui_event.h"
#include "windows/window_singleton.h"

// The NPC shop window. Its layout, drawing and behaviour come with the window's own work; until then it holds
// only what the game screen calls on it.
class NPCTradeUI : public WindowSingleton<NPCTradeUI>, public UI::IEventReceiver {
public:
    ~NPCTradeUI() override = default;

    void Init() {}
    bool OnEvent(UI::GUIEvent*) override { return false; }
    void Show(bool show) { shown_ = show; }
    bool IsShown() const { return shown_; }

private:
    friend class WindowSingleton<NPCTradeUI>;
    NPCTradeUI() = default;

    bool shown_ = false;
};
