#pragma once
#include <cstdint>

class IDirect3DTexture9;

namespace v3d {

// A named image the engine draws with; the texture manager owns every texture. The render
// system binds a texture through its device texture.
class Texture {
public:
    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    virtual int32_t get_kind() const { return kind_; }
    virtual int32_t get_usage() const { return usage_; }
    virtual uint32_t get_width() const { return width_; }
    virtual uint32_t get_height() const { return height_; }
    virtual bool is_loaded() const { return loaded_ != 0; }
    virtual ~Texture() = default;

    // The device texture; null while there is none.
    virtual IDirect3DTexture9* get_d3d_texture() const = 0;

protected:
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    int32_t kind_ = 1;  // 1: a two-dimensional texture
    uint8_t loaded_ = 0;
    int32_t usage_ = 0;
    int32_t extra_levels_ = 0;
};

}  // namespace v3d
