#pragma once

#include "windows/game_window_base.h"

class CPlayer;

// The stall buyer window: another player's stall seen by the main player. Its layout, rows and
// buying come with the window's own work; until then it keeps the seller and its shown flag.
class StallBuyUI : public GameWindowOf<StallBuyUI> {
public:
    // The player whose stall the window shows, or none.
    void SetSeller(CPlayer* seller) { seller_ = seller; }
    CPlayer* GetSeller() const { return seller_; }
    // Forgets the seller (the seller left or closed the stall).
    void Close() { seller_ = nullptr; }

private:
    friend class GameWindowOf<StallBuyUI>;
    StallBuyUI() = default;

    CPlayer* seller_ = nullptr;
};
