/*
 * Sets up and takes down the surroundings that the render system tests share. The constructor
 * selects the null device backend, writes the skinning shader, opens a hidden SDL window and then
 * creates the render system and, on request, its render window and viewport. The destructor undoes
 * this in reverse and restores the global adapter for the next test. The read helpers fetch one
 * device state and fail the test if the device refuses.
 */
#include "render_system_support.h"

#include <gtest/gtest.h>

#include "v3d/core/render_window.h"

namespace v3dtest {

DeviceTexture::DeviceTexture(IDirect3DDevice9* device, int32_t kind) : v3d::D3D9Texture(device) {
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr))) {
        ADD_FAILURE() << "no device texture";
        return;
    }
    attach(texture, 0, 0);
    // Set after attaching, so the requested kind is the one that stays, whatever the 2D texture
    // inside.
    kind_ = kind;
}

RenderSystemFixture::RenderSystemFixture(bool make_window) {
    // Backend and adapter are global, so they are put in a known state before a device is created.
    platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Null);
    platform::d3d9::ResetNullAdapter();
    directory.Write("gpu_vs_sm.code", SkinningShaderText());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ADD_FAILURE() << SDL_GetError();
    }
    sdl_window = SDL_CreateWindow("render", 0, 0, 320, 240, SDL_WINDOW_HIDDEN);
    EXPECT_NE(sdl_window, nullptr) << SDL_GetError();
    system = std::make_unique<v3d::D3D9RenderSystem>(nullptr, 0);
    // Counts waits instead of sleeping, which keeps reset tests fast.
    system->set_sleep_function([this](uint32_t ms) {
        EXPECT_EQ(ms, 1000u);
        ++sleeps;
    });
    if (make_window) {
        window = create_window();
        EXPECT_NE(window, nullptr);
        viewport = std::make_unique<v3d::Viewport>(nullptr, window, 0, 0, 320, 240);
    }
}

// The viewport refers to the render window and the device draws into the SDL window, so they go in
// this order.
RenderSystemFixture::~RenderSystemFixture() {
    viewport.reset();
    system.reset();
    if (sdl_window != nullptr) SDL_DestroyWindow(sdl_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    platform::d3d9::RegainDevices();
    platform::d3d9::ResetNullAdapter();
}

v3d::RenderWindow* RenderSystemFixture::create_window(int32_t multisample) {
    return system->create_render_window("__RenderWindow__", 0, 0, false, sdl_window, multisample);
}

DWORD RenderSystemFixture::render_state(D3DRENDERSTATETYPE state) const {
    DWORD value = 0;
    EXPECT_EQ(device()->GetRenderState(state, &value), D3D_OK);
    return value;
}

DWORD RenderSystemFixture::stage_state(DWORD stage, D3DTEXTURESTAGESTATETYPE state) const {
    DWORD value = 0;
    EXPECT_EQ(device()->GetTextureStageState(stage, state, &value), D3D_OK);
    return value;
}

DWORD RenderSystemFixture::sampler_state(DWORD sampler, D3DSAMPLERSTATETYPE state) const {
    DWORD value = 0;
    EXPECT_EQ(device()->GetSamplerState(sampler, state, &value), D3D_OK);
    return value;
}

}  // namespace v3dtest
