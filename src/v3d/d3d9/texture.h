#pragma once
#include <cstdint>
#include <string>

#include "v3d/core/rect.h"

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
    // Copies a block of 32-bit pixels, rows without gaps, to (x, y) of level 0; 1 on success.
    virtual int32_t blt_from(const uint32_t* pixels, int32_t x, int32_t y, uint32_t width,
                             uint32_t height) = 0;
    // Copies a rectangle of another texture of the same kind, usage and format; a null rectangle
    // is the whole texture. 1 on success.
    virtual int32_t blt_from(const Rect* source_rect, Texture* source, const Rect* dest_rect) = 0;
    // Writes the texture as a Targa file; the D3DX result.
    virtual int32_t save(const std::string& path) = 0;
    // 0 on success, the loader's result on failure, -1 for an unknown usage code or no bytes.
    virtual int32_t load(const void* bytes, uint32_t size, int32_t usage, bool full_mip_chain) = 0;
    virtual int32_t load(const std::string& path, int32_t usage, bool full_mip_chain) = 0;
    virtual void release() = 0;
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
