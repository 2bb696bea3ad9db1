#include "windows/min_map.h"

#include "core/loading_module.h"

void CMinMap::MoveTeamMarker(int32_t id, int32_t mapId, float x, float z) {
    PlaceTeam(id, x, z, mapId == g_nMapIndex);
}

void CMinMap::SetTeamMember(int32_t id, int32_t index) {
    if (index == 0) teamMembers_.clear();
    teamMembers_.push_back(id);
}
