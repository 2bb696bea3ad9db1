/*
 * Runs the whole engine on the null device and checks its life cycle, its scene managers and the
 * order of work within a frame. Each test starts the engine from the fixture's parameters and
 * reaches everything else through the root. Frames are observed from outside: the device counts
 * presents and clears, a render callback samples those counts in mid-frame, and recording windows
 * log what happens to them. The root, the buffer manager and the error box window are global, so
 * the tests also check that shutdown and failed starts reset them.
 */
#include <gtest/gtest.h>

#include "null_engine.h"
#include "recording_scene.h"
#include "v3d/core/camera.h"
#include "v3d/core/exceptor.h"
#include "v3d/core/render_window.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/core/viewport.h"
#include "v3d/d3d9/base_buffer_manager.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/scene/octree_scene_manager.h"

namespace {

using platform::d3d9::GetDeviceStats;

using EngineRootTest = enginetest::NullEngineTest;

TEST_F(EngineRootTest, StartsWithRenderWindowAndManagersAndShutsDownCompletely) {
    v3d::shutdown_engine();  // before start-up: nothing to do
    ASSERT_TRUE(v3d::initialise_engine(&params_));
    v3d::vela3DLib* root = v3d::get_root();
    ASSERT_NE(root, nullptr);
    // Start-up makes the given window the owner of error boxes. Shutdown and failed starts must
    // set it back to null.
    EXPECT_EQ(v3d::get_error_box_window(), window_);
    ASSERT_NE(root->get_render_system(), nullptr);
    v3d::RenderWindow* window = root->get_render_system()->get_render_window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->get_name(), "__RenderWindow__");
    EXPECT_EQ(window->get_width(), 800);  // the client area, not the 0 x 0 asked for
    EXPECT_EQ(window->get_height(), 600);
    EXPECT_EQ(root->get_render_system()->get_render_target("__RenderWindow__"), window);
    EXPECT_NE(v3d::BaseBufferManager::get_singleton(), nullptr);

    // A running engine refuses a second start and stays as it is.
    EXPECT_FALSE(v3d::initialise_engine(&params_));
    EXPECT_EQ(v3d::get_root(), root);

    v3d::shutdown_engine();
    EXPECT_EQ(v3d::get_root(), nullptr);
    EXPECT_EQ(v3d::BaseBufferManager::get_singleton(), nullptr);
    EXPECT_EQ(v3d::get_error_box_window(), nullptr);
    v3d::shutdown_engine();
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(EngineRootTest, StartsAgainAfterShutdown) {
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(v3d::initialise_engine(&params_)) << i;
        v3d::SceneManager* scene = v3d::get_root()->create_scene_manager("main");
        scene->set_render_system(v3d::get_root()->get_render_system());
        v3d::Camera* camera = scene->create_camera("mcamera");
        v3d::get_root()->get_render_system()->get_render_window()->add_viewport(camera, 0, 0, 1024, 768, 0);
        v3d::get_root()->update(0.01f);
        // The count is 1 on each pass because every start makes a new device, whose statistics
        // begin at zero.
        EXPECT_EQ(GetDeviceStats(Device())->presents, 1u);
        v3d::shutdown_engine();
    }
}

TEST_F(EngineRootTest, FailsAndCleansUpWithoutAWindowOrDevice) {
    params_.window = nullptr;
    EXPECT_FALSE(v3d::initialise_engine(&params_));
    EXPECT_EQ(v3d::get_root(), nullptr);
    EXPECT_EQ(v3d::get_error_box_window(), nullptr);
    EXPECT_TRUE(boxes_.boxes.empty()) << "no window to own the box";

    // A device that cannot be made with any vertex processing.
    params_.window = window_;
    // All three kinds of vertex processing are refused together, so no fallback from one to
    // another can succeed.
    platform::d3d9::NullAdapter().refusedVertexProcessing = D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                                            D3DCREATE_MIXED_VERTEXPROCESSING |
                                                            D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    EXPECT_FALSE(v3d::initialise_engine(&params_));
    EXPECT_EQ(v3d::get_root(), nullptr);
    EXPECT_EQ(v3d::BaseBufferManager::get_singleton(), nullptr);
    EXPECT_EQ(v3d::get_error_box_window(), nullptr);
    // Unlike the start without a window, this failure has a window to own a box, so it is
    // reported.
    EXPECT_FALSE(boxes_.boxes.empty());

    // The refusal is a setting of the null adapter and outlasts the failed start. The start that
    // follows shows that the failures left nothing behind to block a new one.
    platform::d3d9::ResetNullAdapter();
    EXPECT_TRUE(v3d::initialise_engine(&params_));
}

TEST_F(EngineRootTest, SceneManagersByName) {
    ASSERT_TRUE(v3d::initialise_engine(&params_));
    v3d::vela3DLib* root = v3d::get_root();
    v3d::SceneManager* main = root->create_scene_manager("main");
    ASSERT_NE(main, nullptr);
    EXPECT_NE(dynamic_cast<v3d::OctreeSceneManager*>(main), nullptr);
    // A name already in use yields null and one error box, and the manager first made under it
    // stays registered.
    EXPECT_EQ(root->create_scene_manager("main"), nullptr);
    EXPECT_EQ(root->get_scene_manager("main"), main);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_NE(boxes_.boxes[0].text.find("A scene manager has same name!"), std::string::npos);

    EXPECT_EQ(root->get_current_scene_manager(), nullptr);
    EXPECT_EQ(root->set_current_scene_manager("main"), 1);
    EXPECT_EQ(root->get_current_scene_manager(), main);
    EXPECT_EQ(root->set_current_scene_manager("none"), -1);
    // An unknown name does not leave the earlier choice in place: the current manager becomes
    // null.
    EXPECT_EQ(root->get_current_scene_manager(), nullptr);
    EXPECT_EQ(root->get_scene_manager("none"), nullptr);
}

// What the render callback saw of the frame in progress.
struct FrameProbe {
    // The render callback is a plain function without a context argument, so what it reads and
    // records has to be static. The test clears both lists before use because statics outlive it.
    static inline IDirect3DDevice9* device = nullptr;
    static inline v3d::OctreeSceneManager* other = nullptr;
    static inline std::vector<uint64_t> presents_seen;
    static inline std::vector<float> other_frame_time_seen;
    static void Callback() {
        presents_seen.push_back(GetDeviceStats(device)->presents);
        other_frame_time_seen.push_back(other->get_frame_time());
    }
};

TEST_F(EngineRootTest, FrameGivesEveryFrameTimeThenRendersAndPresentsThePreviousImage) {
    ASSERT_TRUE(v3d::initialise_engine(&params_));
    v3d::vela3DLib* root = v3d::get_root();
    v3d::RenderSystem* render_system = root->get_render_system();
    v3d::SceneManager* main = root->create_scene_manager("main");
    main->set_render_system(render_system);
    main->set_ambient_light(1, 1, 1);
    // "zz" sorts after "main": its frame time must be set before "main" renders all the same.
    FrameProbe::other = static_cast<v3d::OctreeSceneManager*>(root->create_scene_manager("zz"));
    FrameProbe::device = Device();
    FrameProbe::presents_seen.clear();
    FrameProbe::other_frame_time_seen.clear();
    // The callback runs while "main" renders, so each call samples the device and "zz" in the
    // middle of a frame.
    main->set_render_callback(&FrameProbe::Callback);
    v3d::Camera* camera = main->create_camera("mcamera");
    v3d::Viewport* viewport = render_system->get_render_window()->add_viewport(camera, 0, 0, 1024, 768, 0);
    viewport->set_background_colour(v3d::Color(0, 0, 0));

    root->update(0.25f);
    EXPECT_EQ(GetDeviceStats(Device())->presents, 1u);
    root->update(0.5f);
    EXPECT_EQ(GetDeviceStats(Device())->presents, 2u);
    // The first frame rendered before its present; the second saw the first frame presented.
    EXPECT_EQ(FrameProbe::presents_seen, (std::vector<uint64_t>{0, 2}));
    // "zz" already holds the current frame's time when "main" renders. Were times set manager by
    // manager just before rendering, these values would lag one frame behind.
    EXPECT_EQ(FrameProbe::other_frame_time_seen, (std::vector<float>{0.25f, 0.5f}));
    // One viewport cleared once in each of the two updates.
    EXPECT_EQ(GetDeviceStats(Device())->clears, 2u);
    EXPECT_EQ(static_cast<v3d::OctreeSceneManager*>(main)->get_current_camera(), camera);
    EXPECT_EQ(render_system->get_viewport(), viewport);
}

TEST_F(EngineRootTest, FrameUpdatesTheActiveTargetsInNameOrder) {
    ASSERT_TRUE(v3d::initialise_engine(&params_));
    v3d::RenderSystem* render_system = v3d::get_root()->get_render_system();
    std::vector<std::string> log;
    enginetest::RecordingScene scene(&log);
    // Attached in the reverse of their name order; "c" is switched off.
    for (const char* name : {"c", "b", "a"}) {
        // Once attached, the target is reached by name through the render system, which also
        // destroys it at the end of the test.
        auto* target = new enginetest::RecordingWindow(&log);
        target->create(name, 1, 1, false, false, 0);
        target->add_viewport(scene.create_camera(name), 0, 0, 1, 1, 0);
        target->set_active(std::string(name) != "c");
        ASSERT_TRUE(render_system->attach_render_target(target));
    }
    v3d::get_root()->update(0.1f);
    // Each target is rendered and presented before the next one starts, and the inactive "c"
    // appears in neither step.
    EXPECT_EQ(log, (std::vector<std::string>{"render a at 0", "present", "render b at 0", "present"}));
    // The recording windows only write to the log, so the single present on the device comes from
    // the engine's own window.
    EXPECT_EQ(GetDeviceStats(Device())->presents, 1u);
    // The targets hold pointers to the local log, and their viewports to the scene's cameras, so
    // they must go before both leave scope. An inactive target can be destroyed by name like the
    // others.
    for (const char* name : {"a", "b", "c"}) EXPECT_TRUE(render_system->destroy_render_target(name));
}

TEST_F(EngineRootTest, FrameWithoutSceneManagersStillPresents) {
    ASSERT_TRUE(v3d::initialise_engine(&params_));
    v3d::get_root()->update(0.1f);
    v3d::get_root()->update(0.1f);
    EXPECT_EQ(GetDeviceStats(Device())->presents, 2u);
    // Clearing belongs to viewports. The window has none here, so it is presented without a single
    // clear.
    EXPECT_EQ(GetDeviceStats(Device())->clears, 0u);

    // An inactive window is neither rendered nor presented.
    v3d::get_root()->get_render_system()->get_render_window()->set_active(0);
    v3d::get_root()->update(0.1f);
    // The count stays at the 2 from before the window was switched off.
    EXPECT_EQ(GetDeviceStats(Device())->presents, 2u);
}

}  // namespace
