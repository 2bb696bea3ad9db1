#pragma once

#include "windows/game_window_base.h"

class CPlayer;

// The status bars of the main player. Their layout, values and drawing come with the window's
// own work; until then the window keeps the player it was set up with.
class CStatusUI : public GameWindowOf<CStatusUI> {
public:
    // Fills the bars and texts from the player and remembers it.
    void Setup(CPlayer* player) { player_ = player; }
    CPlayer* GetPlayer() const { return player_; }
    // Redraws the bars and texts from the main player's current values.
    void Update() {}
    // The party leader's mark beside the bars.
    void ShowLeaderMark(bool shown) { leaderMarkShown_ = shown; }
    bool IsLeaderMarkShown() const { return leaderMarkShown_; }

private:
    friend class GameWindowOf<CStatusUI>;
    CStatusUI() = default;

    CPlayer* player_ = nullptr;
    bool leaderMarkShown_ = false;
};
