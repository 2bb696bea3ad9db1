/*
 * Checks the octree scene manager at two levels. The plain tests use a bare scene with no render
 * system and cover the camera registry and stored values. The fixture test starts the engine on
 * the null device, renders one empty scene and reads the results back from the device: clear
 * count, fill mode and matrices.
 */
#include "v3d/scene/octree_scene_manager.h"

#include <gtest/gtest.h>

#include <cstring>

#include "null_engine.h"
#include "v3d/core/camera.h"
#include "v3d/core/render_window.h"
#include "v3d/core/viewport.h"

namespace {

using platform::d3d9::GetDeviceStats;
using v3d::Camera;
using v3d::OctreeSceneManager;

TEST(OctreeSceneManager, CamerasByName) {
    OctreeSceneManager scene;
    Camera* camera = scene.create_camera("mcamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->get_scene_manager(), &scene);
    EXPECT_EQ(scene.create_camera("mcamera"), camera);
    EXPECT_EQ(scene.get_camera("mcamera"), camera);
    EXPECT_EQ(scene.get_camera("other"), nullptr);
    EXPECT_FALSE(scene.destroy_camera("other"));
    EXPECT_TRUE(scene.destroy_camera("mcamera"));
    EXPECT_EQ(scene.get_camera("mcamera"), nullptr);
    scene.create_camera("a");
    scene.create_camera("b");
    scene.destroy_all_cameras();
    EXPECT_EQ(scene.get_camera("a"), nullptr);
    // This camera is left registered on purpose, so the scene's destructor has one to clean up.
    scene.create_camera("left for the destructor");
}

TEST(OctreeSceneManager, RenderWithoutRenderSystemOnlyRemembersCameraAndViewport) {
    OctreeSceneManager scene;
    Camera* camera = scene.create_camera("mcamera");
    EXPECT_EQ(scene.render(camera, nullptr), 1);
    EXPECT_EQ(scene.get_current_camera(), camera);
    scene.set_frame_time(0.5f);
    EXPECT_EQ(scene.get_frame_time(), 0.5f);
    scene.set_ambient_light(1, 0.5f, 0);
    // Half intensity packs as 0.5 * 255 = 127.5, cut to 127 or 0x7F, and the alpha byte is 0.
    EXPECT_EQ(scene.get_ambient_light().argb, 0x00FF7F00u);
}

class EmptySceneRender : public enginetest::NullEngineTest {
protected:
    // The callback takes no arguments, so the device and the observed count pass through static
    // members. Both must be set before render is called.
    static inline uint64_t clears_seen_in_callback = 0;
    static inline IDirect3DDevice9* device = nullptr;
    static void Callback() { clears_seen_in_callback = GetDeviceStats(device)->clears; }
};

TEST_F(EmptySceneRender, CallbackThenSceneWithTheCameraMatricesAndPolygonMode) {
    ASSERT_TRUE(v3d::initialise_engine(&params_));
    v3d::RenderSystem* render_system = v3d::get_root()->get_render_system();
    v3d::SceneManager* scene = v3d::get_root()->create_scene_manager("main");
    scene->set_render_system(render_system);
    scene->set_ambient_light(1, 1, 1);
    DWORD ambient = 0;
    Device()->GetRenderState(D3DRS_AMBIENT, &ambient);
    // The mask leaves the alpha byte out of the comparison.
    EXPECT_EQ(ambient & 0x00FFFFFFu, 0x00FFFFFFu);

    Camera* camera = scene->create_camera("mcamera");
    camera->set_position(3.771f, 6, -27);
    camera->look_at(0, 0, 0);
    camera->set_polygon_mode(1);
    v3d::Viewport* viewport = render_system->get_render_window()->add_viewport(camera, 0, 0, 1024, 768, 0);
    device = Device();
    // A value the callback would not store here: if it never ran, 99 would remain and the check
    // for 0 would fail.
    clears_seen_in_callback = 99;
    scene->set_render_callback(&Callback);

    EXPECT_EQ(scene->render(camera, viewport), 1);
    EXPECT_EQ(clears_seen_in_callback, 0u) << "the callback runs before the scene begins and clears";
    EXPECT_EQ(GetDeviceStats(Device())->clears, 1u);
    DWORD fill = 0;
    Device()->GetRenderState(D3DRS_FILLMODE, &fill);
    EXPECT_EQ(fill, static_cast<DWORD>(D3DFILL_WIREFRAME));

    v3d::Matrix4 expected;
    D3DMATRIX actual;
    camera->get_view_matrix(expected);
    Device()->GetTransform(D3DTS_VIEW, &actual);
    // The comparison is bytewise, so the engine matrix must reach the device with the same element
    // order and no rounding. The projection check below works the same way.
    EXPECT_EQ(std::memcmp(&actual, expected.m, sizeof(actual)), 0);
    camera->get_projection_matrix(expected);
    Device()->GetTransform(D3DTS_PROJECTION, &actual);
    EXPECT_EQ(std::memcmp(&actual, expected.m, sizeof(actual)), 0);
}

}  // namespace
