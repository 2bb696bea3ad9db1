#pragma once
#include <cstdint>
#include <string>

#include "v3d/core/render_target.h"

namespace v3d {

// A render target that presents to a window. Each update presents the image of the previous
// update before rendering the next one; only the very first update presents after rendering.
class RenderWindow : public RenderTarget {
public:
    int32_t get_width() const override { return width_; }
    int32_t get_height() const override { return height_; }
    void update() override;

    // Attaches to the window and makes what rendering into it needs; the window's own size
    // wins over width and height.
    virtual bool create(const std::string& name, int32_t width, int32_t height, bool secondary,
                        bool fullscreen, int32_t multisample) = 0;
    virtual void set_user_flag(bool flag) = 0;
    virtual bool get_user_flag() const { return user_flag_ != 0; }
    // Presents the rendered image.
    virtual void swap_buffer() = 0;

protected:
    uint8_t user_flag_ = 0;
    uint8_t fullscreen_ = 0;
    uint8_t depth_buffer_ = 1;
    uint8_t presented_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

}  // namespace v3d
