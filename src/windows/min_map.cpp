/*
 * Keeps the mini map's team list, where index 0 starts a new list, and shows markers just for
 * listed members on the current map.
 */
#include "windows/min_map.h"

#include <algorithm>

#include "core/loading_module.h"

void CMinMap::MoveTeamMarker(int32_t id, int32_t mapId, float x, float z) {
    const bool listed = std::find(teamMembers_.begin(), teamMembers_.end(), id) != teamMembers_.end();
    PlaceTeam(id, x, z, listed && mapId == g_nMapIndex);
}

void CMinMap::SetTeamMember(int32_t id, int32_t index) {
    if (index == 0) teamMembers_.clear();
    teamMembers_.push_back(id);
}
