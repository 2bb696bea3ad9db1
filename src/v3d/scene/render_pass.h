#pragma once
#include <cstdint>
#include <vector>

#include "v3d/core/color.h"

namespace v3d {

class TextureState;

// The material of an entity: frame-buffer blending, depth, culling, alpha test, the skinning
// shader switch and one texture state per texture unit. The game code owns passes and fills
// the public fields; the scene manager applies a pass when drawing moves to an entry with
// another one.
class RenderPass {
public:
    RenderPass();
    // A pass is known by its identity (the render queue groups entries by it), so it is not
    // copied.
    RenderPass(const RenderPass&) = delete;
    RenderPass& operator=(const RenderPass&) = delete;
    virtual ~RenderPass() = default;

    // Rises by one with every pass made in the process. The render queue orders by it rather
    // than by the pass's address, so that the same scene built the same way is drawn in the
    // same order whatever the heap hands out.
    uint64_t get_serial() const { return serial_; }

    // Keeps the function modulo 8 (with the sign of the given value) and the reference.
    void set_alpha_func(int32_t function, uint8_t reference);
    // Blended passes are drawn after the opaque ones, back to front.
    bool is_blended() const { return is_blended(source_blend, destination_blend); }
    // A destination factor other than zero, or a source factor that reads colour or alpha
    // (codes 6 to 11), blends with what is already drawn.
    static bool is_blended(int32_t source, int32_t destination) {
        return destination != 0 || (source >= 6 && source <= 11);
    }

    int32_t source_blend = 1;
    int32_t destination_blend = 0;
    Color blend_colour = Color(1.0f, 1.0f, 1.0f, 1.0f);
    // The index is the texture unit; the states are not owned and must not be null.
    std::vector<TextureState*> texture_states;
    uint8_t depth_test = 1;
    uint8_t depth_write = 1;
    uint8_t vertex_shader = 0;
    int32_t depth_function = 3;
    uint8_t alpha_reference = 0;
    int32_t alpha_function = 7;
    int32_t culling_mode = 2;

private:
    uint64_t serial_;
};

}  // namespace v3d
