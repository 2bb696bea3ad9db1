#pragma once

#include "windows/game_window_base.h"

// The item mall window. Its layout, drawing and behaviour come with the window's own work; until then it
// holds only what the game screen calls on it.
class CMall : public GameWindowOf<CMall> {
public:
    // Shows the main player's bijou.
    void RefreshBalance() {}

private:
    friend class GameWindowOf<CMall>;
    CMall() = default;
};
