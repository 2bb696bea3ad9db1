#pragma once
#include "platform/d3d9/d3d9.h"
#include "v3d/d3d9/texture.h"

namespace v3d {

// The caller's texture usage codes and what they stand for on the device.
constexpr int32_t kTextureUsageManaged = 0;
constexpr int32_t kTextureUsageDynamic = 1;
constexpr int32_t kTextureUsageSystemMemory = 2;
constexpr int32_t kTextureUsageRenderTarget = 512;
// False for a code that is none of the four.
bool translate_texture_usage(int32_t code, DWORD* usage, D3DPOOL* pool);

// A texture around one device texture, which it owns.
class D3D9Texture : public Texture {
public:
    // A null device is reported; the texture then loads nothing.
    explicit D3D9Texture(IDirect3DDevice9* device);
    ~D3D9Texture() override;

    int32_t blt_from(const uint32_t* pixels, int32_t x, int32_t y, uint32_t width, uint32_t height) override;
    int32_t blt_from(const Rect* source_rect, Texture* source, const Rect* dest_rect) override;
    int32_t save(const std::string& path) override;
    int32_t load(const void* bytes, uint32_t size, int32_t usage, bool full_mip_chain) override;
    int32_t load(const std::string& path, int32_t usage, bool full_mip_chain) override;
    void release() override;
    IDirect3DTexture9* get_d3d_texture() const override { return texture_; }

    int32_t get_extra_levels() const { return extra_levels_; }
    // Takes over a device texture made elsewhere (created textures), with its reference.
    void attach(IDirect3DTexture9* texture, int32_t usage, int32_t extra_levels);

private:
    // What both loads share after the loader ran.
    int32_t finish_load(HRESULT result, IDirect3DTexture9* texture, int32_t usage);

    IDirect3DTexture9* texture_ = nullptr;
    IDirect3DDevice9* device_;
};

}  // namespace v3d
