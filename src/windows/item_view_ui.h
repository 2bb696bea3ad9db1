#pragma once

#include "windows/game_window_base.h"

// The item tooltip window. Its layout, drawing and behaviour come with the window's own work; until then it
// holds only what the game screen calls on it.
class ItemViewUI : public GameWindowOf<ItemViewUI> {
private:
    friend class GameWindowOf<ItemViewUI>;
    ItemViewUI() = default;
};
