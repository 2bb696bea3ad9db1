#pragma once
#include <cstdint>

#include "windows/game_window_base.h"

// The player's own stall window. Its layout, drawing and behaviour come with the window's own work; until
// then it holds only what the game screen calls on it.
class StallSellUI : public GameWindowOf<StallSellUI> {
public:
    // Redraws the own stall from the main player's offers.
    void Refresh() { ++refreshes_; }
    int32_t GetRefreshCount() const { return refreshes_; }
    // Forgets the selected offer (page * 6 + slot; -1 for none).
    void ClearSelection() { selectedSlot = -1; }
    int32_t selectedSlot = -1;

private:
    friend class GameWindowOf<StallSellUI>;
    StallSellUI() = default;

    int32_t refreshes_ = 0;
};
