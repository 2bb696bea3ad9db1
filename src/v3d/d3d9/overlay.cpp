/*
 * Stores the drawing settings of an overlay; nothing here draws.
 */
#include "v3d/d3d9/overlay.h"

namespace v3d {

Overlay::Overlay(const std::string& name, SceneManager* owner) : name_(name), owner_(owner) {}

void Overlay::set_clip_rect(const Rect* rect) {
    if (rect != nullptr) {
        clip_rect_ = *rect;
        clipping_ = 1;
    } else {
        // The old rectangle stays stored, but get_clip_rect answers null while the flag is 0.
        clipping_ = 0;
    }
}

void Overlay::set_colour(float r, float g, float b, float a) { colour_ = Color(r, g, b, a); }

void Overlay::set_clear(uint8_t value, int32_t now) {
    // A nonzero now leaves the stored flag untouched in this base version.
    if (now == 0) clear_ = value;
}

void Overlay::set_source_rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    source_rect_ = Rect(left, top, right, bottom);
}

}  // namespace v3d
