#pragma once

#include "windows/window_singleton.h"

// The team window of the other members. Its layout, drawing and behaviour come with the window's own work;
// until then it holds only what the game screen calls on it.
class CTeamUI : public WindowSingleton<CTeamUI> {
public:
    ~CTeamUI() = default;

    void Init() {}
    void UpdateMembers() {}
    // Closes the member menu while it is shown.
    void HideMemberMenu() {}

private:
    friend class WindowSingleton<CTeamUI>;
    CTeamUI() = default;
};
