#pragma once

#include "windows/game_window_base.h"

// The casting bar. Its layout, drawing and behaviour come with the window's own work; until then it holds
// only what the game screen calls on it.
class CIntoneUI : public GameWindowOf<CIntoneUI> {
private:
    friend class GameWindowOf<CIntoneUI>;
    CIntoneUI() = default;
};
