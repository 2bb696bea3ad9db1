#pragma once

#include "windows/game_window_base.h"

// The battle queue window. Its layout, drawing and behaviour come with the window's own work; until then it
// holds only what the game screen calls on it.
class CRepQueUI : public GameWindowOf<CRepQueUI> {
private:
    friend class GameWindowOf<CRepQueUI>;
    CRepQueUI() = default;
};
