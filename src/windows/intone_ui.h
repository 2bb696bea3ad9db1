#pragma once
#include <cstdint>

#include "windows/game_window_base.h"

// The casting bar. Its layout, drawing and behaviour come with the window's own work; until then it holds
// only what the game screen calls on it: the cast it shows.
class CIntoneUI : public GameWindowOf<CIntoneUI> {
public:
    // Shows the bar for a cast of `castTime` seconds begun at `startTick` (GetTickCount).
    void ShowCast(float castTime, uint32_t startTick) {
        castTime_ = castTime;
        startTick_ = startTick;
        casting_ = true;
        Show(true);
    }
    void HideCast() {
        casting_ = false;
        Show(false);
    }
    bool IsCasting() const { return casting_; }
    float CastTime() const { return castTime_; }
    uint32_t StartTick() const { return startTick_; }

private:
    friend class GameWindowOf<CIntoneUI>;
    CIntoneUI() = default;

    bool casting_ = false;
    float castTime_ = 0.0f;
    uint32_t startTick_ = 0;
};
