#pragma once

#include "windows/game_window_base.h"

// The team window of the other members. Its layout, drawing and behaviour come with the window's own work;
// until then it holds only what the game screen calls on it.
class CTeamUI : public GameWindowOf<CTeamUI> {
public:
    // Closes the member menu while it is shown.
    void HideMemberMenu() {}

private:
    friend class GameWindowOf<CTeamUI>;
    CTeamUI() = default;
};
