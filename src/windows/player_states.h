#pragma once

#include "windows/game_window_base.h"

// The main player's buff icons. Its layout, drawing and behaviour come with the window's own work; until then
// it holds only what the game screen calls on it.
class CPlayerStates : public GameWindowOf<CPlayerStates> {
private:
    friend class GameWindowOf<CPlayerStates>;
    CPlayerStates() = default;
};
