#pragma once
#include <cstdint>
#include <vector>

#include "windows/game_window_base.h"

// The main player's buff icons. Its layout, drawing and behaviour come with the window's own work; until then
// it keeps the states it was given.
class CPlayerStates : public GameWindowOf<CPlayerStates> {
public:
    struct StateIcon {
        int32_t id;
        uint16_t seconds;  // remaining
        bool operator==(const StateIcon&) const = default;
    };
    // Replaces the icons by `count` states (ids and remaining seconds side by side); a count of 0
    // or less clears them.
    void SetStates(int32_t count, const int32_t* ids, const uint16_t* seconds) {
        icons_.clear();
        for (int32_t i = 0; i < count; ++i) icons_.push_back({ids[i], seconds[i]});
    }
    const std::vector<StateIcon>& GetStates() const { return icons_; }

private:
    friend class GameWindowOf<CPlayerStates>;
    CPlayerStates() = default;

    std::vector<StateIcon> icons_;
};
