#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "v3d/core/color.h"
#include "v3d/core/matrix4.h"

namespace v3d {

// How one texture unit combines its arguments: for colour (kind 0) or alpha (any other kind).
struct TextureBlend {
    int32_t kind = 0;
    int32_t operation = 2;
    int32_t source1 = 1;
    int32_t source2 = 0;
    Color colour_arg1;
    Color colour_arg2;
    float alpha_arg1 = 0.0f;
    float alpha_arg2 = 0.0f;
    // Used by the manual blend operation (12).
    float factor = 0.0f;
};

// Which texture a unit samples and how. The game code fills the public fields; the render
// system applies the state each time a pass that lists it is applied.
class TextureState {
public:
    TextureState();
    virtual ~TextureState() = default;

    // The names become exactly [name], the current name the first; answers 0.
    int32_t set_texture_name(const std::string& name);
    // Kind 0 minification, 1 magnification, 2 mip; other kinds change nothing.
    void set_filter(int32_t kind, int32_t value);
    int32_t get_filter(int32_t kind) const;
    void set_colour_blend(int32_t operation, int32_t source1, int32_t source2, const Color& arg1,
                          const Color& arg2, float factor);
    void set_alpha_blend(int32_t operation, int32_t source1, int32_t source2, float arg1, float arg2,
                         float factor);
    // Presets 0 to 3 select, add, modulate and blend by texture alpha.
    void apply_blend_preset(int32_t preset);
    // Advances the scrolling and spinning by one application, then answers the matrix.
    const Matrix4& get_texture_matrix();
    // The texture the unit draws, or null without names.
    const std::string* get_current_texture_name() const;

    float u_scroll_speed = 0.0f;
    float v_scroll_speed = 0.0f;
    float u_offset = 0.0f;
    float v_offset = 0.0f;
    float u_scale = 1.0f;
    float v_scale = 1.0f;
    float rotation_speed = 0.0f;
    float rotation_angle = 0.0f;
    Matrix4 texture_matrix = Matrix4::identity();
    std::vector<std::string> texture_names;
    uint32_t current_name = 0;
    int32_t address_u = 0;
    int32_t address_v = 0;
    int32_t address_w = 0;
    uint32_t texture_coordinate_set = 0;
    TextureBlend colour_blend;
    TextureBlend alpha_blend;
    int32_t min_filter = 2;
    int32_t mag_filter = 2;
    int32_t mip_filter = 1;
    uint32_t max_anisotropy = 1;
};

}  // namespace v3d
