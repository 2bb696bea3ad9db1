#pragma once

#include "windows/window_singleton.h"

// The system bar of buttons along the screen's foot. Its layout, drawing and behaviour come with the window's
// own work; until then it holds only what the game screen calls on it.
class SystemBar : public WindowSingleton<SystemBar> {
public:
    ~SystemBar() = default;

    void Init() {}
    // Closes the windows opened from the bar's buttons; the map loader calls it on a map change.
    void HideWindows() {}

private:
    friend class WindowSingleton<SystemBar>;
    SystemBar() = default;
};
