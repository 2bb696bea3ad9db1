#pragma once

#include "ui/gui_event.h"
#include "windows/window_singleton.h"

// The world map window. Its layout, pictures and region labels come with the window's own
// work; until then it keeps whether it is ready and shown.
class CGodwardMap : public WindowSingleton<CGodwardMap>, public UI::IEventReceiver {
public:
    ~CGodwardMap() override = default;

    // Readies the window; from then on the loading screen refreshes it after each map.
    void Init() { ready_ = true; }
    bool IsReady() const { return ready_; }
    // Opens or closes the window; showing it again rebuilds it for the current region.
    void Show(bool show) { shown_ = show; }
    bool IsShown() const { return shown_; }
    void Update() {}
    bool OnEvent(UI::GUIEvent*) override { return false; }

private:
    friend class WindowSingleton<CGodwardMap>;
    CGodwardMap() = default;

    bool ready_ = false;
    bool shown_ = false;
};
