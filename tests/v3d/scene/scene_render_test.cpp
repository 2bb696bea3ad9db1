/*
 * Checks what a render pass sets on the Direct3D 9 device and how often the scene applies passes
 * while rendering. SceneRenderTest joins a logging scene to a render system, textures and a
 * camera. Two tests call set_render_pass directly and read the device state back; the last adds
 * nodes, calls render() and inspects the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "v3d/core/camera.h"
#include "v3d/d3d9/render_system_support.h"
#include "v3d/d3d9/texture_state.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"

namespace {

using v3d::Color;
using v3d::Entity;
using v3d::OctreeSceneNode;
using v3d::RenderPass;
using v3d::TextureState;
using v3d::Vector3;

// Logs every pass the scene applies.
class PassLoggingScene : public v3d::OctreeSceneManager {
public:
    // render() reaches this override through the virtual call. Logging comes before forwarding, so
    // a null pass that is then refused is logged too.
    int32_t set_render_pass(RenderPass* pass) override {
        applied.push_back(pass);
        return OctreeSceneManager::set_render_pass(pass);
    }
    std::vector<RenderPass*> applied;
};

class SceneRenderTest : public ::testing::Test, public v3dtest::RenderSystemFixture {
protected:
    // The device comes from a base class, which is constructed before the members, so textures can
    // already use it.
    SceneRenderTest() : textures(device()) {
        textures.add("stone", new v3dtest::DeviceTexture(device()));
        textures.add("grass", new v3dtest::DeviceTexture(device()));
        scene.set_render_system(system.get());
        scene.build_partitions(v3d::AxisBox(Vector3(-512, -512, -512), Vector3(512, 512, 512)), 8, 8);
        camera = scene.create_camera("mcamera");
        camera->set_position(0, 40, -200);
        camera->look_at(0, 0, 0);
        stone.set_texture_name("stone");
    }
    // GetTexture adds a reference, which is released at once; the returned pointer serves for
    // comparison and holds no ownership.
    IDirect3DBaseTexture9* bound(DWORD unit) const {
        IDirect3DBaseTexture9* texture = nullptr;
        device()->GetTexture(unit, &texture);
        if (texture != nullptr) texture->Release();
        return texture;
    }
    OctreeSceneNode* add(const std::string& name, RenderPass* pass, const Vector3& position) {
        entities.push_back(std::make_unique<Entity>(name, nullptr, &scene));
        entities.back()->set_bounding_box(v3d::AxisBox(Vector3(-1, -1, -1), Vector3(1, 1, 1)));
        entities.back()->set_render_pass(pass);
        OctreeSceneNode* node = scene.get_root_node()->create_child(name);
        node->attach_object(entities.back().get());
        node->set_position(position);
        return node;
    }

    v3dtest::TestTextureManager textures;
    PassLoggingScene scene;
    v3d::Camera* camera = nullptr;
    TextureState stone;
    TextureState unnamed;
    std::vector<std::unique_ptr<Entity>> entities;
};

TEST_F(SceneRenderTest, APassSetsBlendingUnitsDepthCullingAlphaTestThisScenesFogAndTheShader) {
    // Each unit starts with a texture, so an empty one afterwards shows that the pass switched it
    // off.
    for (DWORD unit = 0; unit < 8; ++unit) system->set_texture(unit, true, std::string("grass"));
    scene.set_fog(3, Color(0.5f, 0.25f, 1.0f, 1.0f), 0.1f, 10.0f, 100.0f);
    RenderPass pass;
    // A state's place in the list is its unit number, so stone goes to unit 0. Unit 1 has a state
    // without a name and units 2 to 7 have no state, so these end up empty.
    pass.texture_states = {&stone, &unnamed};
    pass.depth_write = 0;
    pass.culling_mode = 1;
    pass.set_alpha_func(4, 128);
    pass.vertex_shader = 1;
    EXPECT_EQ(scene.set_render_pass(&pass), 0);
    EXPECT_EQ(scene.get_current_pass(), &pass);

    EXPECT_EQ(bound(0), textures.get_texture("stone")->get_d3d_texture());
    for (DWORD unit = 1; unit < 8; ++unit) EXPECT_EQ(bound(unit), nullptr) << "unit " << unit;
    EXPECT_EQ(render_state(D3DRS_ZENABLE), static_cast<DWORD>(D3DZB_TRUE));
    EXPECT_EQ(render_state(D3DRS_ZWRITEENABLE), static_cast<DWORD>(FALSE));
    EXPECT_EQ(render_state(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CW));
    EXPECT_EQ(render_state(D3DRS_ALPHATESTENABLE), static_cast<DWORD>(TRUE));
    EXPECT_EQ(render_state(D3DRS_ALPHAREF), 128u);
    EXPECT_EQ(render_state(D3DRS_FOGENABLE), static_cast<DWORD>(TRUE));
    EXPECT_EQ(render_state(D3DRS_FOGCOLOR), Color(0.5f, 0.25f, 1.0f, 1.0f).argb);
    IDirect3DVertexShader9* shader = nullptr;
    // GetVertexShader adds a reference as well, so a shader it returns has to be released.
    device()->GetVertexShader(&shader);
    EXPECT_NE(shader, nullptr);
    if (shader != nullptr) shader->Release();

    EXPECT_EQ(scene.set_render_pass(nullptr), -1);
    EXPECT_EQ(scene.get_current_pass(), &pass);
}

TEST_F(SceneRenderTest, ANullTextureStateLeavesItsUnitOffAndIsReportedOnce) {
    system->set_texture(0, true, std::string("grass"));
    RenderPass pass;
    pass.texture_states = {nullptr, &stone};
    // Applying the pass twice shows that the message appears only once. The null entry does not
    // fail the pass: the call returns 0 and stone still reaches unit 1.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(scene.set_render_pass(&pass), 0);
    EXPECT_EQ(bound(0), nullptr);
    EXPECT_EQ(bound(1), textures.get_texture("stone")->get_d3d_texture());
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_TRUE(boxes.any_contains("Can not specify texture state setting!"));
}

TEST_F(SceneRenderTest, EachRunOfOnePassIsAppliedOnceOpaqueBeforeBlended) {
    RenderPass first;
    RenderPass second;
    RenderPass blended;
    blended.source_blend = 5;
    blended.destination_blend = 6;
    // Neighbours alternate between two passes, so drawing in the order added would switch passes
    // six times; grouped by pass, two are enough.
    for (int i = 0; i < 6; ++i)
        add("opaque" + std::to_string(i), i % 2 ? &first : &second, Vector3(i * 3.0f, 0, 0));
    // Both blended nodes share one pass and form a single run, so a frame applies 2 + 1 = 3
    // passes.
    add("glass", &blended, Vector3(0, 0, 5));
    add("window", &blended, Vector3(0, 0, -5));
    add("unfinished", nullptr, Vector3(0, 0, 0));
    for (int frame = 0; frame < 2; ++frame) {
        // The log is emptied for each frame, so the second frame has to apply its three passes
        // anew.
        scene.applied.clear();
        EXPECT_EQ(scene.render(camera, viewport.get()), 1);
        ASSERT_EQ(scene.applied.size(), 3u) << "frame " << frame;
        EXPECT_NE(scene.applied[0], scene.applied[1]);
        EXPECT_TRUE(scene.applied[0] == &first || scene.applied[0] == &second);
        EXPECT_TRUE(scene.applied[1] == &first || scene.applied[1] == &second);
        EXPECT_EQ(scene.applied[2], &blended);
    }
    EXPECT_EQ(boxes.count(), 1u) << "the node without a pass is reported once";
    EXPECT_TRUE(boxes.any_contains("unfinished"));
}

}  // namespace
