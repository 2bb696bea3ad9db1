#pragma once
#include "windows/game_window_base.h"

// The NPC dialogue window. Its layout, drawing and behaviour come with the window's own work; until then it
// holds only what the game screen calls on it.
class NPCTalkUI : public GameWindowOf<NPCTalkUI> {
private:
    friend class GameWindowOf<NPCTalkUI>;
    NPCTalkUI() = default;
};
