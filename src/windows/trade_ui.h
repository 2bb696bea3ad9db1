#pragma once
#include "windows/game_window_base.h"

// The player trade window. Its layout, drawing and behaviour come with the window's own work; until then it
// holds only what the game screen calls on it.
class TradeUI : public GameWindowOf<TradeUI> {
public:
    // Cancels a trade under way; none can be under way before trading exists.
    void SendCancel() {}

private:
    friend class GameWindowOf<TradeUI>;
    TradeUI() = default;
};
