#pragma once
#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "null_device_support.h"
#include "support/temp_dir.h"
#include "v3d/core/viewport.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/d3d9/d3d9_texture.h"
#include "v3d/d3d9/d3d9_texture_manager.h"

namespace v3dtest {

// A texture around a 4 x 4 device texture of its own, of any kind.
class DeviceTexture : public v3d::D3D9Texture {
public:
    DeviceTexture(IDirect3DDevice9* device, int32_t kind = 1);
};

class TestTextureManager : public v3d::D3D9TextureManager {
public:
    using v3d::D3D9TextureManager::D3D9TextureManager;
    void add(const std::string& name, v3d::Texture* texture) { textures_[name] = texture; }
};

// A render system on the null device with its render window on a hidden SDL window of
// 320 x 240, the skinning shader in the working directory and reset's waits counted.
class RenderSystemFixture {
public:
    explicit RenderSystemFixture(bool create_window = true);
    ~RenderSystemFixture();

    // Makes the primary render window; null on failure.
    v3d::RenderWindow* create_window(int32_t multisample = 0);
    IDirect3DDevice9* device() const { return system->get_device(); }
    const platform::d3d9::DeviceStats& stats() const { return *platform::d3d9::GetDeviceStats(device()); }
    DWORD render_state(D3DRENDERSTATETYPE state) const;
    DWORD stage_state(DWORD stage, D3DTEXTURESTAGESTATETYPE state) const;
    DWORD sampler_state(DWORD sampler, D3DSAMPLERSTATETYPE state) const;

    testsupport::ScopedTempDir directory;
    ErrorBoxes boxes;
    SDL_Window* sdl_window = nullptr;
    std::unique_ptr<v3d::D3D9RenderSystem> system;
    v3d::RenderWindow* window = nullptr;
    std::unique_ptr<v3d::Viewport> viewport;
    int sleeps = 0;
};

}  // namespace v3dtest
