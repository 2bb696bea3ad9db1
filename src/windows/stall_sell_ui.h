#pragma once
#include "windows/game_window_base.h"

// The player's own stall window. Its layout, drawing and behaviour come with the window's own work; until
// then it holds only what the game screen calls on it.
class StallSellUI : public GameWindowOf<StallSellUI> {
private:
    friend class GameWindowOf<StallSellUI>;
    StallSellUI() = default;
};
