#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/d3d9/device/device_control.h"
#include "platform/win/clock.h"
#include "platform/win/message_box.h"
#include "scene/water_mesh_manager.h"
#include "support/golden_image.h"
#include "support/temp_dir.h"
#include "v3d/core/camera.h"
#include "v3d/core/render_window.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/core/viewport.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/scene/octree_scene_manager.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Sparta's pond as the game draws it, seen from the game camera's side at a closer distance, on
// a clock set by hand.
class WaterGl : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(fs::absolute(testsupport::ContentDir() / "gpu_vs_sm.code"),
                      directory.path() / "gpu_vs_sm.code");
        fs::create_directory(directory.path() / "Map");
        fs::create_symlink(fs::absolute(testsupport::ContentDir() / "Map" / "Sparta"),
                           directory.path() / "Map" / "Sparta");
        platform::SetMessageBoxService(&boxes);
        clock.Set(1000);
        platform::SetClockSource(&clock);
        platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Gl);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("water", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        v3d::EngineInitParams params;
        params.window = window;
        ASSERT_TRUE(v3d::initialise_engine(&params));
        system = static_cast<v3d::D3D9RenderSystem*>(v3d::get_root()->get_render_system());
        scene = static_cast<v3d::OctreeSceneManager*>(v3d::get_root()->create_scene_manager("main"));
        scene->set_ambient_light(1, 1, 1);
        scene->set_render_system(system);
        scene->build_partitions(v3d::AxisBox(v3d::Vector3(-512, -512, -512), v3d::Vector3(512, 512, 512)), 8,
                                8);
        v3d::Camera* camera = scene->create_camera("mcamera");
        camera->set_position(4.5f + 8.0f, 8.0f, -3.5f - 8.0f);
        camera->look_at(4.5f, 0.0f, -3.5f);
        camera->set_aspect(static_cast<float>(kWidth) / kHeight);
        system->get_render_window()
            ->add_viewport(camera, 0, 0, kWidth, kHeight, 0)
            ->set_background_colour(v3d::Color(0.45f, 0.38f, 0.28f, 1.0f));
    }
    void TearDown() override {
        CWaterMeshManager::Release();
        v3d::shutdown_engine();
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        platform::d3d9::RegainDevices();
        platform::SetClockSource(nullptr);
        platform::SetMessageBoxService(nullptr);
    }

    // One engine frame after the water's step; the back buffer then holds its picture.
    testsupport::Image Frame() {
        CWaterMeshManager::Instance()->Update();
        v3d::get_root()->update(0.0f);
        return testsupport::ReadRenderTarget(system->get_device());
    }

    testsupport::ScopedTempDir directory;
    platform::MessageBoxRecorder boxes;
    platform::ManualClock clock;
    SDL_Window* window = nullptr;
    v3d::D3D9RenderSystem* system = nullptr;
    v3d::OctreeSceneManager* scene = nullptr;
};

// Counts the pixels where some colour channel differs by more than a faint grain could make it:
// the ripples themselves have to move from one frame to the next.
int VisiblyChanged(const testsupport::Image& a, const testsupport::Image& b) {
    constexpr int kVisible = 24;
    int changed = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const uint32_t p = a.At(x, y), q = b.At(x, y);
            for (int shift = 0; shift < 24; shift += 8) {
                const int d = static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF);
                if (d > kVisible || d < -kVisible) {
                    ++changed;
                    break;
                }
            }
        }
    }
    return changed;
}

TEST_F(WaterGl, SpartasPondStepsThroughItsFramesAndTheRipplesMove) {
    CWaterMeshManager* water = CWaterMeshManager::Instance();
    water->SetSceneManager(scene);
    water->ReadSettings("./Map/Sparta/");
    water->SetFolder(CWaterMeshManager::FolderOfMapPath("./Map/Sparta/"));
    water->CreateWater();
    ASSERT_EQ(water->GetSurfaces().size(), 1u);
    const size_t frames = water->GetSurfaces().begin()->second->GetFrameNames().size();
    ASSERT_GE(frames, 2u);
    const int speed = water->GetSpeed();

    // The first update presents after rendering; from the second on the back buffer keeps the
    // frame until the next update.
    Frame();
    std::vector<testsupport::Image> pictures{Frame()};
    for (size_t step = 0; step < frames; ++step) {
        clock.Advance(static_cast<uint64_t>(speed) + 1);
        pictures.push_back(Frame());
    }

    EXPECT_TRUE(boxes.boxes.empty());
    for (size_t frame = 0; frame < frames; ++frame) {
        const std::string golden = "scene/golden/water_frame" + std::to_string(frame) + ".png";
        EXPECT_TRUE(testsupport::MatchesGolden(golden, pictures[frame], 3)) << golden;
        // Frames whose ripples stand still (a frame that is the one before it with only a faint
        // grain over it) show water that never moves.
        EXPECT_GT(VisiblyChanged(pictures[frame], pictures[frame + 1]), 1000)
            << "the ripples moved from frame " << frame << " to the next";
    }
    EXPECT_TRUE(testsupport::MatchesGolden("scene/golden/water_frame0.png", pictures[frames], 3))
        << "after the last frame, the first";
}

}  // namespace
