#pragma once
#include <cstdint>

#include "windows/status/map_projection.h"

// The world map's own points: where its player icon goes and which world point lies under the
// mouse. The region picture is drawn scaled by about 1.055 and shifted by 41 pixels from the
// picture frame, so the screen and the 512-pixel picture differ by that much.

// A world point under the mouse; it counts only inside the ±256 square of the map.
struct GodwardWorldPoint {
    int32_t x = 0;
    int32_t z = 0;
    bool counts = false;
};

// The world point under the screen point (x, y), the picture frame's top-left corner at
// (left, top) on the screen.
GodwardWorldPoint GodwardScreenToWorld(int32_t x, int32_t y, float left, float top);

// Where the player icon's window goes for a player at the world position (x, z).
MapPoint GodwardIconPosition(float x, float z, float left, float top);
