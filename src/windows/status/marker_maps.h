#pragma once
#include <vector>

class MapMarkers;

// The maps that show world objects' markers and exist now: the mini map, then the world map.
std::vector<MapMarkers*> MarkerMaps();
