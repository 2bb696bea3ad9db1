#pragma once
#include "platform/d3d9/d3d9.h"
#include "v3d/d3d9/texture_manager.h"

namespace v3d {

class D3D9Texture;

// The texture manager on the Direct3D 9 device.
class D3D9TextureManager : public TextureManager {
public:
    // Reads the device's capabilities, creation parameters and back-buffer format; a null
    // device is reported and every later creation answers null.
    explicit D3D9TextureManager(IDirect3DDevice9* device);

    Texture* create_texture(const std::string& name, int32_t kind, uint32_t width, uint32_t height,
                            int32_t reserved, int32_t extra_levels, int32_t pixel_format,
                            int32_t usage) override;
    Texture* load_texture_from_memory(const std::string& name, const void* bytes, uint32_t size,
                                      int32_t usage, bool full_mip_chain) override;
    Texture* load_texture(const std::string& name, const std::string& path, int32_t usage,
                          bool full_mip_chain) override;
    bool remove_2d_texture(const std::string& name) override;

    // The Direct3D format of an engine pixel-format code, after replacing a code without one
    // by the closest code that has one.
    static D3DFORMAT closest_format(int32_t pixel_format);

private:
    D3D9Texture* _create_1d2d_texture(int32_t kind, uint32_t width, uint32_t height, int32_t reserved,
                                      int32_t extra_levels, int32_t pixel_format, int32_t usage);

    IDirect3DDevice9* device_;
    D3DDEVICE_CREATION_PARAMETERS creation_parameters_{};
    D3DCAPS9 capabilities_{};
    IDirect3D9* direct3d_ = nullptr;  // held without a reference, as the device keeps it alive
    D3DFORMAT back_buffer_format_ = D3DFMT_UNKNOWN;
};

}  // namespace v3d
