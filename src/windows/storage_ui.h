#pragma once
#include "windows/game_window_base.h"

// The storage window. Its layout, drawing and behaviour come with the window's own work; until then it holds
// only what the game screen calls on it.
class StorageUI : public GameWindowOf<StorageUI> {
private:
    friend class GameWindowOf<StorageUI>;
    StorageUI() = default;
};
