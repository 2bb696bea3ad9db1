/*
 * Links a camera to a rectangle of a target: update hands this viewport to the camera, and without
 * a camera it does nothing.
 */
#include "v3d/core/viewport.h"

#include "v3d/core/camera.h"

namespace v3d {

Viewport::Viewport(Camera* camera, RenderTarget* target, int32_t left, int32_t top, int32_t width,
                   int32_t height)
    : camera_(camera), target_(target), left_(left), top_(top), width_(width), height_(height) {}

void Viewport::set_background_colour(const Color& colour) {
    background_ = colour;
    background_.pack();
}

void Viewport::update() {
    if (camera_) camera_->render(this);
}

}  // namespace v3d
