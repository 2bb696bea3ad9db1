#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/d3d9/d3d9_types.h"

namespace v3d {

struct Color;
struct Matrix4;
struct OverlayEntry;
struct TextEntry;
struct TextureBlend;
class RenderParameter;
class RenderSystemCapability;
class RenderTarget;
class RenderWindow;
class Texture;
class TextureState;
class Viewport;

// Clear flags of clear_frame_buffer.
constexpr uint32_t FBT_COLOUR = 1;
constexpr uint32_t FBT_DEPTH = 2;
constexpr uint32_t FBT_STENCIL = 4;

// The engine's only door to the graphics device: render targets, the frame, drawing, render
// states, texture units, transforms and device reset. Operations that talk to the device
// answer the device's result (0 on success).
class RenderSystem {
public:
    RenderSystem() = default;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;
    virtual ~RenderSystem() = default;

    // Stores the target under its name, replacing the entry of that name; false for null.
    virtual bool attach_render_target(RenderTarget* target);
    // Removes and deletes the target; false when there is none of that name.
    virtual bool destroy_render_target(const std::string& name);
    virtual RenderTarget* get_render_target(const std::string& name);
    // Updates every active target in name order.
    virtual void update_render_targets();
    virtual RenderWindow* create_render_window(const std::string& name, int32_t width, int32_t height,
                                               bool fullscreen, HWND window, int32_t multisample) = 0;
    virtual RenderWindow* get_render_window() = 0;

    virtual int32_t set_ambient_light(float r, float g, float b) = 0;
    // 1 wireframe, 2 points, other solid.
    virtual int32_t set_polygon_mode(int32_t mode) = 0;
    virtual int32_t set_scene_blending(int32_t source, int32_t destination) = 0;
    virtual int32_t set_blend_factor(float a, float r, float g, float b) = 0;
    // Function 7 (always) switches the test off.
    virtual int32_t set_alpha_test(int32_t function, uint8_t reference) = 0;
    virtual int32_t set_fog(int32_t mode, const Color& colour, float density, float start, float end) = 0;
    virtual int32_t set_viewport(Viewport* viewport) = 0;
    virtual int32_t set_zbuffer_enabled(bool enabled) = 0;
    virtual int32_t set_zwrite_enalbed(bool enabled) = 0;
    virtual int32_t set_zcompare_func(int32_t function) = 0;
    // 1 clockwise, 2 counter-clockwise, other none.
    virtual int32_t set_culling_mode(int32_t mode) = 0;

    // Applies a texture state to a unit; 0.
    virtual int32_t set_texture_unit_state(uint32_t unit, TextureState* state);
    // No texture, colour operation disabled, identity texture matrix; 0.
    virtual int32_t disable_texture_unit(uint32_t unit);
    virtual int32_t set_texture(uint32_t unit, bool enabled, const std::string& name) = 0;
    virtual int32_t set_texture(uint32_t unit, bool enabled, Texture* texture) = 0;
    virtual int32_t set_texture_blend_mode(uint32_t unit, const TextureBlend& blend) = 0;
    virtual int32_t set_texture_coordset(uint32_t unit, uint32_t index) = 0;
    virtual int32_t set_texture_matrix(uint32_t unit, const Matrix4& matrix) = 0;
    virtual int32_t set_texture_addressing_mode(uint32_t unit, int32_t u, int32_t v, int32_t w) = 0;
    virtual int32_t set_texture_filtering(uint32_t unit, int32_t min, int32_t mag, int32_t mip) = 0;
    virtual uint32_t get_texture_anisotropy(uint32_t unit) = 0;
    virtual int32_t set_texture_anisotropy(uint32_t unit, uint32_t value) = 0;

    virtual int32_t set_world_matrix(const Matrix4& matrix) = 0;
    // -1 for a count of 0 or no matrices.
    virtual int32_t set_world_matrices(uint32_t count, const Matrix4* matrices) = 0;
    virtual int32_t set_view_matrix(const Matrix4& matrix) = 0;
    virtual int32_t set_projection_matrix(const Matrix4& matrix) = 0;

    virtual RenderSystemCapability* get_capabilities() = 0;
    // -1 before any viewport was set.
    virtual int32_t begin_render() = 0;
    virtual int32_t end_render() = 0;
    // 1 when there is nothing to draw.
    virtual int32_t render(RenderParameter* parameter) = 0;
    virtual int32_t draw_overlay(const OverlayEntry& entry) = 0;
    // Draws a queued text with its font, unclipped, over what was drawn before it.
    virtual int32_t draw_text(const TextEntry& entry) = 0;
    // Covers the screen with a blurred copy of itself in the packed ARGB colour.
    virtual void draw_screen_blur(uint32_t colour) = 0;
    // Flags FBT_COLOUR, FBT_DEPTH, FBT_STENCIL.
    virtual int32_t clear_frame_buffer(uint32_t flags, const Color& colour, float depth,
                                       uint32_t stencil) = 0;
    // The recovery after a lost device; blocks until the device can be reset.
    virtual int32_t reset() = 0;
    // Renders at 1024 x 768 and presents scaled to width x height while enabled.
    virtual void set_render_size(bool enable, int32_t width, int32_t height) = 0;

    Viewport* get_viewport() const { return viewport_; }

protected:
    Viewport* viewport_ = nullptr;
    std::map<std::string, RenderTarget*> targets_;
};

}  // namespace v3d
