#pragma once
#include <cstdint>

#include "windows/game_window_base.h"

// The player trade window. Its layout, drawing and behaviour come with the window's own work; until then it
// holds only what the game screen calls on it.
class TradeUI : public GameWindowOf<TradeUI> {
public:
    // Cancels a trade under way; none can be under way before trading exists.
    void SendCancel() {}
    // Redraws both sides of the trade from the two players' offers.
    void Refresh() { ++refreshes_; }
    int32_t GetRefreshCount() const { return refreshes_; }
    // The two lock buttons, the main player's and the partner's, back up once a trade ends.
    void ResetLockButtons() { ownLocked = partnerLocked = false; }
    bool ownLocked = false;
    bool partnerLocked = false;

private:
    friend class GameWindowOf<TradeUI>;
    TradeUI() = default;

    int32_t refreshes_ = 0;
};
