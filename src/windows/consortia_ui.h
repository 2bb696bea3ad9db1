#pragma once
#include "windows/game_window_base.h"

// The guild window. Its layout, drawing and behaviour come with the window's own work; until then it holds
// only what the game screen calls on it.
class CConsortiaUI : public GameWindowOf<CConsortiaUI> {
private:
    friend class GameWindowOf<CConsortiaUI>;
    CConsortiaUI() = default;
};
