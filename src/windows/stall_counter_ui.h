#pragma once

#include "windows/window_singleton.h"

// The price entry dialog of the player's own stall. Its layout, drawing and behaviour come with the window's
// own work; until then it holds only what the game screen calls on it.
class StallCounterUI : public WindowSingleton<StallCounterUI> {
public:
    ~StallCounterUI() = default;

    void Init() {}

private:
    friend class WindowSingleton<StallCounterUI>;
    StallCounterUI() = default;
};
