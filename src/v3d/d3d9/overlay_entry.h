#pragma once
#include <cstdint>

namespace v3d {

class Texture;

// One queued overlay as the render system draws it: what the scene manager copies of the
// overlay when it is queued.
struct OverlayEntry {
    Texture* texture = nullptr;  // the overlay's texture; an entry without one is not drawn
    int32_t source_left = 0;
    int32_t source_top = 0;
    int32_t source_right = 0;
    int32_t source_bottom = 0;
    uint32_t colour = 0xFFFFFFFF;  // packed ARGB
    float centre_x = 0.0f;
    float centre_y = 0.0f;
    float scale_x = 1.0f;
    float scale_y = 1.0f;
    float rotation = 0.0f;
    float position_x = 0.0f;
    float position_y = 0.0f;
    // A left of -1: no clipping.
    int32_t clip_left = -1;
    int32_t clip_top = 0;
    int32_t clip_right = 0;
    int32_t clip_bottom = 0;
};

}  // namespace v3d
