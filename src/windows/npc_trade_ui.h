#pragma once
#include "windows/game_window_base.h"

// The NPC shop window. Its layout, drawing and behaviour come with the window's own work; until then it holds
// only what the game screen calls on it.
class NPCTradeUI : public GameWindowOf<NPCTradeUI> {
private:
    friend class GameWindowOf<NPCTradeUI>;
    NPCTradeUI() = default;
};
