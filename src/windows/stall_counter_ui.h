#pragma once

#include "windows/game_window_base.h"

// The price entry dialog of the player's own stall. Its layout, drawing and behaviour come with the window's
// own work; until then it has its place in the game screen's window table and nothing more.
class StallCounterUI : public GameWindowOf<StallCounterUI> {
private:
    friend class GameWindowOf<StallCounterUI>;
    StallCounterUI() = default;
};
