#pragma once
#include "platform/d3d9/d3d9.h"
#include "v3d/d3d9/render_system_capability.h"

namespace v3d {

class D3D9RenderSystemCapability : public RenderSystemCapability {
public:
    // Reads the device's capabilities; a null device or a failed read is reported and leaves
    // them zeroed.
    D3D9RenderSystemCapability(IDirect3D9* direct3d, IDirect3DDevice9* device,
                               const D3DPRESENT_PARAMETERS& present_parameters);

    uint32_t get_max_vertex_blend_matrices() const override { return caps_.MaxVertexBlendMatrices; }
    uint32_t get_max_simultaneous_textures() const override { return caps_.MaxSimultaneousTextures; }
    // Whether the device makes D24S8 depth-stencil surfaces for the back-buffer format.
    bool is_stencil_supported() const override;
    virtual uint32_t get_max_vertex_blend_matrix_index() const { return caps_.MaxVertexBlendMatrixIndex; }

    const D3DCAPS9& get_caps() const { return caps_; }

private:
    D3DCAPS9 caps_{};
    IDirect3D9* direct3d_;
    IDirect3DDevice9* device_;
    D3DPRESENT_PARAMETERS present_parameters_;
};

}  // namespace v3d
