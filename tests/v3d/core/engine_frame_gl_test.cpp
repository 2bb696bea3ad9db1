/*
 * Draws one scene through three viewports on the OpenGL backend and compares the back buffer with
 * a stored picture. The viewports differ in rectangle, z-order and background colour, so the
 * picture shows which of them cleared where and in what order. The image is copied out before the
 * engine shuts down, and the checks on it come after everything has been released.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/device/device_control.h"
#include "platform/win/message_box.h"
#include "support/golden_image.h"
#include "support/temp_dir.h"
#include "v3d/core/camera.h"
#include "v3d/core/render_window.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/core/viewport.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/scene/scene_manager.h"

namespace {

TEST(EngineFrameGl, TwoViewportsOfOneSceneClearTheirOwnRectanglesInZOrder) {
    testsupport::ScopedTempDir dir;
    std::filesystem::copy_file(std::filesystem::absolute(testsupport::ContentDir() / "gpu_vs_sm.code"),
                               dir.path() / "gpu_vs_sm.code");
    platform::MessageBoxRecorder boxes;
    platform::SetMessageBoxService(&boxes);
    platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Gl);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("engine", 0, 0, 160, 120, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();

    v3d::EngineInitParams params;
    params.window = window;
    ASSERT_TRUE(v3d::initialise_engine(&params));
    v3d::vela3DLib* root = v3d::get_root();
    v3d::RenderSystem* render_system = root->get_render_system();
    v3d::SceneManager* scene = root->create_scene_manager("main");
    scene->set_render_system(render_system);
    v3d::Camera* main_camera = scene->create_camera("mcamera");
    v3d::Camera* map_camera = scene->create_camera("map");
    v3d::RenderWindow* target = render_system->get_render_window();
    // Added out of order: z-order, not creation order, decides which lies on top.
    target->add_viewport(map_camera, 90, 10, 60, 50, 1)
        ->set_background_colour(v3d::Color(0.9f, 0.2f, 0.1f, 1));
    target->add_viewport(main_camera, 0, 0, 160, 120, 0)
        ->set_background_colour(v3d::Color(0.1f, 0.3f, 0.8f, 1));
    // At z-order -1 this one is cleared first. It spans 20 to 70 across and 60 to 100 down, inside
    // the main viewport, whose later clear covers it.
    target->add_viewport(map_camera, 20, 60, 50, 40, -1)
        ->set_background_colour(v3d::Color(0.2f, 0.8f, 0.2f, 1));

    // The first update presents its image after rendering, while the second presents first and
    // then renders. The second image is therefore still waiting in the back buffer when it is
    // read.
    root->update(0.016f);
    root->update(0.016f);
    auto* device = static_cast<v3d::D3D9RenderSystem*>(render_system)->get_device();
    // The back buffer holds the last update's image, which the next update would present.
    const testsupport::Image picture = testsupport::ReadRenderTarget(device);
    // The engine draws into the SDL window, so it is shut down before the window is destroyed.
    v3d::shutdown_engine();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    platform::SetMessageBoxService(nullptr);

    ASSERT_EQ(picture.width, 160);
    ASSERT_EQ(picture.height, 120);
    // The streamed message is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().text;
    EXPECT_TRUE(testsupport::MatchesGolden("v3d/core/golden/two_viewports.png", picture, 2));
}

}  // namespace
