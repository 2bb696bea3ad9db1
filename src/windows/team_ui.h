#pragma once
#include <optional>

#include "windows/game_window_base.h"
#include "world/team.h"

// The team window of the other members. Its layout, drawing and behaviour come with the window's own work;
// until then it holds only what the game screen calls on it, and the members its frames show.
class CTeamUI : public GameWindowOf<CTeamUI> {
public:
    // Closes the member menu while it is shown.
    void HideMemberMenu() {}
    // Frame `frame` (0 to kTeamSlots - 1) shows the member, or is emptied (null); another frame
    // number changes nothing.
    void SetMember(int frame, const TeamMember* member);
    // What a frame shows, or null when it is empty.
    const TeamMember* GetMember(int frame) const;

private:
    friend class GameWindowOf<CTeamUI>;
    CTeamUI() = default;

    std::optional<TeamMember> frames_[kTeamSlots];
};
