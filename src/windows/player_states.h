#pragma once

#include "windows/window_singleton.h"

// The main player's buff icons. Its layout, drawing and behaviour come with the window's own work; until then
// it holds only what the game screen calls on it.
class CPlayerStates : public WindowSingleton<CPlayerStates> {
public:
    ~CPlayerStates() = default;

    void Init() {}
    void Update() {}

private:
    friend class WindowSingleton<CPlayerStates>;
    CPlayerStates() = default;
};
