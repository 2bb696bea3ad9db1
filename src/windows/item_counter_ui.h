#pragma once

#include "windows/game_window_base.h"

// The item count entry dialog. Its layout, drawing and behaviour come with the window's own work; until then
// it holds only what the game screen calls on it.
class ItemCounterUI : public GameWindowOf<ItemCounterUI> {
private:
    friend class GameWindowOf<ItemCounterUI>;
    ItemCounterUI() = default;
};
