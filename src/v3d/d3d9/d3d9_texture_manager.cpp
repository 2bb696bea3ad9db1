/*
 * Hands out textures by name, making each on the Direct3D 9 device at its first request and
 * returning the stored object when the name comes up again. The constructor reads the device facts
 * that later creations rely on: capabilities, creation parameters and back-buffer format. A load
 * or creation looks the name up before it makes anything, and stores the new texture only after it
 * has succeeded, so a failure leaves the name free. Files from disk are also shared between names,
 * by a key made of the resolved path, the usage and the mip choice. Failures come back as null.
 */
#include "v3d/d3d9/d3d9_texture_manager.h"

#include "platform/d3dx9/texture_helpers.h"
#include "platform/win/data_file.h"
#include "v3d/core/exceptor.h"
#include "v3d/d3d9/d3d9_texture.h"
#include "v3d/d3d9/d3d9_tools.h"

namespace v3d {

namespace {

// "Creating the texture failed, unknown error." and "... not enough video memory." in GBK.
const char kCreateFailedUnknown[] =
    "\xB4\xB4\xBD\xA8\xCC\xF9\xCD\xBC\xCA\xA7\xB0\xDC\xA3\xAC\xCE\xB4\xD6\xAA\xB4\xED\xCE\xF3\xA1\xA3";
const char kCreateFailedVideoMemory[] =
    "\xB4\xB4\xBD\xA8\xCC\xF9\xCD\xBC\xCA\xA7\xB0\xDC\xA3\xAC\xCF\xD4\xB4\xE6\xB2\xBB\xD7\xE3\xA1\xA3";

}  // namespace

// Code 7 has no device format, is replaced by 6 and gives D3DFMT_R5G6B5. Code -1 becomes
// 4294967295, is replaced by 12 and gives D3DFMT_A8R8G8B8.
D3DFORMAT D3D9TextureManager::closest_format(int32_t pixel_format) {
    // A negative code reads as a huge one, which has no format and so stands as the default.
    return D3D9Tools::to_d3d_format(D3D9Tools::closest_supported_format(static_cast<uint32_t>(pixel_format)));
}

D3D9TextureManager::D3D9TextureManager(IDirect3DDevice9* device) : device_(device) {
    if (device_ == nullptr) {
        Exceptor(0, "Invalidate parameters.", "D3D9Texture::D3D9Texture", __FILE__, __LINE__, true);
        return;
    }
    device_->GetDeviceCaps(&capabilities_);
    // GetDirect3D adds a reference, which the Release gives back at once. When the call fails the
    // pointer stays null, and dynamic textures are then refused.
    if (SUCCEEDED(device_->GetDirect3D(&direct3d_))) direct3d_->Release();
    HRESULT hr = device_->GetCreationParameters(&creation_parameters_);
    if (FAILED(hr)) {
        Exceptor(hr, "Failed to get D3D9 device creation parameters", "D3D9Texture::_setDevice", __FILE__,
                 __LINE__, true);
    }
    // GetBackBuffer adds a reference too, so the surface is released as soon as its description is
    // read; a back-buffer reference left open would make a later device reset fail. Both calls
    // write to hr, so either failure ends in the one report below and leaves the format at
    // D3DFMT_UNKNOWN.
    IDirect3DSurface9* back_buffer = nullptr;
    hr = device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back_buffer);
    D3DSURFACE_DESC desc{};
    if (SUCCEEDED(hr)) {
        hr = back_buffer->GetDesc(&desc);
        back_buffer->Release();
    }
    if (FAILED(hr)) {
        Exceptor(hr, "Failed to get D3D9 device pixel format", "D3D9Texture::D3D9Texture", __FILE__, __LINE__,
                 true);
        return;
    }
    back_buffer_format_ = desc.Format;
}

Texture* D3D9TextureManager::load_texture(const std::string& name, const std::string& path, int32_t usage,
                                          bool full_mip_chain) {
    // The name outranks the other arguments: a known name returns its texture even when the path,
    // usage or mip choice differs.
    if (Texture* existing = get_texture(name)) return existing;
    if (device_ == nullptr) return nullptr;
    // Names of one file differ in spelling, letter case and in who loads it (the GUI names
    // textures by their use); the file found on disk tells that they are the same.
    const std::string key = platform::ResolveDataPath(path) + '\n' + std::to_string(usage) +
                            (full_mip_chain ? "\nfull chain" : "\nfile's levels");
    // Usage and mip choice are part of the key, so the same file asked for with usage 0 and then
    // with usage 1 does not share one texture.
    if (Texture* shared = share_loaded(name, key)) return shared;
    auto* texture = new D3D9Texture(device_);
    // Zero is the success answer of load; on any other value the texture is deleted before a name
    // or key refers to it.
    if (texture->load(path, usage, full_mip_chain) != 0) {
        delete texture;
        return nullptr;
    }
    store_loaded(name, key, texture);
    return texture;
}

Texture* D3D9TextureManager::load_texture_from_memory(const std::string& name, const void* bytes,
                                                      uint32_t size, int32_t usage, bool full_mip_chain) {
    if (Texture* existing = get_texture(name)) return existing;
    if (device_ == nullptr) return nullptr;
    auto* texture = new D3D9Texture(device_);
    if (texture->load(bytes, size, usage, full_mip_chain) != 0) {
        delete texture;
        return nullptr;
    }
    // There is no path to build a key from, so a texture from memory is found again by its name
    // alone.
    textures_[name] = texture;
    return texture;
}

Texture* D3D9TextureManager::create_texture(const std::string& name, int32_t kind, uint32_t width,
                                            uint32_t height, int32_t reserved, int32_t extra_levels,
                                            int32_t pixel_format, int32_t usage) {
    // The size is checked before the name, so a zero width or height gives null even for a name
    // that already has a texture.
    if (width == 0 || height == 0) return nullptr;
    if (Texture* existing = get_texture(name)) return existing;
    if (kind != 0 && kind != 1) return nullptr;
    // A failed creation stores nothing, so the name stays free for the next attempt.
    D3D9Texture* texture =
        _create_1d2d_texture(kind, width, height, reserved, extra_levels, pixel_format, usage);
    if (texture != nullptr) textures_[name] = texture;
    return texture;
}

// The kind and the reserved value are ignored, so kinds 0 and 1 both give an ordinary
// two-dimensional texture of the given width and height.
D3D9Texture* D3D9TextureManager::_create_1d2d_texture(int32_t, uint32_t width, uint32_t height, int32_t,
                                                      int32_t extra_levels, int32_t pixel_format,
                                                      int32_t usage) {
    if (device_ == nullptr) return nullptr;
    D3DFORMAT format = closest_format(pixel_format);
    DWORD d3d_usage = 0;
    D3DPOOL pool = D3DPOOL_MANAGED;
    if (!translate_texture_usage(usage, &d3d_usage, &pool)) {
        Exceptor(0, "Unknown texture usage", "D3D9Texture::_create_1d2d_texture", __FILE__, __LINE__, true);
        return nullptr;
    }
    const bool render_target = usage == kTextureUsageRenderTarget;
    // Only the format is passed for adjustment, and the call may replace it with one the device
    // supports in this pool. The null arguments keep width, height and level count out of it.
    D3DXCheckTextureRequirements(device_, nullptr, nullptr, nullptr, 0, &format, pool);
    // The caller counts levels beyond the base one: 0 gives 1 level and 3 gives 4. A value of -1
    // gives 0, which D3DX takes as a request for the full chain down to 1x1.
    UINT levels = static_cast<UINT>(extra_levels) + 1;
    // Dynamic textures depend on the format and the display mode, so the device is asked before
    // anything is made. Without the Direct3D object the question cannot be put, which counts as a
    // refusal.
    if (usage == kTextureUsageDynamic &&
        (direct3d_ == nullptr ||
         FAILED(direct3d_->CheckDeviceFormat(creation_parameters_.AdapterOrdinal,
                                             creation_parameters_.DeviceType, back_buffer_format_,
                                             d3d_usage | D3DUSAGE_DYNAMIC, D3DRTYPE_TEXTURE, format)))) {
        Exceptor(0, "Can not create dynamic texture.", "", __FILE__, __LINE__, true);
        return nullptr;
    }
    if (!(capabilities_.TextureCaps & D3DPTEXTURECAPS_MIPMAP)) levels = 1;
    IDirect3DTexture9* native = nullptr;
    HRESULT hr = D3DXCreateTexture(device_, width, height, levels, d3d_usage, format, pool, &native);
    if (hr == D3DERR_OUTOFVIDEOMEMORY) {
        hr = D3DXCreateTexture(device_, width, height, levels, D3DUSAGE_DYNAMIC, format, pool, &native);
    }
    if (FAILED(hr)) {
        const char* description = "";
        if (hr == D3DERR_NOTAVAILABLE || hr == E_OUTOFMEMORY || hr == D3DERR_INVALIDCALL) {
            description = kCreateFailedUnknown;
        } else if (hr == D3DERR_OUTOFVIDEOMEMORY) {
            description = kCreateFailedVideoMemory;
        }
        Exceptor(hr, description, "D3D9Texture::_createNormTex", __FILE__, __LINE__, true);
        return nullptr;
    }
    if (render_target) {
        // A new render target starts cleared rather than with whatever the memory held.
        IDirect3DSurface9* previous = nullptr;
        IDirect3DSurface9* surface = nullptr;
        // GetRenderTarget adds a reference to the current target, released at the end of the
        // block. The target is put back after the clear so that later drawing goes where it went
        // before.
        device_->GetRenderTarget(0, &previous);
        if (SUCCEEDED(native->GetSurfaceLevel(0, &surface))) {
            device_->SetRenderTarget(0, surface);
            device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
            device_->SetRenderTarget(0, previous);
            surface->Release();
        }
        if (previous != nullptr) previous->Release();
    }
    auto* texture = new D3D9Texture(device_);
    // The texture takes over the reference from the creation call, so native is not released here.
    // The level count is read back because it can differ from the request: a full chain for
    // 256x256 has 9 levels and is stored as 8 extra ones.
    texture->attach(native, usage, static_cast<int32_t>(native->GetLevelCount()) - 1);
    return texture;
}

bool D3D9TextureManager::remove_2d_texture(const std::string& name) {
    if (forget_name(name)) return true;
    Exceptor(0, "Can not destroy the specify texture [" + name + "]", "D3D9TextureManager::remove_2d_texture",
             __FILE__, __LINE__, true);
    return false;
}

}  // namespace v3d
