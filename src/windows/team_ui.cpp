/*
 * Keeps copies of members by frame; a pointer from GetMember leads into that copy and dies when
 * the frame is emptied.
 */
#include "windows/team_ui.h"

void CTeamUI::SetMember(int frame, const TeamMember* member) {
    if (frame < 0 || frame >= kTeamSlots) return;
    if (member)
        frames_[frame] = *member;
    else
        frames_[frame].reset();
}

const TeamMember* CTeamUI::GetMember(int frame) const {
    if (frame < 0 || frame >= kTeamSlots || !frames_[frame]) return nullptr;
    return &*frames_[frame];
}
