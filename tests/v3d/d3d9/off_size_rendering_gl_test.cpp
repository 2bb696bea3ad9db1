/*
 * Draws one frame through the OpenGL backend into a hidden 256 x 192 window and compares the
 * pixels read back with a golden image. Viewports and overlay are given in 1024 x 768 design
 * units, so each length shrinks to a quarter. Two passes share the frame: the whole screen with a
 * green overlay, then the lower right quarter.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "null_device_support.h"
#include "platform/d3d9/d3d9.h"
#include "support/golden_image.h"
#include "support/temp_dir.h"
#include "v3d/core/render_window.h"
#include "v3d/core/viewport.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/d3d9/d3d9_texture.h"
#include "v3d/d3d9/overlay_entry.h"

namespace {

// A texture of one opaque colour.
class SolidTexture : public v3d::D3D9Texture {
public:
    SolidTexture(IDirect3DDevice9* device, D3DCOLOR colour) : v3d::D3D9Texture(device) {
        IDirect3DTexture9* texture = nullptr;
        // On failure the object stays without an attached texture, and the picture comparison is
        // what would show it.
        if (FAILED(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)))
            return;
        attach(texture, 0, 0);
        const uint32_t pixels[4] = {colour, colour, colour, colour};
        blt_from(pixels, 0, 0, 2, 2);
    }
};

// The scene is laid out on the 1024 x 768 design screen and the window is a quarter of that:
// viewports and overlays land scaled in the back buffer.
TEST(OffSizeRenderingGl, TheDesignScreenIsDrawnScaledIntoTheWindow) {
    testsupport::ScopedTempDir directory;
    std::filesystem::copy_file(std::filesystem::absolute(testsupport::ContentDir() / "gpu_vs_sm.code"),
                               directory.path() / "gpu_vs_sm.code");
    v3dtest::ErrorBoxes boxes;
    platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Gl);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* sdl_window =
        SDL_CreateWindow("off-size", 0, 0, 256, 192, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(sdl_window, nullptr) << SDL_GetError();

    testsupport::Image picture;
    {
        // The inner block destroys the viewports, the texture and the render system before the SDL
        // window they draw into.
        v3d::D3D9RenderSystem system(nullptr, 0);
        v3d::RenderWindow* window =
            system.create_render_window("__RenderWindow__", 0, 0, false, sdl_window, 0);
        ASSERT_NE(window, nullptr) << boxes.last();
        system.set_render_size(true, 256, 192);
        SolidTexture green(system.get_device(), 0xFF00C000);
        v3d::Viewport whole(nullptr, window, 0, 0, 1024, 768);
        whole.set_background_colour(v3d::Color(0.1f, 0.2f, 0.8f, 1.0f));
        // In the window this is the area from (128, 96) to (256, 192).
        v3d::Viewport corner(nullptr, window, 512, 384, 512, 384);
        corner.set_background_colour(v3d::Color(0.9f, 0.1f, 0.1f, 1.0f));

        ASSERT_EQ(system.set_viewport(&whole), 0);
        ASSERT_EQ(system.begin_render(), 0);
        v3d::OverlayEntry overlay;
        overlay.texture = &green;
        overlay.source_right = 2;
        overlay.source_bottom = 2;
        // Two texels at scale 128 make 256 design units, so the square runs from 64 to 320, which
        // is 16 to 80 in the window.
        overlay.scale_x = overlay.scale_y = 128.0f;
        overlay.position_x = 64.0f;
        overlay.position_y = 64.0f;
        EXPECT_EQ(system.draw_overlay(overlay), 0);
        EXPECT_EQ(system.end_render(), 0);
        // This pass queues no overlay, so all it can add is the red background of its viewport.
        ASSERT_EQ(system.set_viewport(&corner), 0);
        ASSERT_EQ(system.begin_render(), 0);
        EXPECT_EQ(system.end_render(), 0);
        // The pixels are fetched here because the device is gone once the block ends.
        picture = testsupport::ReadRenderTarget(system.get_device());
    }
    SDL_DestroyWindow(sdl_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    // Checked after the shutdown, so that boxes raised while the engine is torn down count too.
    EXPECT_EQ(boxes.count(), 0u) << boxes.last();
    ASSERT_EQ(picture.width, 256);
    ASSERT_EQ(picture.height, 192);
    EXPECT_TRUE(testsupport::MatchesGolden("v3d/d3d9/golden/off_size_scaled.png", picture, 3));
}

}  // namespace
