#pragma once

#include "windows/game_window_base.h"

// The count entry dialog. Its layout, drawing and behaviour come with the window's own work; until then it
// holds only what the game screen calls on it.
class CounterUI : public GameWindowOf<CounterUI> {
private:
    friend class GameWindowOf<CounterUI>;
    CounterUI() = default;
};
