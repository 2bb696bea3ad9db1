/*
 * Looks up both maps anew on each call, so the list may be empty but holds no null.
 */
#include "windows/status/marker_maps.h"

#include "windows/status/min_map.h"
#include "windows/status/world_map_set_ui.h"

std::vector<MapMarkers*> MarkerMaps() {
    std::vector<MapMarkers*> maps;
    if (CMinMap* mini = CMinMap::Find()) maps.push_back(mini);
    if (CWorldMapSetUI* world = CWorldMapSetUI::Find()) maps.push_back(world);
    return maps;
}
