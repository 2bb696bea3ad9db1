#pragma once
#include <cstdint>

// The projections between world positions and the pixels of the maps. The map pictures are
// 512 pixels wide with the world's origin at (256, 260), turned 45 degrees clockwise, and a
// world unit covers a little over half a pixel, by a factor that differs by quadrant. The
// forward projection scales then rotates; the way back rotates then scales, and both truncate
// on the way, so a round trip lands within a few world units.

// A scaled world offset, before the rotation onto a map.
struct ScaledPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// A pixel of a map, or a truncated scaled or world point on the way back.
struct MapPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const MapPoint&, const MapPoint&) = default;
};

// Where the mini map draws the main player: its markers are placed about this point.
inline constexpr float kMiniMapCentreX = 83.0f;
inline constexpr float kMiniMapCentreY = 106.0f;
// The world's origin on the 512-pixel map pictures.
inline constexpr int32_t kPictureOriginX = 256;
inline constexpr int32_t kPictureOriginY = 260;

// A world offset (dx, dz), first truncated to whole units, scaled toward map pixels.
ScaledPoint WorldToMapScale(float dx, float dz);
// The scaled point turned onto a map about the pixel (cx, cy); the map's y grows downward
// while the world's z grows upward on it.
MapPoint RotateToMap(ScaledPoint scaled, float cx, float cy);
// The scaled point on the 512-pixel map pictures.
MapPoint WorldToGodwardMap(ScaledPoint scaled);
// The way back from a pixel (a, b) of a map picture: the scaled point, truncated.
MapPoint MapPictureToScaled(int32_t a, int32_t b);
// A truncated scaled point back to the world position it stands for, truncated.
MapPoint MapToWorldScale(MapPoint scaled);
