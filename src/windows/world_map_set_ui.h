#pragma once
#include <cstdint>
#include <string>

#include "windows/game_window_base.h"
#include "windows/map_markers.h"

// The map view settings and the world map's markers. Its layout, options and drawing come with
// the window's own work; until then it keeps the markers the game screen places.
class CWorldMapSetUI : public GameWindowOf<CWorldMapSetUI>, public MapMarkers {
public:
    // A party member's marker, hidden at the origin until placed.
    void AddTeamMarker(const std::string& name, int32_t id) { AddTeam(name, id, 0.0f, 0.0f); }
    // Places a member's marker and shows it.
    void MoveTeamMarker(int32_t id, float x, float z) { PlaceTeam(id, x, z, true); }

private:
    friend class GameWindowOf<CWorldMapSetUI>;
    CWorldMapSetUI() = default;
};
