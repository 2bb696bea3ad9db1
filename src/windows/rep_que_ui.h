#pragma once

#include "windows/window_singleton.h"

// The battle queue window. Its layout, drawing and behaviour come with the window's own work; until then it
// holds only what the game screen calls on it.
class CRepQueUI : public WindowSingleton<CRepQueUI> {
public:
    ~CRepQueUI() = default;

    void Init() {}
    void Update() {}

private:
    friend class WindowSingleton<CRepQueUI>;
    CRepQueUI() = default;
};
