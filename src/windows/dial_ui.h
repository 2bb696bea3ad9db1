#pragma once

#include "windows/game_window_base.h"

// The prize dial. Its layout, spin and prizes come with the window's own work; until then it
// holds only what the game screen calls on it.
class CDialUI : public GameWindowOf<CDialUI> {
private:
    friend class GameWindowOf<CDialUI>;
    CDialUI() = default;
};
