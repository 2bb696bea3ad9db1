#pragma once

#include "windows/window_singleton.h"

// The casting bar. Its layout, drawing and behaviour come with the window's own work; until then it holds
// only what the game screen calls on it.
class CIntoneUI : public WindowSingleton<CIntoneUI> {
public:
    ~CIntoneUI() = default;

    void Init() {}
    void Update() {}

private:
    friend class WindowSingleton<CIntoneUI>;
    CIntoneUI() = default;
};
