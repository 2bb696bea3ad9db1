#pragma once
#include <cstdint>

namespace v3d {

// What the render system can answer about the device.
class RenderSystemCapability {
public:
    virtual ~RenderSystemCapability() = default;
    virtual uint32_t get_max_vertex_blend_matrices() const = 0;
    virtual uint32_t get_max_simultaneous_textures() const = 0;
    virtual bool is_stencil_supported() const = 0;
};

}  // namespace v3d
