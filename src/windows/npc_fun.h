#pragma once
#include "windows/game_window_base.h"

// The NPC function dialog. Its layout, drawing and behaviour come with the window's own work; until then it
// holds only what the game screen calls on it.
class CNpcFun : public GameWindowOf<CNpcFun> {
private:
    friend class GameWindowOf<CNpcFun>;
    CNpcFun() = default;
};
