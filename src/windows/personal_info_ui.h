#pragma once
#include <cstdint>

#include "windows/game_window_base.h"

// The character sheet. Its layout, values and drawing come with the window's own work; until
// then it holds only what the game screen and the handlers call on it.
class CPersonalInfoUI : public GameWindowOf<CPersonalInfoUI> {
public:
    // Shows the main player's current values.
    void Refresh() { ++refreshes_; }
    int32_t GetRefreshes() const { return refreshes_; }

private:
    friend class GameWindowOf<CPersonalInfoUI>;
    CPersonalInfoUI() = default;

    int32_t refreshes_ = 0;
};
