#pragma once

#include "windows/game_window_base.h"

// The cursor item: what the player carries on the mouse. Its picture, the picking and the
// dropping come with the window's own work; until then it keeps whether it is shown, which is
// whether the cursor holds an item or a skill.
class HandUI : public GameWindowOf<HandUI> {
private:
    friend class GameWindowOf<HandUI>;
    HandUI() { TakeInput(); }
};
