/*
 * Drives mesh import, animation and drawing parameters on a null device. D3D9MeshManager turns a
 * file or a text in memory into a mesh stored by name, made of sub-meshes and a skeleton. Updating
 * the skeleton poses its frames, and the sub-meshes then pass frame matrices, bone palettes or
 * CPU-skinned vertices to a RenderParameter. Pose tests therefore set a time or a frame matrix,
 * call update, and only then read results. Loading a stored name again gives an instance that
 * shares buffers and frames but keeps its own time, so the order of updates matters there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "mesh_test_support.h"
#include "null_device_support.h"
#include "support/temp_dir.h"
#include "support/testdata.h"
#include "v3d/core/axis_box.h"
#include "v3d/core/oriented_box.h"
#include "v3d/d3d9/d3d9_base_buffer_manager.h"
#include "v3d/d3d9/d3d9_index_buffer.h"
#include "v3d/d3d9/d3d9_mesh.h"
#include "v3d/d3d9/d3d9_mesh_manager.h"
#include "v3d/d3d9/d3d9_skeleton.h"
#include "v3d/d3d9/d3d9_sub_mesh.h"
#include "v3d/d3d9/d3d9_tools.h"
#include "v3d/d3d9/d3d9_vertex_declaration.h"
#include "v3d/d3d9/render_parameter.h"
#include "v3d/d3d9/vertex_buffer.h"

namespace {

using namespace v3d;

std::string Sample(const std::string& relative) { return (testsupport::ContentDir() / relative).string(); }
const std::string kCharacter = "Characters/sample/character.tms";

// Gives each test a fresh device and fresh managers, so mesh names stored by one test are never
// found by another.
class MeshTest : public ::testing::Test {
protected:
    // An index past the end comes back from get_submesh as null, and the cast keeps it null.
    D3D9SubMesh* piece(Mesh* mesh, uint32_t index) {
        return static_cast<D3D9SubMesh*>(mesh->get_submesh(index));
    }
    D3D9Skeleton* skeleton(Mesh* mesh) { return static_cast<D3D9Mesh*>(mesh)->get_d3d9_skeleton(); }
    // The relative path doubles as the stored name, which is why loading the same path twice
    // yields an instance instead of a second import.
    Mesh* load(const std::string& relative) { return meshes.load_mesh(relative, Sample(relative), 0, 0); }
    // The first position of a buffer's vertex.
    static Vector3 Position(VertexBuffer* buffer, uint32_t vertex) {
        // This relies on the position being the first element of the vertex, with the vertex size
        // as the stride. The value is copied out before unlock, because the locked pointer must
        // not be used afterwards.
        Vector3 p;
        auto* bytes = static_cast<const char*>(buffer->lock(0, 0, BBLOCK_READONLY));
        std::memcpy(&p, bytes + static_cast<size_t>(vertex) * buffer->get_vertex_size(), sizeof p);
        buffer->unlock();
        return p;
    }

    // Members are built from top to bottom and destroyed in reverse: the managers go before the
    // device they were given, and the error box recorder outlives them all.
    v3dtest::ErrorBoxes boxes;
    v3dtest::NullDevice device;
    D3D9BaseBufferManager buffers{device.get()};
    D3D9MeshManager meshes{device.get()};
};

TEST_F(MeshTest, ImportedCharacterIsOneSkinnedPieceOnItsSkeleton) {
    Mesh* mesh = load(kCharacter);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->get_name(), kCharacter);
    EXPECT_EQ(meshes.get_mesh(kCharacter), mesh);
    ASSERT_EQ(mesh->get_submesh_count(), 1u);
    D3D9SubMesh* column = piece(mesh, 0);
    EXPECT_EQ(column->get_name(), "ColumnMesh");
    EXPECT_TRUE(column->is_skinned());
    EXPECT_FALSE(column->is_cpu_skinned());
    // Two influences need only one stored weight, as the second is the remainder to 1. That gives
    // the 40 bytes checked below: 12 + 4 + 4 + 12 + 8.
    EXPECT_EQ(column->get_influence_count(), 2u);
    EXPECT_EQ(column->get_vertex_count(), 32u);
    EXPECT_EQ(column->get_primitive_count(), 20u);
    // Position, one weight, four index bytes, normal, texture coordinates.
    EXPECT_EQ(column->get_vertex_buffer(0)->get_vertex_size(), 40u);
    // The buffer for CPU-skinned output exists even though this piece can be skinned in the
    // shader, and it has one entry for each source vertex.
    ASSERT_NE(column->get_skinned_vertices(), nullptr);
    EXPECT_EQ(column->get_skinned_vertices()->get_vertex_count(), 32u);
    D3D9Skeleton* bones = skeleton(mesh);
    ASSERT_EQ(bones, column->get_skeleton());
    EXPECT_EQ(bones->get_bone_count(), 2u);
    EXPECT_EQ(bones->get_animation_set_count(), 2u);
    const char* name = nullptr;
    // Success is 1 and failure is negative. With two sets the valid indices are 0 and 1, so 2 is
    // refused.
    EXPECT_EQ(bones->get_animation_set_name(1, &name), 1);
    EXPECT_STREQ(name, "Walk");
    EXPECT_LT(bones->get_animation_set_name(2, &name), 0);
    // Set 0 is current: Wave, one second long.
    EXPECT_FLOAT_EQ(bones->get_period(), 1.0f);
    // Every frame after its parent.
    const auto& frames = bones->get_frames();
    // Two bones but three frames: frame numbers and bone numbers are separate, and an index into
    // one list must not be used for the other.
    ASSERT_EQ(frames.size(), 3u);
    for (size_t i = 0; i < frames.size(); ++i) {
        // Starting at j = i also rules out a frame being its own parent, and frames without a
        // parent skip the loop. This order lets a single forward pass combine each frame with a
        // parent that is already done.
        for (size_t j = i; frames[i]->parent != nullptr && j < frames.size(); ++j) {
            EXPECT_NE(frames[j], frames[i]->parent);
        }
    }
}

TEST_F(MeshTest, SkeletonPlaysLoopsAndHolds) {
    Mesh* mesh = load(kCharacter);
    D3D9Skeleton* bones = skeleton(mesh);
    EXPECT_EQ(bones->is_playing(), 1);
    EXPECT_EQ(bones->is_loop(), 1);
    EXPECT_EQ(bones->is_finished(), 0);
    EXPECT_FLOAT_EQ(bones->get_time(), 0.0f);

    // Two half seconds land exactly on the one-second period of Wave. The time then reads 1.0 and
    // does not wrap to 0, and track 0 of the controller agrees.
    bones->update(0.5f, nullptr);
    bones->update(0.5f, nullptr);
    EXPECT_FLOAT_EQ(bones->get_time(), 1.0f);
    D3DXTRACK_DESC track{};
    bones->get_controller()->GetTrackDesc(0, &track);
    EXPECT_DOUBLE_EQ(track.Position, 1.0);

    // A quarter into Wave the arm is turned by 45 degrees: the palette moves the top of the
    // column (0, 2, 0) about the arm's joint at (0, 1, 0).
    bones->set_time(0.25f);
    // A step of zero adds no time but still poses the frames at the time just set.
    bones->update(0.0f, nullptr);
    Matrix4 palette[2];
    uint32_t count = 0;
    bones->compute_bone_palette(palette, count);
    ASSERT_EQ(count, 2u);
    Vector3 top;
    Matrix4::transform_coord(top, Vector3(0, 2, 0), palette[1]);
    // Relative to the joint the point is (0, 1, 0). Turned by 45 degrees it becomes (-0.7071,
    // 0.7071, 0), and adding the joint back gives (-0.7071, 1.7071, 0).
    EXPECT_NEAR(top.x, -std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(top.y, 1.0f + std::sqrt(0.5f), 1e-5);
    Vector3 bottom;
    // Wave leaves bone 0 alone, so a point at the foot of the column must stay where it was.
    Matrix4::transform_coord(bottom, Vector3(0.25f, 0, 0), palette[0]);
    EXPECT_NEAR(bottom.x, 0.25f, 1e-6);

    // Not playing: time still runs, the pose stays.
    bones->set_playing(0);
    bones->update(0.5f, nullptr);
    // 0.25 + 0.5 = 0.75: the clock moved on while the palette below is still the one from 0.25.
    EXPECT_FLOAT_EQ(bones->get_time(), 0.75f);
    Matrix4 held[2];
    bones->compute_bone_palette(held, count);
    EXPECT_EQ(held[1], palette[1]);
    bones->set_playing(1);

    // A missing set keeps the current one.
    EXPECT_LT(bones->set_animation("Run"), 0);
    EXPECT_FLOAT_EQ(bones->get_period(), 1.0f);

    // Play once through Walk (two seconds): past the end it holds at nine tenths.
    bones->set_loop(0);
    ASSERT_EQ(bones->set_animation("Walk"), 1);
    EXPECT_FLOAT_EQ(bones->get_period(), 2.0f);
    // 2.5 seconds is past the two-second period whatever time was left over from Wave.
    bones->add_time(2.5f);
    bones->update(0.0f, nullptr);
    // Nine tenths of the period is 0.9 * 2.0 = 1.8, and the hip's x of 0.9 is its place in Walk at
    // that moment.
    EXPECT_FLOAT_EQ(bones->get_time(), 1.8f);
    EXPECT_EQ(bones->is_finished(), 1);
    const Matrix4 hip = bones->get_frames()[1]->combined;
    EXPECT_NEAR(hip.m[3][0], 0.9f, 1e-5);
    // More time after the end must not move the held pose, so the matrix is compared exactly.
    bones->add_time(0.3f);
    bones->update(0.0f, nullptr);
    EXPECT_EQ(bones->get_frames()[1]->combined, hip);
    bones->reset();
    EXPECT_EQ(bones->is_finished(), 0);
    EXPECT_FLOAT_EQ(bones->get_time(), 0.0f);
}

TEST_F(MeshTest, StaticMeshesCombineTheirFramesWithoutController) {
    Mesh* mesh = load("Map/props/static.tms");
    ASSERT_NE(mesh, nullptr);
    D3D9Skeleton* bones = skeleton(mesh);
    ASSERT_NE(bones, nullptr);
    EXPECT_EQ(bones->get_controller(), nullptr);
    EXPECT_EQ(bones->get_bone_count(), 0u);
    EXPECT_EQ(bones->get_animation_set_count(), 0u);
    EXPECT_FLOAT_EQ(bones->get_period(), 0.0f);
    EXPECT_EQ(bones->set_animation("Open"), -1);
    const char* name = nullptr;
    EXPECT_EQ(bones->get_animation_set_name(0, &name), -1);
    // Without a controller update still succeeds, because combining the frames needs only their
    // own matrices.
    EXPECT_EQ(bones->update(0.1f, nullptr), 1);

    ASSERT_EQ(mesh->get_submesh_count(), 2u);
    RenderParameter parameter;
    piece(mesh, 0)->fill_render_parameter(parameter);
    EXPECT_EQ(parameter.own_matrix_flag, 1);
    // Translation sits in row 3 of the matrix, so m[3][0] is the x of the piece's frame.
    EXPECT_FLOAT_EQ(parameter.own_matrix.m[3][0], -2.0f);
    // The same parameter is filled again, so the second piece's matrix has to replace the first
    // one's.
    piece(mesh, 1)->fill_render_parameter(parameter);
    EXPECT_FLOAT_EQ(parameter.own_matrix.m[3][0], 2.0f);
    EXPECT_EQ(parameter.indexed, 1);
    EXPECT_EQ(parameter.primitive_count, 12u);
    // 12 triangles of three indices each make 36.
    EXPECT_EQ(parameter.index_count, 36u);

    // Boxes one unit wide either side of the two frames.
    AxisBox box;
    mesh->get_bounding_box(box, true, nullptr);
    EXPECT_FLOAT_EQ(box.minimum().x, -3.0f);
    EXPECT_FLOAT_EQ(box.maximum().x, 3.0f);
    OrientedBox oriented;
    mesh->get_oriented_box(oriented, true, nullptr);
    // Extents are half sizes: the box runs from -3 to 3 in x, so its extent is 3. In y, 0.25 means
    // half a unit of height.
    EXPECT_FLOAT_EQ(oriented.extents[0], 3.0f);
    EXPECT_FLOAT_EQ(oriented.extents[1], 0.25f);
}

TEST_F(MeshTest, RigidPiecesFollowTheirFramesAndCanShare) {
    Mesh* mesh = load("Map/props/rigid.tms");
    ASSERT_NE(mesh, nullptr);
    D3D9Skeleton* bones = skeleton(mesh);
    ASSERT_EQ(bones->set_animation("Open"), 1);
    // Half of the -90 degree turn is -45 degrees, so m[1][1] is its cosine, 0.7071, and m[1][2]
    // its sine, -0.7071.
    bones->update(0.5f, nullptr);
    D3D9SubMesh* base = piece(mesh, 0);
    D3D9SubMesh* lid = piece(mesh, 1);
    RenderParameter parameter;
    lid->fill_render_parameter(parameter);
    // Halfway through the turn of -90 degrees about x, at the hinge (0, 0.5, 1).
    EXPECT_NEAR(parameter.own_matrix.m[1][1], std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(parameter.own_matrix.m[1][2], -std::sqrt(0.5f), 1e-5);
    EXPECT_FLOAT_EQ(parameter.own_matrix.m[3][2], 1.0f);
    const Matrix4 lid_matrix = parameter.own_matrix;

    // The base takes over the lid's matrix on top of its own (identity), then goes back.
    Matrix4 own;
    // The piece is updated after each change of sharing and before its matrix is read, so that
    // what is read reflects the change.
    base->update(0.0f);
    base->get_frame_matrix(own);
    EXPECT_EQ(base->share_animation(lid), 1);
    base->update(0.0f);
    Matrix4 shared;
    base->get_frame_matrix(shared);
    EXPECT_EQ(shared, lid_matrix);
    EXPECT_EQ(base->unshare_animation(), 1);
    base->update(0.0f);
    Matrix4 back;
    base->get_frame_matrix(back);
    EXPECT_EQ(back, own);

    // A piece without skeleton has nothing to share.
    D3D9Mesh plain;
    auto* loose = new D3D9SubMesh(nullptr, nullptr);
    plain.add_submesh(loose);
    // A refused share must leave the base as it was, which the unchanged matrix below confirms.
    EXPECT_EQ(base->share_animation(loose), -1);
    base->update(0.0f);
    base->get_frame_matrix(back);
    EXPECT_EQ(back, own);
}

TEST_F(MeshTest, SkinsBeyondThePaletteKeepGlobalBonesAndSkinOnTheCpu) {
    // 90 bones: more than the 83 the shader holds. The triangle follows bone 89.
    const std::string text = SkinnedTrianglesFile(90, {"B89"});
    Mesh* mesh = meshes.load_mesh_from_memory("wide", text.data(), static_cast<uint32_t>(text.size()), 2, 0);
    ASSERT_NE(mesh, nullptr);
    D3D9SubMesh* triangle = piece(mesh, 0);
    EXPECT_TRUE(triangle->is_cpu_skinned());
    D3D9Skeleton* bones = skeleton(mesh);
    MeshFrame* b89 = nullptr;
    for (MeshFrame* frame : bones->get_frames()) {
        // Frames may have no name, so the pointer is tested before strcmp reads it.
        if (frame->Name != nullptr && std::strcmp(frame->Name, "B89") == 0) b89 = frame;
    }
    ASSERT_NE(b89, nullptr);
    // This moves the frame's local matrix up by 5. The change reaches the vertices only once
    // update has combined the frames.
    b89->TransformationMatrix.m[3][1] = 5.0f;
    bones->update(0.0f, nullptr);

    RenderParameter parameter;
    // Shader skinning is requested but cannot be met with 90 bones, so filling the parameter
    // clears the flag and puts the CPU-skinned buffer in stream 0.
    parameter.skinned_in_shader = 1;
    triangle->fill_render_parameter(parameter);
    EXPECT_EQ(parameter.skinned_in_shader, 0);
    ASSERT_EQ(parameter.vertex_buffers[0], triangle->get_skinned_vertices());
    EXPECT_FLOAT_EQ(Position(parameter.vertex_buffers[0], 1).x, 1.0f);
    EXPECT_FLOAT_EQ(Position(parameter.vertex_buffers[0], 1).y, 5.0f);
    EXPECT_EQ(triangle->get_bone_count(), 90u);
}

TEST_F(MeshTest, EachSkinnedPieceKeepsItsOwnSkin) {
    const std::string text = SkinnedTrianglesFile(3, {"B1", "B2"});
    Mesh* mesh = meshes.load_mesh_from_memory("two", text.data(), static_cast<uint32_t>(text.size()), 2, 0);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->get_submesh_count(), 2u);
    D3D9Skeleton* bones = skeleton(mesh);
    EXPECT_EQ(bones->get_skin_count(), 2u);
    // Frame 2 is B1 and frame 3 is B2, one more than their bone numbers.
    bones->get_frames()[2]->TransformationMatrix.m[3][0] = 3.0f;  // B1
    bones->get_frames()[3]->TransformationMatrix.m[3][2] = 7.0f;  // B2
    bones->update(0.0f, nullptr);
    for (uint32_t i = 0; i < 2; ++i) {
        RenderParameter parameter;
        piece(mesh, i)->fill_render_parameter(parameter);
        const Vector3 p = Position(parameter.vertex_buffers[0], 0);
        // Piece 0 follows B1 and moves only in x, to 3; piece 1 follows B2 and moves only in z, to
        // 7. A skin shared by mistake would show up as the other piece's offset.
        EXPECT_FLOAT_EQ(p.x, i == 0 ? 3.0f : 0.0f) << i;
        EXPECT_FLOAT_EQ(p.z, i == 0 ? 0.0f : 7.0f) << i;
    }
    // In the shader the palette goes along with the influence count.
    RenderParameter shaded;
    shaded.skinned_in_shader = 1;
    piece(mesh, 1)->fill_render_parameter(shaded);
    EXPECT_EQ(shaded.skinned_in_shader, 1);
    // The whole palette of three bones is passed although each vertex follows one bone. B2 is
    // entry 2 here, while its frame is number 3.
    EXPECT_EQ(shaded.bone_matrix_count, 3u);
    EXPECT_EQ(shaded.influence_count, 1u);
    EXPECT_FLOAT_EQ(shaded.bone_matrices[2].m[3][2], 7.0f);
}

TEST_F(MeshTest, SecondLoadIsAnInstanceWithItsOwnTime) {
    Mesh* stored = load(kCharacter);
    Mesh* instance = load(kCharacter);
    ASSERT_NE(instance, nullptr);
    ASSERT_NE(instance, stored);
    EXPECT_TRUE(instance->is_instance());
    EXPECT_EQ(meshes.get_mesh(kCharacter), stored);
    ASSERT_EQ(instance->get_submesh_count(), stored->get_submesh_count());
    // The sub-mesh objects differ, but the vertex and index buffers behind them are the same, so
    // writing to a buffer would change both copies.
    EXPECT_NE(instance->get_submesh(0), stored->get_submesh(0));
    EXPECT_EQ(instance->get_submesh(0)->get_vertex_buffer(0), stored->get_submesh(0)->get_vertex_buffer(0));
    EXPECT_EQ(instance->get_submesh(0)->get_index_buffer(), stored->get_submesh(0)->get_index_buffer());
    skeleton(instance)->update(0.4f, nullptr);
    EXPECT_FLOAT_EQ(skeleton(instance)->get_time(), 0.4f);
    EXPECT_FLOAT_EQ(skeleton(stored)->get_time(), 0.0f);
    EXPECT_EQ(skeleton(instance)->get_animation_set_count(), 2u);
    // Removing a shared piece from the instance leaves the stored mesh whole.
    EXPECT_EQ(instance->remove_submesh(0), 1);
    EXPECT_EQ(stored->get_submesh_count(), 1u);
    // Looking up the name finds the stored mesh, so the instance is destroyed through its pointer.
    // A null pointer is refused.
    EXPECT_TRUE(meshes.destroy_mesh("", &instance));
    EXPECT_FALSE(meshes.destroy_mesh("", nullptr));

    // A stored mesh without pieces is its own instance.
    Mesh* empty = meshes.create_mesh("empty");
    EXPECT_EQ(meshes.create_mesh("empty"), empty);
    // A name already stored wins over the path, so a file that does not exist is no failure here.
    EXPECT_EQ(meshes.load_mesh("empty", "nowhere.tms", 0, 0), empty);
    EXPECT_TRUE(meshes.remove_mesh("empty"));
    EXPECT_FALSE(meshes.remove_mesh("empty"));
}

// Copies of one file share its frames: a frame one copy's set moved and another copy's set does
// not animate (Walk moves the hip, Wave only the arm) is back in its modelled place for the other.
TEST_F(MeshTest, InstancesPoseFramesTheirSetLeavesAsModelled) {
    Mesh* first = load(kCharacter);
    Mesh* second = load(kCharacter);
    ASSERT_NE(second, nullptr);
    // With looping off, 2.5 seconds into Walk holds at 1.8, which leaves the hip at x = 0.9 in the
    // shared frames.
    skeleton(first)->set_loop(0);
    ASSERT_EQ(skeleton(first)->set_animation("Walk"), 1);
    skeleton(first)->add_time(2.5f);
    skeleton(first)->update(0.0f, nullptr);
    ASSERT_NEAR(skeleton(first)->get_frames()[1]->combined.m[3][0], 0.9f, 1e-5);

    ASSERT_EQ(skeleton(second)->set_animation("Wave"), 1);
    // Shared frames carry the pose of whichever copy was updated last, so each copy has to be
    // updated right before its frames are read or drawn.
    skeleton(second)->update(0.0f, nullptr);
    EXPECT_NEAR(skeleton(second)->get_frames()[1]->combined.m[3][0], 0.0f, 1e-6);
    // The first copy, drawn again, still holds its own pose.
    skeleton(first)->update(0.0f, nullptr);
    EXPECT_NEAR(skeleton(first)->get_frames()[1]->combined.m[3][0], 0.9f, 1e-5);
    EXPECT_TRUE(meshes.destroy_mesh("", &second));
}

TEST_F(MeshTest, SubMeshListAndPrimitiveCounts) {
    auto* declaration = new D3D9VertexDeclaration(device.get());
    // Arguments start with stream and byte offset. Stream 0 holds 12 bytes of position and 12 of
    // normal, 24 in all; stream 1 holds two floats, 8 bytes. Stream 2 is not declared and so has
    // no buffer.
    declaration->add_element(0, 0, VET_FLOAT3, VES_POSITION, 0);
    declaration->add_element(0, 12, VET_FLOAT3, VES_NORMAL, 0);
    declaration->add_element(1, 0, VET_FLOAT2, VES_TEXTURE_COORDINATES, 0);
    Mesh* mesh = meshes.create_mesh("made");
    SubMesh* made = meshes.create_submesh(mesh, declaration, 50, 100, 0, false, true, false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->get_vertex_buffer(0)->get_vertex_size(), 24u);
    EXPECT_EQ(made->get_vertex_buffer(1)->get_vertex_size(), 8u);
    EXPECT_EQ(made->get_vertex_buffer(2), nullptr);
    // 50 triangles need 50 * 3 = 150 indices, and 16 bits are enough to address 100 vertices.
    EXPECT_EQ(made->get_index_buffer()->get_index_count(), 150u);
    EXPECT_FALSE(made->get_index_buffer()->is_32bit());
    EXPECT_EQ(made->get_primitive_count(), 50u);
    EXPECT_EQ(mesh->get_submesh_count(), 1u);

    // Without indices the count follows the primitive type.
    auto* strip_declaration = new D3D9VertexDeclaration(device.get());
    strip_declaration->add_element(0, 0, VET_FLOAT3, VES_POSITION, 0);
    SubMesh* strip = meshes.create_submesh(mesh, strip_declaration, 0, 10, 0, false, false, false);
    // In type 4 each vertex after the second adds a triangle: 10 - 2 = 8.
    strip->set_primitive_type(4);
    EXPECT_EQ(strip->get_primitive_count(), 8u);
    RenderParameter parameter;
    strip->fill_render_parameter(parameter);
    EXPECT_EQ(parameter.indexed, 0);
    EXPECT_EQ(parameter.primitive_count, 8u);
    EXPECT_EQ(parameter.vertex_count, 10u);
    // Type 3 takes three separate vertices for each triangle, so 10 / 3 gives 3 and the last
    // vertex is left over.
    strip->set_primitive_type(3);
    EXPECT_EQ(strip->get_primitive_count(), 3u);

    EXPECT_EQ(mesh->get_submesh(5), nullptr);
    EXPECT_EQ(mesh->set_submesh(5, nullptr), -1);
    EXPECT_EQ(mesh->remove_submesh(5), -1);
    // A null piece is accepted and counted, so code walking the list can meet one.
    EXPECT_EQ(mesh->add_submesh(nullptr), 1);
    EXPECT_EQ(mesh->get_submesh_count(), 3u);
    // The null entry at index 2 goes first. Removing index 0 then moves the strip down from 1 to
    // 0.
    EXPECT_EQ(mesh->remove_submesh(2), 1);
    EXPECT_EQ(mesh->remove_submesh(0), 1);
    EXPECT_EQ(mesh->get_submesh(0), strip);

    // A sub-mesh without streams has no box.
    D3D9Mesh lone;
    auto* bare = new D3D9SubMesh(nullptr, nullptr);
    lone.add_submesh(bare);
    AxisBox box;
    EXPECT_EQ(bare->get_bounding_box(box, nullptr), -1);
    EXPECT_TRUE(boxes.any_contains("m_vertex_data is emtpy"));
    D3D9Mesh nothing;
    // The box is passed in again after the failed call above, and a mesh without pieces sets it to
    // zero.
    nothing.get_bounding_box(box, true, nullptr);
    EXPECT_EQ(box.minimum().x, 0.0f);
    EXPECT_EQ(box.maximum().y, 0.0f);
}

TEST_F(MeshTest, CharacterBoxFollowsThePose) {
    Mesh* mesh = load(kCharacter);
    AxisBox rest;
    mesh->get_bounding_box(rest, true, nullptr);
    EXPECT_FLOAT_EQ(rest.minimum().y, 0.0f);
    EXPECT_FLOAT_EQ(rest.maximum().y, 2.0f);
    // Half way through Wave the arm lies flat: the top ring, one unit above the joint, now lies
    // one unit to its left, its quarter-unit width standing up to y = 1.25.
    skeleton(mesh)->set_time(0.5f);
    skeleton(mesh)->update(0.0f, nullptr);
    AxisBox posed;
    // At half a second the turn is 90 degrees: the top centre (0, 2, 0) goes about (0, 1, 0) to
    // (-1, 1, 0), and a ring point at x = 0.25 ends at y = 1.25.
    mesh->get_bounding_box(posed, true, nullptr);
    EXPECT_NEAR(posed.minimum().x, -1.0f, 1e-4);
    EXPECT_NEAR(posed.maximum().y, 1.25f, 1e-4);
}

TEST_F(MeshTest, FilesThatCannotBeImportedStoreNothing) {
    // The mesh announces three vertices but lists one, so parsing fails partway through.
    const std::string garbage = "xof 0303txt 0032\nFrame { Mesh { 3; 0;0;0;; } }";
    EXPECT_EQ(
        meshes.load_mesh_from_memory("bad", garbage.data(), static_cast<uint32_t>(garbage.size()), 2, 0),
        nullptr);
    EXPECT_EQ(meshes.get_mesh("bad"), nullptr);
    // This text is well formed but contains no mesh, and that is refused as well.
    const std::string frames_only = "xof 0303txt 0032\nFrame A { }";
    EXPECT_EQ(meshes.load_mesh_from_memory("bad", frames_only.data(),
                                           static_cast<uint32_t>(frames_only.size()), 2, 0),
              nullptr);
    EXPECT_EQ(meshes.load_mesh("missing", Sample("Characters/sample/none.tms"), 0, 0), nullptr);
    EXPECT_EQ(meshes.get_mesh("missing"), nullptr);
    // Three loads failed, each expected to report itself; a load may show more than one box.
    EXPECT_GE(boxes.count(), 3u);
}

// The real files through the whole importer: every piece has vertices to draw (files with
// declaration data have no vertex format), and only the two broken files are refused.
TEST_F(MeshTest, RealFilesImportThroughTheEngine) {
    // Stops the test here when the folder is absent, since directory_iterator would throw on a
    // missing path.
    ASSERT_TRUE(testsupport::TestdataFound());
    const auto folder = testsupport::TestdataDir() / "x";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name == "README.md") continue;
        Mesh* mesh = meshes.load_mesh(name, entry.path().string(), 0, 0);
        const bool broken = name == "empty.x" || name == "OV_GetNextToken";
        // Checks both directions: a good file that fails and a broken one that loads both stop the
        // test, so mesh is not null past the next line.
        ASSERT_EQ(mesh == nullptr, broken) << name;
        if (broken) continue;
        for (SubMesh* submesh : mesh->get_submeshes()) {
            EXPECT_GT(submesh->get_vertex_count(), 0u) << name;
            EXPECT_GT(submesh->get_primitive_count(), 0u) << name;
        }
        AxisBox box;
        // The box values are not checked; the call makes sure bounds can be computed for each real
        // vertex layout.
        mesh->get_bounding_box(box, true, nullptr);
    }
}

}  // namespace
