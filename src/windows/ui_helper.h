#pragma once

#include "windows/game_window_base.h"

// The help window. Shutdown deletes it; its layout and pages come with the help window's own
// work.
class UIHelper : public GameWindowOf<UIHelper> {
private:
    friend class GameWindowOf<UIHelper>;
    UIHelper() = default;
};
