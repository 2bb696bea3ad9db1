/*
 * Converts between screen pixels and world positions for the world map: one function takes a
 * screen point back to the world, the other takes a world position to the screen, both through the
 * projection helpers.
 */
#include "windows/status/godward_points.h"

namespace {

// The world map's pictures put the map's origin 30 units east of the world's.
constexpr int32_t kGodwardShiftX = -30;
constexpr int32_t kGodwardBound = 256;

}  // namespace

GodwardWorldPoint GodwardScreenToWorld(int32_t x, int32_t y, float left, float top) {
    // Undoes the icon's scaling, 0.948 being about 1/1.055. With x 200 and left 50 this gives
    // 180.6, cut to 180; GodwardIconPosition would turn 180 back into 199.
    const auto a = static_cast<int32_t>(x * 0.948 + 41 - static_cast<int32_t>(left));
    const auto b = static_cast<int32_t>(y * 0.948 + 41 - static_cast<int32_t>(top));
    const MapPoint world = MapToWorldScale(MapPictureToScaled(a, b));
    GodwardWorldPoint point{world.x + kGodwardShiftX, world.y, false};
    point.counts = point.x >= -kGodwardBound && point.x <= kGodwardBound && point.z >= -kGodwardBound &&
                   point.z <= kGodwardBound;
    return point;
}

MapPoint GodwardIconPosition(float x, float z, float left, float top) {
    const MapPoint on = WorldToGodwardMap(WorldToMapScale(x, z));
    const auto l = static_cast<int32_t>(left);
    const auto t = static_cast<int32_t>(top);
    return MapPoint{static_cast<int32_t>((l + on.x - 41) * 1.055),
                    static_cast<int32_t>((t + on.y - 41) * 1.055)};
}
