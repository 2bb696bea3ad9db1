#pragma once

#include "windows/window_singleton.h"

// The count entry dialog. Its layout, drawing and behaviour come with the window's own work; until then it
// holds only what the game screen calls on it.
class CounterUI : public WindowSingleton<CounterUI> {
public:
    ~CounterUI() = default;

    void Init() {}

private:
    friend class WindowSingleton<CounterUI>;
    CounterUI() = default;
};
