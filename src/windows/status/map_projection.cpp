/*
 * Turns world offsets into map pixels and back. Going forward, a point is cut to whole units,
 * scaled by the factor of its quadrant and turned 45 degrees about a centre pixel. The way back
 * undoes the turn first and the scale second, because the quadrants are those of the unturned
 * axes.
 */
#include "windows/status/map_projection.h"

#include <cmath>

namespace {

// The quadrant factors each way; the map's y axis is squeezed more for the far half.
constexpr double kProjectionScaleEastSouth = 0.58;
constexpr double kProjectionScale = 0.57;
constexpr double kProjectionScaleNorth = 0.54;
constexpr double kProjectionUnscaleEastSouth = 1.724;
constexpr double kProjectionUnscale = 1.754;
constexpr double kProjectionUnscaleNorth = 1.851;
constexpr float kProjectionFullTurn = 6.2831852f;
constexpr float kProjectionEighthTurn = 0.78539815f;

// Toward zero; a value no map reaches (or not a number) reads as 0 rather than overflowing.
int32_t ProjectionTruncate(double value) {
    // The test is negated so that a NaN, which fails the comparison, also ends here; the bound
    // keeps the cast within int32_t.
    if (!(std::fabs(value) < 1.0e9)) return 0;
    return static_cast<int32_t>(value);
}

// The point's distance and angle from the origin, the angle taken into (0, 2π].
void ProjectionPolar(double x, double y, float* r, float* theta) {
    *r = static_cast<float>(std::sqrt(x * x + y * y));
    *theta = static_cast<float>(std::atan2(y, x));
    if (*theta <= 0.0f) *theta += kProjectionFullTurn;
}

}  // namespace

// For (100, -50) the result is (58, -28.5), which WorldToGodwardMap turns to the pixel (276, 321).
ScaledPoint WorldToMapScale(float dx, float dz) {
    const int32_t a = ProjectionTruncate(dx);
    const int32_t b = ProjectionTruncate(dz);
    ScaledPoint scaled;
    scaled.x = static_cast<float>(a * (a > 0 && b < 0 ? kProjectionScaleEastSouth : kProjectionScale));
    scaled.y = static_cast<float>(b * (b < 0 ? kProjectionScale : kProjectionScaleNorth));
    return scaled;
}

MapPoint RotateToMap(ScaledPoint scaled, float cx, float cy) {
    float r = 0.0f;
    float theta = 0.0f;
    ProjectionPolar(scaled.x, scaled.y, &r, &theta);
    theta -= kProjectionEighthTurn;
    return MapPoint{ProjectionTruncate(cx + r * std::cos(theta)),
                    ProjectionTruncate(cy - r * std::sin(theta))};
}

MapPoint WorldToGodwardMap(ScaledPoint scaled) {
    return RotateToMap(scaled, static_cast<float>(kPictureOriginX), static_cast<float>(kPictureOriginY));
}

MapPoint MapPictureToScaled(int32_t a, int32_t b) {
    float r = 0.0f;
    float theta = 0.0f;
    // The row is subtracted from the origin's because pixels count downward, so the angle is
    // measured as on the forward way.
    ProjectionPolar(static_cast<double>(a) - kPictureOriginX, kPictureOriginY - static_cast<double>(b), &r,
                    &theta);
    theta += kProjectionEighthTurn;
    return MapPoint{ProjectionTruncate(r * std::cos(theta)), ProjectionTruncate(r * std::sin(theta))};
}

// The scaled point picks its inverse factor by the same quadrant tests as the forward way: (58,
// -28) comes back as (99, -49).
MapPoint MapToWorldScale(MapPoint scaled) {
    const int32_t a = scaled.x;
    const int32_t b = scaled.y;
    return MapPoint{
        ProjectionTruncate(a * (a > 0 && b < 0 ? kProjectionUnscaleEastSouth : kProjectionUnscale)),
        ProjectionTruncate(b * (b < 0 ? kProjectionUnscale : kProjectionUnscaleNorth))};
}
