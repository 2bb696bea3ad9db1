#pragma once

#include "windows/game_window_base.h"

// The revive window after the main player's death. Its layout, countdown and choices come with
// the window's own work; until then it has its place in the game screen's window table and nothing more.
class ReviveUI : public GameWindowOf<ReviveUI> {
private:
    friend class GameWindowOf<ReviveUI>;
    ReviveUI() = default;
};
