/*
 * Runs entities through a whole scene on a null device: creation by name, attachment to nodes,
 * culling, queueing and drawing. The fixture starts the engine and sets up a scene manager, camera
 * and viewport; place then hangs an entity on a node, and rendering the scene fills the render
 * queue and the shared parameter queue. The tests compare those queues with what the device
 * received, such as draw counts, shader constant writes and world matrices. An entity needs a
 * render pass and a bounding box before it is rendered, so the tests set both first.
 */
#include "v3d/scene/entity.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "support/draw_recorder.h"
#include "v3d/core/camera.h"
#include "v3d/core/null_engine.h"
#include "v3d/core/render_window.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/skeleton.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_para_queue.h"
#include "v3d/scene/render_pass.h"

namespace {

using platform::d3d9::GetDeviceStats;
using platform::d3d9::ResetDeviceStats;
using v3d::AxisBox;
using v3d::Entity;
using v3d::Vector3;

std::string Prop(const char* name) { return (testsupport::ContentDir() / "Map" / "props" / name).string(); }
std::string Character() {
    return (testsupport::ContentDir() / "Characters" / "sample" / "character.tms").string();
}

class EntityTest : public enginetest::NullEngineTest {
protected:
    // The base fixture has to run first, and the engine must be initialised before get_root is
    // used. The render system is handed to the scene before anything is rendered. The camera
    // stands at z = -40 and looks at the origin, so entities placed near the origin are in view.
    void SetUp() override {
        NullEngineTest::SetUp();
        ASSERT_TRUE(v3d::initialise_engine(&params_));
        render_system = v3d::get_root()->get_render_system();
        scene = static_cast<v3d::OctreeSceneManager*>(v3d::get_root()->create_scene_manager("main"));
        scene->set_render_system(render_system);
        scene->build_partitions(AxisBox(Vector3(-512, -512, -512), Vector3(512, 512, 512)), 8, 8);
        camera = scene->create_camera("mcamera");
        camera->set_position(0, 10, -40);
        camera->look_at(0, 0, 0);
        viewport = render_system->get_render_window()->add_viewport(camera, 0, 0, 1024, 768, 0);
    }
    // Hangs the entity on a new child of the root node, named after the entity. The box written to
    // scratch is not used; the call is made with true because an entity's own box stays empty
    // until it is recomputed.
    v3d::OctreeSceneNode* place(Entity* entity, const Vector3& position) {
        v3d::OctreeSceneNode* node = scene->get_root_node()->create_child(entity->get_name());
        node->attach_object(entity);
        node->set_position(position);
        entity->get_bounding_box(scratch, true);
        return node;
    }
    // Searches for part of a message, so a test need not know the full text or which box came
    // first.
    bool any_box_contains(const std::string& text) const {
        for (const auto& box : boxes_.boxes)
            if (box.text.find(text) != std::string::npos) return true;
        return false;
    }

    v3d::RenderSystem* render_system = nullptr;
    v3d::OctreeSceneManager* scene = nullptr;
    v3d::Camera* camera = nullptr;
    v3d::Viewport* viewport = nullptr;
    // Entities are given the address of this pass, so it has to stay alive for as long as they are
    // rendered.
    v3d::RenderPass pass;
    AxisBox scratch;
};

TEST_F(EntityTest, EntitiesFromFilesMemoryAndMeshesUnderFreeNames) {
    Entity* rock = scene->create_entity("rock", Prop("static.tms"));
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(scene->get_entity("rock"), rock);
    EXPECT_EQ(rock->get_scene_manager(), scene);
    EXPECT_EQ(rock->get_render_pass(), nullptr);

    // The box stays empty until asked to recompute it, then keeps the mesh's box.
    AxisBox box;
    rock->get_bounding_box(box, false);
    EXPECT_EQ(box.minimum().x, 0);
    EXPECT_EQ(box.maximum().x, 0);
    rock->get_bounding_box(box, true);
    EXPECT_LT(box.minimum().x, box.maximum().x);
    AxisBox again;
    rock->get_bounding_box(again, false);
    EXPECT_EQ(again.maximum().x, box.maximum().x);
    // A box set by hand replaces the computed one and comes back unchanged as long as no
    // recomputation is asked for.
    rock->set_bounding_box(AxisBox(Vector3(-3, -2, -1), Vector3(1, 2, 3)));
    rock->get_bounding_box(again, false);
    EXPECT_EQ(again.minimum().y, -2);
    EXPECT_EQ(again.maximum().z, 3);

    // A taken name is refused for both ways of creating an entity, and the first owner keeps it. A
    // null mesh or a missing file also gives null, and the failed name is not left registered.
    EXPECT_EQ(scene->create_entity("rock", Prop("rigid.tms")), nullptr);
    EXPECT_TRUE(any_box_contains("Can not create many entities with same name[rock]"));
    EXPECT_EQ(scene->create_entity_from_mesh("rock", rock->get_mesh()), nullptr);
    EXPECT_EQ(scene->get_entity("rock"), rock);
    EXPECT_EQ(scene->create_entity_from_mesh("nothing", nullptr), nullptr);
    EXPECT_EQ(scene->create_entity("ghost", Prop("missing.tms")), nullptr);
    EXPECT_TRUE(any_box_contains("Create mesh object failed with name ghost."));
    EXPECT_EQ(scene->get_entity("ghost"), nullptr);

    std::ifstream file(Character(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. Binary mode above keeps the bytes exactly as they are in the file.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Entity* from_memory =
        scene->create_entity_from_memory("walker", bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_NE(from_memory, nullptr);
    EXPECT_NE(from_memory->get_skeleton(), nullptr);
    // The entity has no skeleton of its own here: it returns the one held by its mesh.
    EXPECT_EQ(from_memory->get_skeleton(), from_memory->get_mesh()->get_skeleton());

    // A second entity on the same file is an instance; both go their own way.
    Entity* twin = scene->create_entity("twin", Prop("static.tms"));
    ASSERT_NE(twin, nullptr);
    EXPECT_NE(twin->get_mesh(), rock->get_mesh());
    EXPECT_TRUE(scene->destroy_entity("twin"));
    // The name is gone after the first call, so destroying it again reports false.
    EXPECT_FALSE(scene->destroy_entity("twin"));
    EXPECT_TRUE(scene->destroy_entity("rock"));
    scene->destroy_all_entities();
    EXPECT_EQ(scene->get_entity("walker"), nullptr);
}

TEST_F(EntityTest, DestroyingAnEntityDetachesItFromItsNodes) {
    Entity* rock = scene->create_entity("rock", Prop("static.tms"));
    rock->set_render_pass(&pass);
    v3d::OctreeSceneNode* node = place(rock, Vector3(0, 0, 0));
    v3d::OctreeSceneNode* deeper = node->create_child("deeper");
    // The same entity now hangs on two nodes, one below the other, yet the queue is expected to
    // hold it once. Destroying it must clear both nodes.
    deeper->attach_object(rock);
    scene->render(camera, viewport);
    ASSERT_EQ(scene->get_render_queue().get_opaque_count(), 1u);
    EXPECT_TRUE(scene->destroy_entity("rock"));
    EXPECT_EQ(node->get_first_entity(), nullptr);
    EXPECT_EQ(deeper->get_first_entity(), nullptr);
    // Rendering again walks both nodes after the entity has been freed, so a pointer left behind
    // in either would be used here.
    scene->render(camera, viewport);
    EXPECT_EQ(scene->get_render_queue().get_opaque_count(), 0u);
}

TEST_F(EntityTest, EachSubMeshIsDrawnWithTheNodesWorldTransform) {
    Entity* rock = scene->create_entity("rock", Prop("static.tms"));
    rock->set_render_pass(&pass);
    v3d::OctreeSceneNode* node = place(rock, Vector3(4, 0, 6));
    node->set_scale(Vector3(2, 2, 2));
    // Clears the counters so that the draw count covers this single render.
    ResetDeviceStats(Device());
    scene->render(camera, viewport);
    const uint32_t pieces = rock->get_mesh()->get_submesh_count();
    ASSERT_GT(pieces, 0u);
    EXPECT_EQ(GetDeviceStats(Device())->drawCalls, pieces);
    v3d::Matrix4 world;
    node->get_world_transform(world);
    // The last draw's parameter is still in the shared queue: a piece that follows its frame
    // is drawn with the frame's matrix before the node's.
    const v3d::RenderParameter& last = v3d::RenderParaQueue::get_shared().get(pieces - 1);
    // The piece's matrix comes first in the product and the node's second, so a vertex passes
    // through its frame before the node's scale of 2 and move to (4, 0, 6). The result is written
    // over one of its own operands.
    if (last.own_matrix_flag) v3d::Matrix4::multiply(world, last.own_matrix, world);
    D3DMATRIX device_world;
    Device()->GetTransform(D3DTS_WORLD, &device_world);
    // Compares the bytes, so the matrix must match exactly, without a tolerance for rounding.
    EXPECT_EQ(std::memcmp(&device_world, world.m, sizeof(device_world)), 0);
}

TEST_F(EntityTest, SkinnedEntitiesAnimateWhileVisibleAndDrawThroughTheShader) {
    Entity* walker = scene->create_entity("walker", Character());
    ASSERT_NE(walker, nullptr);
    v3d::Skeleton* skeleton = walker->get_skeleton();
    ASSERT_NE(skeleton, nullptr);
    pass.vertex_shader = 1;
    walker->set_render_pass(&pass);
    v3d::OctreeSceneNode* node = place(walker, Vector3(0, 0, 0));
    skeleton->set_time(0);
    // Each render that shows the walker advances its skeleton by this frame time, so two renders
    // take it from 0 to 0.125 + 0.125 = 0.25.
    scene->set_frame_time(0.125f);
    ResetDeviceStats(Device());
    scene->render(camera, viewport);
    scene->render(camera, viewport);
    EXPECT_FLOAT_EQ(skeleton->get_time(), 0.25f);
    EXPECT_GT(GetDeviceStats(Device())->shaderConstantWrites, 0u);
    // Both renders are counted, since the counters were cleared before the first.
    EXPECT_EQ(GetDeviceStats(Device())->drawCalls, 2u * walker->get_mesh()->get_submesh_count());

    node->set_visible(0);
    scene->render(camera, viewport);
    EXPECT_FLOAT_EQ(skeleton->get_time(), 0.25f) << "a hidden node is not animated";
}

// Monsters and mesh NPCs draw rigid meshes on passes that ask for the skinning shader: with no
// bones to place them by, the shader would put them nowhere. Each piece must be drawn by the
// fixed pipeline at its frame's matrix times the node's.
TEST_F(EntityTest, RigidPiecesOnAShaderPassAreDrawnWithoutTheShaderAtTheirFrames) {
    Entity* mill = scene->create_entity("mill", Prop("rigid.tms"));
    ASSERT_NE(mill, nullptr);
    ASSERT_NE(mill->get_skeleton(), nullptr);
    pass.vertex_shader = 1;
    mill->set_render_pass(&pass);
    v3d::OctreeSceneNode* node = place(mill, Vector3(3, 0, 2));
    // The recorder has to exist before the render, as it notes the world matrix and the shader
    // state of each draw.
    testsupport::DrawRecorder recorder;
    scene->render(camera, viewport);

    const uint32_t pieces = mill->get_mesh()->get_submesh_count();
    ASSERT_EQ(pieces, 2u);
    ASSERT_EQ(recorder.draws.size(), pieces);
    v3d::Matrix4 world;
    node->get_world_transform(world);
    for (uint32_t i = 0; i < pieces; ++i) {
        // Entry i of the shared queue belongs to draw i, and the entries can still be read after
        // the render has ended. The same index therefore pairs what was queued with what reached
        // the device.
        const v3d::RenderParameter& parameter = v3d::RenderParaQueue::get_shared().get(i);
        EXPECT_FALSE(recorder.draws[i].shader) << "piece " << i;
        EXPECT_EQ(parameter.skinned_in_shader, 0) << "piece " << i;
        // Without a frame matrix the product below would not describe the piece, so the test stops
        // here instead of comparing.
        ASSERT_TRUE(parameter.own_matrix_flag) << "piece " << i;
        v3d::Matrix4 expected;
        v3d::Matrix4::multiply(expected, parameter.own_matrix, world);
        EXPECT_EQ(std::memcmp(&recorder.draws[i].world, expected.m, sizeof(D3DMATRIX)), 0) << "piece " << i;
    }
}

TEST_F(EntityTest, AMeshOfMoreThan128SubMeshesDrawsTheFirst128AndIsReportedOnce) {
    Entity* rock = scene->create_entity("rock", Prop("static.tms"));
    v3d::MeshManager* meshes = v3d::MeshManager::get_singleton();
    v3d::Mesh* many = meshes->create_mesh("many");
    // Adds the same sub-mesh 130 times, by pointer. That is two over the limit without loading a
    // larger file.
    for (int i = 0; i < 130; ++i) many->add_submesh(rock->get_mesh()->get_submesh(0));
    Entity* crowd = scene->create_entity_from_mesh("crowd", many);
    ASSERT_NE(crowd, nullptr);
    crowd->set_render_pass(&pass);
    // The box is set by hand, and the node is built here rather than with place, which would
    // recompute the box and replace this one.
    crowd->set_bounding_box(AxisBox(Vector3(-1, -1, -1), Vector3(1, 1, 1)));
    v3d::OctreeSceneNode* node = scene->get_root_node()->create_child("crowd");
    node->attach_object(crowd);
    ResetDeviceStats(Device());
    scene->render(camera, viewport);
    scene->render(camera, viewport);
    // Two renders of 128 draws make 256; without the limit there would be 260.
    EXPECT_EQ(GetDeviceStats(Device())->drawCalls, 2u * 128u);
    // Each match adds 1. Two renders went over the limit, so a count of 1 shows that the second
    // stayed silent.
    int reports = 0;
    for (const auto& box : boxes_.boxes)
        reports += box.text.find("more than 128 sub-meshes") != std::string::npos;
    EXPECT_EQ(reports, 1);
    // The borrowed pieces belong to the rock's mesh.
    for (uint32_t i = 0; i < 130; ++i) many->set_submesh(i, nullptr);
    scene->destroy_entity("crowd");
    meshes->remove_mesh("many");
}

}  // namespace
