#pragma once
#include <cstdint>
#include <string>

#include "v3d/core/color.h"
#include "v3d/core/rect.h"
#include "v3d/core/vector2.h"

namespace v3d {

class SceneManager;
class Texture;

// A named two-dimensional image on the screen: a rectangle of a texture, placed, scaled,
// rotated about a centre, tinted and optionally clipped. It reaches the screen only when it is
// rendered (queued with its scene manager) in the frame.
class Overlay {
public:
    Overlay(const std::string& name, SceneManager* owner);
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    // The owner's queue_overlay result: 1 queued, 2 not visible, -1 without an owner.
    virtual int32_t render() = 0;
    // Queues a text (answering render's result, or 0 when nothing was queued), or with
    // DT_CALCRECT measures it into rect (1, or -1 without a measuring font).
    virtual int32_t draw_unicode(const wchar_t* text, Rect* rect, uint32_t format) = 0;
    virtual void set_state_flag(int32_t value) = 0;
    virtual uint8_t get_state_flag() const = 0;
    virtual void set_state_1(int32_t value) = 0;
    virtual void set_state_2(int32_t value) = 0;
    virtual void set_state_3(int32_t value) = 0;
    virtual void set_state_4(int32_t value) = 0;
    virtual const std::string& get_name() const { return name_; }
    // Shows the whole texture; false for a font overlay.
    virtual bool set_texture(Texture* texture) = 0;
    virtual Texture* get_texture() const = 0;
    // 1, or -1 when the overlay's texture is not a render target.
    virtual int32_t set_render_target(Overlay* overlay) = 0;
    virtual Overlay* get_render_target() const = 0;
    // A rectangle switches clipping on; null switches it off.
    virtual void set_clip_rect(const Rect* rect);
    virtual void set_colour(float r, float g, float b, float a);
    virtual const Color& get_colour() const { return colour_; }
    virtual void set_scale(float x, float y) { scale_ = Vector2(x, y); }
    virtual const Vector2& get_scale() const { return scale_; }
    virtual void set_position(float x, float y) { position_ = Vector2(x, y); }
    virtual const Vector2& get_position() const { return position_; }
    // now 0: stores the flag; otherwise clears the texture.
    virtual void set_clear(uint8_t value, int32_t now);
    virtual uint8_t get_clear() const { return clear_; }
    virtual bool is_font_overlay() const { return font_overlay_ != 0; }
    virtual void set_rotation(float radians) { rotation_ = radians; }
    virtual float get_rotation() const { return rotation_; }
    virtual void set_rotation_centre(float x, float y) { rotation_centre_ = Vector2(x, y); }
    virtual const Vector2& get_rotation_centre() const { return rotation_centre_; }
    virtual void set_source_rect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    virtual bool is_visible() const { return visible_ != 0; }
    virtual void set_visible(uint8_t visible) { visible_ = visible; }
    virtual ~Overlay() = default;

    const Rect& get_source_rect() const { return source_rect_; }
    // The clip rectangle, or null while clipping is off.
    const Rect* get_clip_rect() const { return clipping_ ? &clip_rect_ : nullptr; }
    SceneManager* get_owner() const { return owner_; }

protected:
    std::string name_;
    Vector2 position_;
    Rect source_rect_;
    uint8_t clear_ = 0;
    Rect clip_rect_;
    int32_t clipping_ = 0;
    float rotation_ = 0.0f;
    Vector2 rotation_centre_;
    Vector2 scale_{1.0f, 1.0f};
    Color colour_{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t font_overlay_ = 0;
    uint8_t visible_ = 1;
    SceneManager* owner_;
};

}  // namespace v3d
