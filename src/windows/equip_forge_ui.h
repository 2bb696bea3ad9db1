#pragma once
#include "windows/game_window_base.h"

// The equipment forge window. Its layout, drawing and behaviour come with the window's own work; until then
// it holds only what the game screen calls on it.
class EquipForgeUI : public GameWindowOf<EquipForgeUI> {
private:
    friend class GameWindowOf<EquipForgeUI>;
    EquipForgeUI() = default;
};
