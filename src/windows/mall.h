#pragma once

#include "windows/window_singleton.h"

// The item mall window. Its layout, drawing and behaviour come with the window's own work; until then it
// holds only what the game screen calls on it.
class CMall : public WindowSingleton<CMall> {
public:
    ~CMall() = default;

    void Init() {}

private:
    friend class WindowSingleton<CMall>;
    CMall() = default;
};
