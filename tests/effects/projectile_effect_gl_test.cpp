/*
 * Renders one effect through the whole engine into a hidden SDL window and compares two of its
 * frames with stored pictures. The fixture brings up the GL backend, the window, the engine, the
 * scene and the camera in that order, because later steps use the results of earlier ones, and
 * teardown releases them starting with the effect. The test writes the effect file, advances the
 * effect and the engine by the same fixed step, and reads the render target back on two chosen
 * frames.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "effects/effect.h"
#include "effects/effect_resource.h"
#include "effects/emssive_particle_system.h"
#include "effects/particle_random.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/device/device_control.h"
#include "platform/win/message_box.h"
#include "state/engine_handles.h"
#include "support/effect_file_writer.h"
#include "support/golden_image.h"
#include "support/temp_dir.h"
#include "v3d/core/camera.h"
#include "v3d/core/render_window.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/core/viewport.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/scene/octree_scene_manager.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Frames 5 and 20 are captured, which gives 5 * 0.04 = 0.2 s and 20 * 0.04 = 0.8 s. Another step
// would move both captures away from the times in the golden file names.
constexpr float kFrame = 0.04f;

// The projectile effect written by the test's effect writer, drawn on the GL device: its glowing
// part and the particles around it moving from left to right along their track, at 0.2 s and
// 0.8 s of a clock that steps 40 ms a frame.
class ProjectileEffectGl : public ::testing::Test {
protected:
    // A failing ASSERT leaves this method early and skips the test body, but TearDown still runs,
    // so the members it reads start out as null.
    void SetUp() override {
        platform::SetMessageBoxService(&boxes);
        std::filesystem::copy_file(std::filesystem::absolute(testsupport::ContentDir() / "gpu_vs_sm.code"),
                                   directory.path() / "gpu_vs_sm.code");
        platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Gl);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        sdl_window = SDL_CreateWindow("effect", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(sdl_window, nullptr) << SDL_GetError();
        v3d::EngineInitParams params;
        params.window = sdl_window;
        ASSERT_TRUE(v3d::initialise_engine(&params));
        root = v3d::get_root();
        system = static_cast<v3d::D3D9RenderSystem*>(root->get_render_system());
        scene = static_cast<v3d::OctreeSceneManager*>(root->create_scene_manager("main"));
        scene->set_ambient_light(1, 1, 1);
        scene->set_render_system(system);
        scene->build_partitions(v3d::AxisBox(v3d::Vector3(-64, -64, -64), v3d::Vector3(64, 64, 64)), 4, 4);
        camera = scene->create_camera("mcamera");
        camera->set_position(0, 1.0f, -6.0f);
        camera->look_at(0, 0, 0);
        // The cast forces a floating-point division: 320 / 240 gives 1.33, where integers would
        // give 1.
        camera->set_aspect(static_cast<float>(kWidth) / kHeight);
        system->get_render_window()
            ->add_viewport(camera, 0, 0, kWidth, kHeight, 0)
            ->set_background_colour(v3d::Color(0.05f, 0.05f, 0.15f, 1.0f));
        g_pSceneManager = scene;
        g_pCamera = camera;
    }
    // The effect goes first because it was created in the scene. The globals are cleared before
    // the engine shuts down so that they don't point at a dead scene, and the window outlives the
    // engine that was given it.
    void TearDown() override {
        effect.reset();
        g_pCamera = nullptr;
        g_pSceneManager = nullptr;
        v3d::shutdown_engine();
        if (sdl_window != nullptr) SDL_DestroyWindow(sdl_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        platform::d3d9::RegainDevices();
        platform::SetMessageBoxService(nullptr);
    }

    testsupport::ScopedTempDir directory;
    // Registered by address in SetUp, so TearDown has to unregister it before the fixture is
    // destroyed.
    platform::MessageBoxRecorder boxes;
    SDL_Window* sdl_window = nullptr;
    v3d::vela3DLib* root = nullptr;
    v3d::D3D9RenderSystem* system = nullptr;
    v3d::OctreeSceneManager* scene = nullptr;
    v3d::Camera* camera = nullptr;
    std::unique_ptr<Effect> effect;
};

TEST_F(ProjectileEffectGl, FliesAlongItsTrackWithItsParticles) {
    // Draws spread over the whole range, repeated: the same particles every run.
    ScopedParticleRandomSequence draws(
        {16384, 3000, 29000, 12000, 21000, 7000, 25000, 500, 32000, 9000, 18000});
    directory.Write("Effect/projectile.rvm", testsupport::WriteEffectFile(testsupport::ProjectileEffect()));
    effect = std::make_unique<Effect>();
    ASSERT_TRUE(effect->Create(scene, "./Effect/projectile.rvm", false, -1, -1, 0));
    effect->SetScale(v3d::Vector3(1.0f, 1.0f, 1.0f));
    effect->Show();

    root->update(0.0f);
    testsupport::Image early;
    testsupport::Image late;
    for (int frame = 1; frame <= 20; ++frame) {
        // The effect moves before the engine update that draws it, so the picture read back shows
        // the state of this same frame.
        EXPECT_FALSE(effect->Update(kFrame)) << "frame " << frame;
        root->update(kFrame);
        // The frame just drawn is on the back buffer until the next update.
        if (frame == 5) early = testsupport::ReadRenderTarget(system->get_device());
        if (frame == 20) late = testsupport::ReadRenderTarget(system->get_device());
    }
    const auto& systems = effect->GetResource()->GetParticleSystems();
    // Has to be fatal, since the next check dereferences begin().
    ASSERT_EQ(systems.size(), 1u);
    EXPECT_GT(static_cast<const EmssiveParticleSystem&>(*systems.begin()->second).GetLiveCount(), 5u);

    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().text;
    EXPECT_TRUE(testsupport::MatchesGolden("effects/golden/projectile_0_2s.png", early, 3));
    EXPECT_TRUE(testsupport::MatchesGolden("effects/golden/projectile_0_8s.png", late, 3));
    // The glow moved from the left half of the picture to the right half.
    auto brightestColumn = [](const testsupport::Image& image) {
        // Starting at -1 lets column 0 win even in a black picture, and the strict comparison
        // keeps the leftmost of equal columns. A black late picture therefore yields 0 and fails
        // the right-half check. Only bits 16 to 23 of each pixel are summed.
        int best = 0, bestSum = -1;
        for (int x = 0; x < image.width; ++x) {
            int sum = 0;
            for (int y = 0; y < image.height; ++y) sum += (image.At(x, y) >> 16) & 0xFF;
            if (sum > bestSum) bestSum = sum, best = x;
        }
        return best;
    };
    EXPECT_LT(brightestColumn(early), kWidth / 2);
    EXPECT_GT(brightestColumn(late), kWidth / 2);
}

}  // namespace
