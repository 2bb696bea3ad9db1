#pragma once

#include "windows/game_window_base.h"

// The world map window. Its layout, pictures and region labels come with the window's own
// work; until then it keeps whether it is ready and shown.
class CGodwardMap : public GameWindowOf<CGodwardMap> {
public:
    // Readies the window; from then on the loading screen refreshes it after each map.
    bool Init() override {
        ready_ = true;
        return true;
    }
    bool IsReady() const { return ready_; }
    // Opens or closes the window; showing it again rebuilds it for the current region.

private:
    friend class GameWindowOf<CGodwardMap>;
    CGodwardMap() = default;

    bool ready_ = false;
};
