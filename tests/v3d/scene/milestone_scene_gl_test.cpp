/*
 * Renders a complete scene through the OpenGL backend and compares the pictures with stored golden
 * images. The fixture opens a hidden window, starts the engine on it and sets up the camera, and
 * build_scene adds textures, passes, entities and text overlays. Each call of frame queues the
 * texts, updates the engine and reads the back buffer. The test takes one picture at the starting
 * times, one half a second later, and one after the device has been lost and reset, which must
 * equal the first.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/device/device_control.h"
#include "platform/d3dx9/d3dx9.h"
#include "support/golden_image.h"
#include "support/temp_dir.h"
#include "support/testdata.h"
#include "v3d/core/camera.h"
#include "v3d/core/render_window.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/core/viewport.h"
#include "v3d/d3d9/d3d9_overlay.h"
#include "v3d/d3d9/d3d9_overlay_manager.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/d3d9/null_device_support.h"
#include "v3d/d3d9/skeleton.h"
#include "v3d/d3d9/texture_manager.h"
#include "v3d/d3d9/texture_state.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"

namespace {

using v3d::Vector3;

// Window, viewport, aspect ratio and text rectangles all follow from these two values, so changing
// either one also changes the picture held in the golden images.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// The engine's milestone: the scene manager "main" draws, through its camera "mcamera", three
// skinned characters at different times of their animation and two textured static meshes,
// culled by the grid and drawn through the render queue, with Latin and Chinese texts over
// them.
class MilestoneSceneGl : public ::testing::Test {
protected:
    // The backend is selected and the window created before initialise_engine, which receives the
    // window through its parameters. A failed ASSERT leaves this method at once, so later members
    // may still be null when TearDown runs.
    void SetUp() override {
        std::filesystem::copy_file(std::filesystem::absolute(testsupport::ContentDir() / "gpu_vs_sm.code"),
                                   directory.path() / "gpu_vs_sm.code");
        platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Gl);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        sdl_window =
            SDL_CreateWindow("milestone", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(sdl_window, nullptr) << SDL_GetError();
        v3d::EngineInitParams params;
        params.window = sdl_window;
        ASSERT_TRUE(v3d::initialise_engine(&params)) << boxes.last();
        root = v3d::get_root();
        system = static_cast<v3d::D3D9RenderSystem*>(root->get_render_system());
        scene = static_cast<v3d::OctreeSceneManager*>(root->create_scene_manager("main"));
        scene->set_ambient_light(1, 1, 1);
        scene->set_render_system(system);
        camera = scene->create_camera("mcamera");
        scene->build_partitions(v3d::AxisBox(Vector3(-512, -512, -512), Vector3(512, 512, 512)), 8, 8);
        camera->set_position(0, 2.5f, -8);
        camera->look_at(0, 1.1f, 0);
        // The cast comes before the division; dividing the integers 320 and 240 would give 1
        // instead of about 1.33.
        camera->set_aspect(static_cast<float>(kWidth) / kHeight);
        system->get_render_window()
            ->add_viewport(camera, 0, 0, kWidth, kHeight, 0)
            ->set_background_colour(v3d::Color(0.1f, 0.2f, 0.35f, 1.0f));
    }
    // The engine goes first because it draws into the window. The null check covers a SetUp that
    // stopped before the window was made, since TearDown runs even then. RegainDevices ends the
    // loss the test sets up, so the next test does not start with a lost device.
    void TearDown() override {
        v3d::shutdown_engine();
        if (sdl_window != nullptr) SDL_DestroyWindow(sdl_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        platform::d3d9::RegainDevices();
    }

    // ASSERT macros need a function returning void, and a failure in here only ends this function.
    // The caller therefore wraps it in ASSERT_NO_FATAL_FAILURE to stop the test too.
    void build_scene() {
        ASSERT_TRUE(testsupport::TestdataFound());
        v3d::TextureManager* textures = v3d::TextureManager::get_singleton();
        ASSERT_NE(textures->load_texture(
                      "skin", (testsupport::TestdataDir() / "textures" / "rgba_64.tga").string(), 0, false),
                  nullptr);
        ASSERT_NE(textures->load_texture(
                      "crate", (testsupport::TestdataDir() / "textures" / "dxt1_64.dds").string(), 0, false),
                  nullptr);
        // The states refer to textures by the names they were loaded under, so these strings must
        // match the ones given to load_texture above.
        skin.set_texture_name("skin");
        crate.set_texture_name("crate");
        // Only the pass for the characters asks for the vertex shader; the cube and the slabs
        // share the other pass, which leaves that setting alone.
        skinned.vertex_shader = 1;
        skinned.culling_mode = 3;
        skinned.texture_states = {&skin};
        still.culling_mode = 3;
        still.texture_states = {&crate};

        const std::string character =
            (testsupport::ContentDir() / "Characters" / "sample" / "character.tms").string();
        const float times[3] = {0.0f, 0.25f, 0.5f};
        for (int i = 0; i < 3; ++i) {
            const std::string name = "hero" + std::to_string(i);
            v3d::Entity* hero = scene->create_entity(name, character);
            ASSERT_NE(hero, nullptr) << boxes.last();
            ASSERT_NE(hero->get_skeleton(), nullptr);
            hero->get_skeleton()->set_time(times[i]);
            hero->set_render_pass(&skinned);
            // The characters stand side by side at x = -3, 0 and 3.
            place(hero, Vector3(-3.0f + 3.0f * i, 0, 0), Vector3(1, 1, 1));
        }
        v3d::Entity* cube =
            scene->create_entity("cube", (testsupport::TestdataDir() / "x" / "test.x").string());
        ASSERT_NE(cube, nullptr) << boxes.last();
        cube->set_render_pass(&still);
        place(cube, Vector3(-1.6f, 0.6f, -3), Vector3(0.5f, 0.5f, 0.5f), 0.6f);
        v3d::Entity* slab = scene->create_entity(
            "slab", (testsupport::ContentDir() / "Map" / "props" / "static.tms").string());
        ASSERT_NE(slab, nullptr) << boxes.last();
        slab->set_render_pass(&still);
        place(slab, Vector3(1.8f, 0, -2), Vector3(0.4f, 0.4f, 0.4f));
        // Behind the camera: culled, never drawn.
        v3d::Entity* behind = scene->create_entity(
            "behind", (testsupport::ContentDir() / "Map" / "props" / "static.tms").string());
        behind->set_render_pass(&still);
        // The camera is at z = -8 and looks towards positive z, so this slab lies 12 units behind
        // it.
        place(behind, Vector3(0, 0, -20), Vector3(1, 1, 1));

        auto* overlays = static_cast<v3d::D3D9OverlayManager*>(v3d::OverlayManager::get_singleton());
        v3d::FontDescription font;
        font.height = -16;
        font.weight = 700;
        font.face_name = "SimSun";
        latin = static_cast<v3d::D3D9Overlay*>(overlays->create_overlay("latin", "", scene));
        latin->set_font(overlays->get_font(font));
        latin->set_colour(1.0f, 1.0f, 0.3f, 1.0f);
        chinese = static_cast<v3d::D3D9Overlay*>(overlays->create_overlay("chinese", "", scene));
        chinese->set_font(overlays->get_font(font));
    }
    // The box is computed at the end and thrown away; the call is needed for its effect on the
    // entity, whose stored box takes part in culling.
    void place(v3d::Entity* entity, const Vector3& position, const Vector3& scale, float turn = 0.0f) {
        v3d::OctreeSceneNode* node = scene->get_root_node()->create_child(entity->get_name());
        node->attach_object(entity);
        node->set_position(position);
        node->set_scale(scale);
        node->set_orientation(v3d::Quaternion(turn, Vector3::UNIT_Y));
        v3d::AxisBox box;
        entity->get_bounding_box(box, true);
    }
    // One engine frame with the texts queued; the back buffer then holds its picture.
    testsupport::Image frame(float seconds) {
        // The upper text gets the rectangle from (8, 6) to (312, 28), the lower one from (0, 210)
        // to (320, 234). Both are drawn before the update, which puts them over the scene.
        v3d::Rect top(8, 6, kWidth - 8, 28);
        latin->draw_unicode(L"Scene main, camera mcamera", &top, DT_SINGLELINE);
        v3d::Rect bottom(0, kHeight - 30, kWidth, kHeight - 6);
        chinese->draw_unicode(L"场景管理器：三个角色", &bottom, DT_CENTER | DT_SINGLELINE);
        root->update(seconds);
        return testsupport::ReadRenderTarget(system->get_device());
    }
    // Sets the characters to first, first + 0.25 and first + 0.5, the same spacing build_scene
    // uses. It looks them up by name, so build_scene must have run.
    void set_times(float first) {
        for (int i = 0; i < 3; ++i)
            scene->get_entity("hero" + std::to_string(i))->get_skeleton()->set_time(first + 0.25f * i);
    }

    testsupport::ScopedTempDir directory;
    v3dtest::ErrorBoxes boxes;
    SDL_Window* sdl_window = nullptr;
    v3d::vela3DLib* root = nullptr;
    v3d::D3D9RenderSystem* system = nullptr;
    v3d::OctreeSceneManager* scene = nullptr;
    v3d::Camera* camera = nullptr;
    // The passes hold the addresses of these two states, and the entities those of the passes. As
    // fixture members they are destroyed only after TearDown has shut the engine down.
    v3d::TextureState skin;
    v3d::TextureState crate;
    v3d::RenderPass skinned;
    v3d::RenderPass still;
    v3d::D3D9Overlay* latin = nullptr;
    v3d::D3D9Overlay* chinese = nullptr;
};

TEST_F(MilestoneSceneGl, TexturedSkinnedAndStaticMeshesWithTextsAtTwoTimesAndAfterALostDevice) {
    ASSERT_NO_FATAL_FAILURE(build_scene());
    // The first update presents after rendering; from the second on the back buffer keeps the
    // frame until the next update.
    frame(0.0f);
    // Returns the characters to their starting times, so the first picture does not depend on the
    // warm-up frame.
    set_times(0.0f);
    const testsupport::Image first = frame(0.0f);
    // Three characters, the cube and one slab make five.
    EXPECT_EQ(scene->get_render_queue().get_opaque_count(), 5u) << "the one behind the camera is culled";
    const testsupport::Image later = frame(0.5f);

    platform::d3d9::LoseDevices(1);
    // Replaces the render system's sleep with an empty function, so the test does not spend real
    // time waiting while the device is lost.
    system->set_sleep_function([](uint32_t) {});
    // This frame runs while the device is lost, and its picture is ignored.
    frame(0.0f);
    EXPECT_EQ(system->reset(), 0);
    // The later picture moved the characters on by half a second, so their times must be set back
    // before the result can equal the first.
    set_times(0.0f);
    // After the reset one frame is again thrown away before the picture is taken, as at the start
    // of the test.
    frame(0.0f);
    const testsupport::Image restored = frame(0.0f);

    // Covers the whole run, including the loss and the reset: no step may have raised an error
    // box.
    EXPECT_EQ(boxes.count(), 0u) << boxes.last();
    EXPECT_TRUE(testsupport::MatchesGolden("v3d/scene/golden/milestone_scene.png", first, 3));
    EXPECT_TRUE(testsupport::MatchesGolden("v3d/scene/golden/milestone_scene_later.png", later, 3));
    EXPECT_TRUE(testsupport::MatchesGolden("v3d/scene/golden/milestone_scene.png", restored, 3))
        << "the frame after the reset equals the first";
    // The loops below use the first picture's coordinates for both images, so the widths must
    // agree before At is called.
    ASSERT_EQ(first.width, restored.width);
    int differing = 0;
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x) differing += first.At(x, y) != restored.At(x, y);
    // Stricter than the golden comparison: the restored frame must match the first in every pixel.
    EXPECT_EQ(differing, 0);
    int changed = 0;
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x) changed += first.At(x, y) != later.At(x, y);
    // More than 50 of the 76,800 pixels must differ, which rules out an animation that stands
    // still.
    EXPECT_GT(changed, 50) << "the characters moved between the two times";
}

}  // namespace
