#pragma once
#include <cstdint>

#include "v3d/core/color.h"

namespace v3d {

class Camera;
class RenderTarget;

// A rectangle of a render target that one camera renders into. While active, the render
// system clears it with the background colour when the scene begins.
class Viewport {
public:
    Viewport(Camera* camera, RenderTarget* target, int32_t left, int32_t top, int32_t width, int32_t height);
    virtual ~Viewport() = default;

    // Copies the colour and packs it again.
    virtual void set_background_colour(const Color& colour);
    virtual const Color& get_background_colour() const { return background_; }
    virtual bool is_active() const { return active_ != 0; }
    virtual void set_active(uint8_t active) { active_ = active; }
    // Has the camera render its scene here, whatever the active flag.
    virtual void update();

    Camera* get_camera() const { return camera_; }
    RenderTarget* get_target() const { return target_; }
    int32_t get_left() const { return left_; }
    int32_t get_top() const { return top_; }
    int32_t get_width() const { return width_; }
    int32_t get_height() const { return height_; }

private:
    Camera* camera_;
    RenderTarget* target_;
    int32_t left_;
    int32_t top_;
    int32_t width_;
    int32_t height_;
    uint8_t active_ = 1;
    Color background_{0.0f, 0.0f, 0.0f};
};

}  // namespace v3d
