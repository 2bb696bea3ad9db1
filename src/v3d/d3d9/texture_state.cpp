/*
 * Holds the sampling and blending settings of a texture unit and animates its texture coordinates.
 * The setters only store values in public fields. Reading the matrix changes state: each call of
 * get_texture_matrix moves the angle and offsets one step further, so speeds are per call and not
 * per second. The current name is an index that is checked on reading.
 */
#include "v3d/d3d9/texture_state.h"

#include <cmath>

namespace v3d {

// Only the alpha blend needs its kind set, as kind 0, colour, is the default; preset 2 then gives
// the colour blend operation 2 with sources 1 and 0.
TextureState::TextureState() {
    alpha_blend.kind = 1;
    apply_blend_preset(2);
}

int32_t TextureState::set_texture_name(const std::string& name) {
    texture_names.assign(1, name);
    current_name = 0;
    return 0;
}

void TextureState::set_filter(int32_t kind, int32_t value) {
    switch (kind) {
        case 0:
            min_filter = value;
            break;
        case 1:
            mag_filter = value;
            break;
        case 2:
            mip_filter = value;
            break;
        default:
            break;
    }
}

int32_t TextureState::get_filter(int32_t kind) const {
    switch (kind) {
        case 0:
            return min_filter;
        case 1:
            return mag_filter;
        case 2:
            return mip_filter;
        default:
            return 0;
    }
}

void TextureState::set_colour_blend(int32_t operation, int32_t source1, int32_t source2, const Color& arg1,
                                    const Color& arg2, float factor) {
    colour_blend.operation = operation;
    colour_blend.source1 = source1;
    colour_blend.source2 = source2;
    colour_blend.colour_arg1 = arg1;
    colour_blend.colour_arg2 = arg2;
    colour_blend.factor = factor;
}

void TextureState::set_alpha_blend(int32_t operation, int32_t source1, int32_t source2, float arg1,
                                   float arg2, float factor) {
    alpha_blend.operation = operation;
    alpha_blend.source1 = source1;
    alpha_blend.source2 = source2;
    alpha_blend.alpha_arg1 = arg1;
    alpha_blend.alpha_arg2 = arg2;
    alpha_blend.factor = factor;
}

void TextureState::apply_blend_preset(int32_t preset) {
    static constexpr int32_t kOperations[] = {0, 5, 2, 10};
    if (preset < 0 || preset > 3) {
        return;
    }
    // The preset indexes the table, so 1 gives operation 5 and 3 gives 10; the alpha blend keeps
    // its values.
    set_colour_blend(kOperations[preset], 1, 0, Color(), Color(), 0.0f);
}

const Matrix4& TextureState::get_texture_matrix() {
    Matrix4 matrix = Matrix4::identity();
    if (rotation_speed != 0.0f) {
        rotation_angle += rotation_speed;
        float c = std::cos(rotation_angle);
        float s = std::sin(rotation_angle);
        // Turns the coordinates about the texture's centre.
        Matrix4 rotation = Matrix4::identity();
        rotation.m[0][0] = c;
        rotation.m[0][1] = s;
        rotation.m[1][0] = -s;
        rotation.m[1][1] = c;
        // For row vectors (u, v, 1) this third row keeps (0.5, 0.5) in place: u becomes 0.5c -
        // 0.5s + 0.5 - 0.5c + 0.5s = 0.5.
        rotation.m[2][0] = 0.5f - 0.5f * c + 0.5f * s;
        rotation.m[2][1] = 0.5f - 0.5f * s - 0.5f * c;
        Matrix4::multiply(matrix, matrix, rotation);
    }
    if (u_scroll_speed != 0.0f || v_scroll_speed != 0.0f) {
        u_offset += u_scroll_speed;
        v_offset += v_scroll_speed;
        Matrix4 scroll = Matrix4::identity();
        scroll.m[2][0] = u_offset;
        scroll.m[2][1] = v_offset;
        Matrix4::multiply(matrix, matrix, scroll);
    }
    texture_matrix = matrix;
    return texture_matrix;
}

const std::string* TextureState::get_current_texture_name() const {
    // Also covers an empty list, where index 0 is already out of range.
    if (current_name >= texture_names.size()) {
        return nullptr;
    }
    return &texture_names[current_name];
}

}  // namespace v3d
