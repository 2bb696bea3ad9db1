#pragma once
#include "windows/services/game_window_base.h"

// The credit exchange window. Its layout, drawing and behaviour come with the window's own work; until then
// it holds only what the game screen calls on it.
class CretitExchangeUI : public GameWindowOf<CretitExchangeUI> {
private:
    friend class GameWindowOf<CretitExchangeUI>;
    CretitExchangeUI() = default;
};
