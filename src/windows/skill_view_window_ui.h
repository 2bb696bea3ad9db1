#pragma once

#include "windows/game_window_base.h"

// The skill window. Its layout, pages and drawing come with the window's own work; until then
// it holds only what the game screen calls on it.
class CSkillViewWindowUI : public GameWindowOf<CSkillViewWindowUI> {
private:
    friend class GameWindowOf<CSkillViewWindowUI>;
    CSkillViewWindowUI() = default;
};
