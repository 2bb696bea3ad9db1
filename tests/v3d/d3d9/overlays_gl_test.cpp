/*
 * Runs the engine with its OpenGL backend in a hidden window and checks the pixels of overlays,
 * texts and the screen blur. A test calls start first, queues overlays or texts, renders through
 * the scene and reads the render target back. Single pixels are compared with colours worked out
 * by hand, the whole picture with a golden image. With scaling on, positions are in 1024 x 768
 * design units; otherwise they are window pixels.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "null_device_support.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dx9/d3dx9.h"
#include "support/golden_image.h"
#include "support/temp_dir.h"
#include "support/testdata.h"
#include "v3d/core/camera.h"
#include "v3d/core/render_window.h"
#include "v3d/core/viewport.h"
#include "v3d/d3d9/d3d9_overlay.h"
#include "v3d/d3d9/d3d9_overlay_manager.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/d3d9/d3d9_texture_manager.h"
#include "v3d/scene/octree_scene_manager.h"

namespace {

using namespace v3d;

// Written as alpha, red, green, blue; start splits it into fractions, here 26, 51 and 102 of 255.
constexpr uint32_t kBackground = 0xFF1A3366;

// 16 x 16, squares of 4 x 4 alternating orange and a light blue, with a white first row.
std::vector<uint32_t> Checker() {
    // The parity of the square's column plus row picks the colour: texel (0, 4) gives 0 + 1, odd,
    // so orange; texel (4, 4) gives 1 + 1, even, so light blue.
    std::vector<uint32_t> pixels(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels[y * 16 + x] = y == 0 ? 0xFFFFFFFF : ((x / 4 + y / 4) % 2 ? 0xFFFF8000 : 0xFF80C0FF);
    return pixels;
}

// Wraps the pixels in an 18-byte Targa header. The list must hold width * height entries in rows
// from the top, as the count is not checked here.
std::string TargaFile(uint16_t width, uint16_t height, const std::vector<uint32_t>& argb) {
    std::string out(18, '\0');
    // Type 2 is uncompressed true colour. The sizes are stored low byte first, and the descriptor
    // 0x28 means eight alpha bits and a top left origin.
    out[2] = 2;
    out[12] = static_cast<char>(width & 0xFF);
    out[13] = static_cast<char>(width >> 8);
    out[14] = static_cast<char>(height & 0xFF);
    out[15] = static_cast<char>(height >> 8);
    out[16] = 32;
    out[17] = 0x28;
    // Targa wants blue, green, red, alpha, which is how an ARGB integer lies in memory on a
    // little-endian machine.
    for (uint32_t pixel : argb) out.append(reinterpret_cast<const char*>(&pixel), 4);
    return out;
}

// Compares the three low bytes, so alpha is ignored; a difference equal to the tolerance still
// counts as near.
bool Near(uint32_t a, uint32_t b, int tolerance = 3) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
            tolerance)
            return false;
    return true;
}

// The engine on the OpenGL device in a hidden window: render system, texture and overlay
// managers, one scene with a camera and a viewport over the 1024 x 768 design screen (or the
// whole window when it is not scaled).
class OverlaysGl : public ::testing::Test {
protected:
    // Set up in a method rather than a constructor because ASSERT macros need a function returning
    // void. A fatal failure leaves only this method, so tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    void start(int width, int height, bool scaled) {
        std::filesystem::copy_file(std::filesystem::absolute(testsupport::ContentDir() / "gpu_vs_sm.code"),
                                   directory.path() / "gpu_vs_sm.code");
        platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Gl);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        sdl_window = SDL_CreateWindow("overlays", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(sdl_window, nullptr) << SDL_GetError();
        system = std::make_unique<D3D9RenderSystem>(nullptr, 0);
        window = system->create_render_window("__RenderWindow__", 0, 0, false, sdl_window, 0);
        ASSERT_NE(window, nullptr) << boxes.last();
        if (scaled) system->set_render_size(true, width, height);
        textures = std::make_unique<D3D9TextureManager>(system->get_device());
        overlays = std::make_unique<D3D9OverlayManager>(system->get_device());
        scene = std::make_unique<OctreeSceneManager>();
        scene->set_render_system(system.get());
        camera = scene->create_camera("camera");
        // The viewport covers the design screen when scaled and the bare window otherwise, so it
        // must agree with the set_render_size call above.
        viewport =
            std::make_unique<Viewport>(camera, window, 0, 0, scaled ? 1024 : width, scaled ? 768 : height);
        const float r = ((kBackground >> 16) & 0xFF) / 255.0f, g = ((kBackground >> 8) & 0xFF) / 255.0f,
                    b = (kBackground & 0xFF) / 255.0f;
        viewport->set_background_colour(Color(r, g, b, 1.0f));
        const std::string checker = TargaFile(16, 16, Checker());
        ASSERT_NE(textures->load_texture_from_memory("checker", checker.data(),
                                                     static_cast<uint32_t>(checker.size()), 0, false),
                  nullptr);
    }
    // Users go before what they use: scene and viewport, then the managers made from the device,
    // then the render system and last the window. Resetting an empty pointer does nothing, so this
    // also works after start stopped halfway.
    void TearDown() override {
        scene.reset();
        viewport.reset();
        overlays.reset();
        textures.reset();
        system.reset();
        if (sdl_window != nullptr) SDL_DestroyWindow(sdl_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        EXPECT_EQ(boxes.count(), 0u) << boxes.last();
    }
    // Names must differ within a test: a known name returns the existing overlay, and this would
    // move it instead of making another.
    Overlay* overlay(const std::string& name, const std::string& texture, float x, float y, float scale) {
        Overlay* made = overlays->create_overlay(name, texture, scene.get());
        made->set_position(x, y);
        made->set_scale(scale, scale);
        return made;
    }
    // One frame: the overlays rendered by `queue` reach the screen through the scene.
    testsupport::Image frame(const std::function<void()>& queue) {
        // Queuing comes first because the scene's render draws what is queued and empties it.
        queue();
        scene->render(camera, viewport.get());
        return testsupport::ReadRenderTarget(system->get_device());
    }

    testsupport::ScopedTempDir directory;
    // Declared ahead of the engine objects, so the recorder is in place before any of them can
    // raise a box.
    v3dtest::ErrorBoxes boxes;
    SDL_Window* sdl_window = nullptr;
    std::unique_ptr<D3D9RenderSystem> system;
    RenderWindow* window = nullptr;
    std::unique_ptr<D3D9TextureManager> textures;
    std::unique_ptr<D3D9OverlayManager> overlays;
    std::unique_ptr<OctreeSceneManager> scene;
    Camera* camera = nullptr;
    std::unique_ptr<Viewport> viewport;
};

// Placed, scaled, tinted, rotated and clipped overlays of a Targa texture and a DXT5 file over
// the cleared scene.
TEST_F(OverlaysGl, PlacedTintedRotatedAndClipped) {
    ASSERT_NO_FATAL_FAILURE(start(256, 192, false));
    ASSERT_TRUE(testsupport::TestdataFound());
    ASSERT_NE(textures->load_texture(
                  "dxt5", (testsupport::TestdataDir() / "textures" / "dxt5_64.dds").string(), 0, false),
              nullptr);
    // The clipped overlay spans 8 to 136 across and starts at row 100, so this rectangle cuts into
    // it from every side.
    const Rect clip(24, 110, 100, 150);
    const testsupport::Image picture = frame([&] {
        overlay("plain", "checker", 8, 8, 4)->render();
        Overlay* tinted = overlay("tinted", "checker", 80, 8, 2);
        // Replaces the even scale from the helper: the 16 texels become 32 pixels wide and 48
        // high.
        tinted->set_scale(2, 3);
        tinted->set_colour(1.0f, 0.5f, 0.5f, 1.0f);
        tinted->render();
        Overlay* turned = overlay("turned", "dxt5", 190, 48, 1);
        turned->set_rotation_centre(32, 32);
        turned->set_rotation(0.4f);
        turned->render();
        Overlay* clipped = overlay("clipped", "checker", 8, 100, 8);
        clipped->set_clip_rect(&clip);
        clipped->render();
        Overlay* faded = overlay("faded", "dxt5", 150, 110, 1);
        faded->set_colour(1, 1, 1, 0.5f);
        faded->render();
    });
    ASSERT_EQ(picture.width, 256);
    // Point sampling: each texel is a block of 4 x 4 pixels.
    EXPECT_TRUE(Near(picture.At(8 + 2, 8 + 2), 0xFFFFFFFF));
    // Row 26 is (26 - 8) / 4 = 4, so this is texel (0, 4), in an orange square.
    EXPECT_TRUE(Near(picture.At(8 + 2, 8 + 4 * 4 + 2), 0xFFFF8000));
    EXPECT_TRUE(Near(picture.At(8 + 4 * 4 + 2, 8 + 4 * 4 + 2), 0xFF80C0FF));
    // The pixel is texel (4, 4): 9 / 2 across and 13 / 3 down. Halving green and blue turns 80 C0
    // FF into 80 60 80.
    EXPECT_TRUE(Near(picture.At(80 + 9, 8 + 3 * 4 + 1), 0xFF806080)) << "light blue tinted by (1, 0.5, 0.5)";
    // Both background samples lie inside the unclipped overlay, so only the clip can have kept
    // them clear.
    EXPECT_TRUE(Near(picture.At(clip.left - 2, clip.top + 10), kBackground)) << "left of the clip";
    EXPECT_TRUE(Near(picture.At(clip.left + 2, clip.bottom + 2), kBackground)) << "below the clip";
    EXPECT_FALSE(Near(picture.At(clip.left + 2, clip.top + 10), kBackground)) << "inside the clip";
    EXPECT_TRUE(testsupport::MatchesGolden("v3d/d3d9/golden/overlays_placed.png", picture, 3));
}

// Latin and Chinese text through the font cache, left, centred and wrapped.
TEST_F(OverlaysGl, LatinAndChineseText) {
    ASSERT_NO_FATAL_FAILURE(start(256, 128, false));
    FontDescription regular;
    regular.height = -18;
    regular.weight = 400;
    regular.face_name = "SimSun";
    FontDescription bold = regular;
    bold.weight = 700;
    const testsupport::Image picture = frame([&] {
        auto* latin = static_cast<D3D9Overlay*>(overlays->create_overlay("latin", "", scene.get()));
        latin->set_font(overlays->get_font(regular));
        latin->set_colour(1.0f, 1.0f, 0.3f, 1.0f);
        Rect top(8, 4, 248, 30);
        EXPECT_EQ(latin->draw_unicode(L"Hello, overlays!", &top, DT_SINGLELINE), 1);
        auto* chinese = static_cast<D3D9Overlay*>(overlays->create_overlay("chinese", "", scene.get()));
        chinese->set_font(overlays->get_font(bold));
        Rect middle(0, 34, 256, 60);
        EXPECT_EQ(chinese->draw_unicode(L"你好，世界", &middle, DT_CENTER | DT_SINGLELINE), 1);
        // The box is 112 pixels wide, and its text is queued from the same Latin overlay as the
        // first line, with the same font and colour.
        Rect wrapped(8, 64, 120, 128);
        EXPECT_EQ(latin->draw_unicode(L"文字 wraps at words", &wrapped, DT_WORDBREAK), 1);
    });
    int lit_outside = 0, lit_inside = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const bool lit = !Near(picture.At(x, y), kBackground, 8);
            // These bands follow the three text boxes, the first one widened to the full width. A
            // glyph that strays between the lines or right of the wrapped text counts as outside.
            const bool in_text = (y >= 4 && y < 30) || (y >= 34 && y < 60) || (x >= 8 && x < 120 && y >= 64);
            (in_text ? lit_inside : lit_outside) += lit;
        }
    }
    EXPECT_EQ(lit_outside, 0);
    // Guards against a blank picture, which would pass the check above.
    EXPECT_GT(lit_inside, 300);
    EXPECT_TRUE(testsupport::MatchesGolden("v3d/d3d9/golden/overlays_text.png", picture, 8));
}

// A 1280 x 720 window shows the 1024 x 768 design screen scaled by 1.25 and 0.9375.
TEST_F(OverlaysGl, OffSizeImagePresentedScaled) {
    ASSERT_NO_FATAL_FAILURE(start(1280, 720, true));
    const testsupport::Image picture = frame([&] {
        overlay("centre", "checker", 512 - 64, 384 - 64, 8)->render();
        // Two pixels per texel make 32 units, so the square ends exactly at (1024, 768), the
        // window's last corner.
        overlay("corner", "checker", 1024 - 32, 768 - 32, 2)->render();
    });
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);
    // The centre square spans 448 to 576 on the design screen: 560 to 720 across the window.
    EXPECT_TRUE(Near(picture.At(556, 360), kBackground, 6));
    // The samples lie four pixels to either side of each edge, so a border pixel blended by the
    // scaling cannot decide the result.
    EXPECT_FALSE(Near(picture.At(564, 360), kBackground, 6));
    EXPECT_FALSE(Near(picture.At(716, 360), kBackground, 6));
    EXPECT_TRUE(Near(picture.At(724, 360), kBackground, 6));
    EXPECT_FALSE(Near(picture.At(1278, 718), kBackground, 6)) << "the corner overlay reaches the corner";
    EXPECT_TRUE(testsupport::MatchesGolden("v3d/d3d9/golden/overlays_off_size_1280x720.png", picture, 4));
}

// The blur copies what is being drawn into (here the off-size image, not the back buffer that
// still holds the previous frame's large squares), shrinks it to 256 x 256 and stretches it back
// over the screen: the fine squares of this frame melt into each other.
TEST_F(OverlaysGl, ScreenBlurOfTheOffSizeImage) {
    ASSERT_NO_FATAL_FAILURE(start(256, 192, true));
    // At scale 64 the texture is 1024 units wide and covers the screen with squares of 256 units,
    // or 64 window pixels. Blurring that older image by mistake would leave large areas of pure
    // colour.
    overlay("big", "checker", 0, 0, 64)->render();
    scene->render(camera, viewport.get());
    ASSERT_EQ(system->set_viewport(viewport.get()), 0);
    ASSERT_EQ(system->begin_render(), 0);
    OverlayEntry fine;
    fine.texture = textures->get_texture("checker");
    // Skipping the white first row leaves 15 rows of 16 texels. At scale 3 a tile is 48 by 45
    // units, the steps of the loops below, so tiles meet without gaps or overlap.
    fine.source_top = 1;
    fine.source_right = fine.source_bottom = 16;
    fine.scale_x = fine.scale_y = 3.0f;
    for (float y = 0; y < 768; y += 45) {
        for (float x = 0; x < 1024; x += 48) {
            fine.position_x = x;
            fine.position_y = y;
            ASSERT_EQ(system->draw_overlay(fine), 0);
        }
    }
    // All tiles share one texture and wait in an open batch; it has to end first, or the blur
    // would copy an image that lacks them.
    system->end_overlay();
    system->draw_screen_blur(0xFFFFFFFF);
    ASSERT_EQ(system->end_render(), 0);
    const testsupport::Image picture = testsupport::ReadRenderTarget(system->get_device());
    ASSERT_EQ(picture.width, 256);
    // Counts the pixels still within 8 of one of the two square colours; fewer than 16,384 of the
    // 49,152 may be left.
    int pure = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            pure += Near(picture.At(x, y), 0xFFFF8000, 8) || Near(picture.At(x, y), 0xFF80C0FF, 8);
    // Unblurred, nearly every pixel would keep its square's colour.
    EXPECT_LT(pure, picture.width * picture.height / 3) << "most pixels mix the two colours";
    EXPECT_TRUE(testsupport::MatchesGolden("v3d/d3d9/golden/overlays_blur.png", picture, 4));
}

}  // namespace
