#pragma once

#include "windows/game_window_base.h"
#include "windows/map_markers.h"

// The map view settings and the world map's markers. Its layout, options and drawing come with
// the window's own work; until then it keeps the markers the game screen places.
class CWorldMapSetUI : public GameWindowOf<CWorldMapSetUI>, public MapMarkers {
private:
    friend class GameWindowOf<CWorldMapSetUI>;
    CWorldMapSetUI() : MapMarkers(View::kWorldMap) {}
};
