#pragma once

#include "windows/window_singleton.h"

// The revive window after the main player's death. Its layout, countdown and choices come with
// the window's own work; until then it holds only what the game screen calls on it.
class ReviveUI : public WindowSingleton<ReviveUI> {
public:
    ~ReviveUI() = default;

    void Load() {}
    // The countdown step; the game screen calls it while the window waits.
    void Update() {}
    bool IsRunning() const { return running_; }

private:
    friend class WindowSingleton<ReviveUI>;
    ReviveUI() = default;

    bool running_ = false;
};
