/*
 * Checks scene nodes: their transforms, children, attachments and membership in grid cells. An
 * attached entity decides much of the behaviour: without one a node answers identity transforms
 * and passes nothing on to its children's world transforms, though its position still counts in
 * their world positions. Most tests share the scene and entity of NodeFixture. The last one joins
 * nodes to a cell by hand and checks that both sides of a membership stay in step as nodes leave.
 */
#include <gtest/gtest.h>

#include <functional>

#include "v3d/core/math_functions.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/octree_space_partition.h"

namespace {

using v3d::Entity;
using v3d::Matrix4;
using v3d::OctreeSceneNode;
using v3d::OctreeSpacePartition;
using v3d::Quaternion;
using v3d::Vector3;

// The tolerance is absolute and per element, because the expected products may round differently
// from the node's own.
void ExpectMatrixNear(const Matrix4& actual, const Matrix4& expected) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(actual.m[r][c], expected.m[r][c], 1e-5f) << r << "," << c;
}

struct NodeFixture : ::testing::Test {
    // Declared first, because root is read from it and entity is given its address.
    v3d::OctreeSceneManager scene;
    OctreeSceneNode* root = scene.get_root_node();
    Entity entity{"rock", nullptr, &scene};
};

TEST_F(NodeFixture, ANodeWithoutEntityAnswersIdentitiesAndNoPass) {
    OctreeSceneNode* node = root->create_child("empty");
    node->set_position(Vector3(5, 6, 7));
    node->set_scale(Vector3(2, 2, 2));
    Matrix4 out;
    // The call succeeds even without an entity; the position and scale set above are simply left
    // out of the answer.
    ASSERT_TRUE(node->get_local_transform(out));
    EXPECT_EQ(out, Matrix4::identity());
    ASSERT_TRUE(node->get_world_transform(out));
    EXPECT_EQ(out, Matrix4::identity());
    EXPECT_EQ(node->get_render_pass(), nullptr);
}

TEST_F(NodeFixture, LocalTransformIsPreScaleRotationPositionPost) {
    OctreeSceneNode* node = root->create_child("n");
    node->attach_object(&entity);
    const Quaternion turn(v3d::HALF_PI, Vector3::UNIT_Y);
    node->set_orientation(turn);
    node->set_scale(Vector3(2, 3, 4));
    node->set_position(Vector3(10, 20, 30));
    // The translation sits in row 3, so a product applies its left factor first: pre-matrix,
    // scale, rotation, then post-matrix.
    Matrix4 pre = Matrix4::make_rotation_x(0.3f);
    pre.m[3][0] = 99;  // replaced by the node's position
    Matrix4 post = Matrix4::identity();
    post.m[3][0] = 1;  // kept: the post-matrix comes after the position
    post.m[3][2] = 2;
    node->set_pre_matrix(&pre);
    node->set_post_matrix(&post);

    Matrix4 rotation;
    turn.to_rotation_matrix(rotation);
    Matrix4 expected;
    Matrix4::multiply(expected, pre, Matrix4::make_scaling(2, 3, 4));
    // The result is written over the first factor, so multiply has to work in place.
    Matrix4::multiply(expected, expected, rotation);
    // The position replaces the translation row rather than adding to it, which discards the 99
    // set in the pre-matrix.
    expected.m[3][0] = 10;
    expected.m[3][1] = 20;
    expected.m[3][2] = 30;
    Matrix4::multiply(expected, expected, post);
    Matrix4 out;
    node->get_local_transform(out);
    ExpectMatrixNear(out, expected);
    // The post-matrix does not rotate, so its translation adds to the position: 11 in x and 32 in
    // z.
    EXPECT_FLOAT_EQ(out.m[3][0], 10 + 1);
    EXPECT_FLOAT_EQ(out.m[3][2], 30 + 2);

    Matrix4 copy;
    EXPECT_TRUE(node->get_post_matrix(copy));
    EXPECT_EQ(copy, post);
    // Null clears this matrix alone: its getter then returns false, while the pre-matrix stays
    // set.
    node->set_post_matrix(nullptr);
    EXPECT_FALSE(node->get_post_matrix(copy));
    EXPECT_TRUE(node->get_pre_matrix(copy));
    EXPECT_EQ(copy, pre);
}

TEST_F(NodeFixture, WorldPositionSumsPositionsWhateverTheParentsRotation) {
    OctreeSceneNode* parent = root->create_child("parent");
    OctreeSceneNode* child = parent->create_child("child");
    parent->set_position(Vector3(100, 0, 0));
    // If the turn and the scale of 5 were applied, the child would end up elsewhere; the expected
    // (101, 2, 3) is a plain sum.
    parent->set_orientation(Quaternion(1.0f, Vector3::UNIT_Y));
    parent->set_scale(Vector3(5, 5, 5));
    child->set_position(Vector3(1, 2, 3));
    Vector3 world;
    child->get_world_position(world);
    EXPECT_EQ(world.x, 101);
    EXPECT_EQ(world.y, 2);
    EXPECT_EQ(world.z, 3);
    Vector3 own;
    child->get_own_position(own);
    EXPECT_EQ(own.x, 1);

    // A parent without an entity passes no transform on; one with an entity does.
    child->attach_object(&entity);
    Matrix4 child_world;
    Matrix4 child_local;
    child->get_world_transform(child_world);
    child->get_local_transform(child_local);
    // No parent matrix is multiplied in, so the two can be compared exactly.
    EXPECT_EQ(child_world, child_local);
    Entity parent_entity("parent", nullptr, &scene);
    parent->attach_object(&parent_entity);
    Matrix4 parent_world;
    parent->get_world_transform(parent_world);
    Matrix4 expected;
    Matrix4::multiply(expected, child_local, parent_world);
    child->get_world_transform(child_world);
    ExpectMatrixNear(child_world, expected);
}

// The world transform is kept between reads: every change above a node still reaches it.
TEST_F(NodeFixture, AKeptWorldTransformFollowsEveryChangeAbove) {
    OctreeSceneNode* top = root->create_child("top");
    OctreeSceneNode* middle = top->create_child("middle");
    OctreeSceneNode* leaf = middle->create_child("leaf");
    Entity top_entity("top", nullptr, &scene);
    Entity middle_entity("middle", nullptr, &scene);
    top->attach_object(&top_entity);
    middle->attach_object(&middle_entity);
    leaf->attach_object(&entity);
    leaf->set_position(Vector3(1, 0, 0));
    middle->set_position(Vector3(0, 10, 0));
    // Builds the expected value from the leaf's local matrix and its parent's world matrix, then
    // reads the leaf twice: the first read may recompute, and the second has to return the kept
    // value unchanged.
    const auto expect_leaf_world = [&](const char* after) {
        Matrix4 leaf_local;
        Matrix4 middle_world;
        Matrix4 expected;
        leaf->get_local_transform(leaf_local);
        middle->get_world_transform(middle_world);
        Matrix4::multiply(expected, leaf_local, middle_world);
        Matrix4 out;
        leaf->get_world_transform(out);
        SCOPED_TRACE(after);
        ExpectMatrixNear(out, expected);
        leaf->get_world_transform(out);
        ExpectMatrixNear(out, expected);
    };
    expect_leaf_world("first read");

    top->set_position(Vector3(100, 0, 0));
    Matrix4 out;
    // The leaf is read before the helper asks middle for its transform, so it has to notice a
    // change two levels up by itself. The fixed numbers, 1 + 100 and 10, also check middle's
    // matrix, which the helper takes as given.
    leaf->get_world_transform(out);
    EXPECT_FLOAT_EQ(out.m[3][0], 101) << "a moved grandparent moves the leaf";
    EXPECT_FLOAT_EQ(out.m[3][1], 10);
    expect_leaf_world("grandparent moved");
    top->set_orientation(Quaternion(v3d::HALF_PI, Vector3::UNIT_Y));
    expect_leaf_world("grandparent turned");
    top->set_scale(Vector3(2, 2, 2));
    expect_leaf_world("grandparent scaled");
    Matrix4 pre = Matrix4::make_rotation_x(0.5f);
    middle->set_pre_matrix(&pre);
    expect_leaf_world("parent's pre-matrix");
    Matrix4 post = Matrix4::identity();
    post.m[3][2] = 7;
    top->set_post_matrix(&post);
    expect_leaf_world("grandparent's post-matrix");

    // A parent that loses its entity passes nothing on; it passes its transform again with one.
    middle->detach_object("middle");
    Matrix4 leaf_local;
    leaf->get_local_transform(leaf_local);
    leaf->get_world_transform(out);
    // The chain stops at middle, so top's transform does not reach the leaf either.
    EXPECT_EQ(out, leaf_local);
    middle->attach_object(&middle_entity);
    expect_leaf_world("parent given an entity again");
    leaf->set_position(Vector3(0, 0, 3));
    expect_leaf_world("leaf moved");
}

TEST_F(NodeFixture, ChildrenByNameAndTheirDestruction) {
    OctreeSceneNode* a = root->create_child("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(root->create_child("a"), nullptr);
    EXPECT_EQ(root->get_child("a"), a);
    EXPECT_EQ(a->get_parent(), root);
    EXPECT_EQ(a->get_scene_manager(), &scene);
    a->create_child("a1")->create_child("a11");
    EXPECT_TRUE(scene.has_scene_node("a"));
    EXPECT_EQ(scene.get_scene_node("a1"), nullptr) << "only the root's children are found by name";
    EXPECT_FALSE(root->destroy_child("missing"));
    EXPECT_TRUE(a->destroy_child("a1"));
    EXPECT_EQ(a->get_child("a1"), nullptr);

    // destroy_all on a live node leaves no deleted child behind in its map.
    a->create_child("b");
    a->attach_object(&entity);
    // The entity is a fixture member, so destroy_all may detach it but not delete it. Creating "b"
    // again works only if the name has left the map, since a name in use gives null.
    a->destroy_all();
    EXPECT_TRUE(a->get_children().empty());
    EXPECT_EQ(a->get_attached_count(), 0);
    EXPECT_EQ(a->create_child("b") != nullptr, true);
}

TEST_F(NodeFixture, AttachingAndDetaching) {
    OctreeSceneNode* node = root->create_child("n");
    Entity other("another", nullptr, &scene);
    // The result is the number of objects attached afterwards, or -1 for null.
    EXPECT_EQ(node->attach_object(&entity), 1);
    EXPECT_EQ(node->attach_object(&other), 2);
    EXPECT_EQ(node->attach_object(nullptr), -1);
    EXPECT_EQ(node->get_first_entity(), &other) << "first in name order";
    EXPECT_EQ(node->get_attached_object("rock"), &entity);
    EXPECT_FALSE(node->detach_object("missing"));
    EXPECT_TRUE(node->detach_object("another"));
    EXPECT_EQ(node->get_attached_count(), 1);
    EXPECT_EQ(node->get_first_entity(), &entity);
    EXPECT_EQ(node->get_attached_object("another"), nullptr);
}

TEST_F(NodeFixture, MovesAndAttachmentsMarkTheNodeForPlacement) {
    OctreeSceneNode* node = root->create_child("n");
    EXPECT_TRUE(node->is_moved()) << "a new node is placed at the first update";
    // Order matters for the last two entries: the detach needs the entity that the attach before
    // it put there.
    const std::function<void()> changes[] = {
        [&] { node->set_position(Vector3(1, 0, 0)); },
        [&] { node->set_orientation(Quaternion(0.5f, Vector3::UNIT_Y)); },
        [&] { node->rotate(Quaternion(0.5f, Vector3::UNIT_Y)); },
        [&] { node->set_scale(Vector3(2, 2, 2)); },
        [&] { node->attach_object(&entity); },
        [&] { node->detach_object("rock"); },
    };
    for (const auto& change : changes) {
        // Cleared each time, so a mark left by the previous change cannot pass for this one's.
        node->clear_moved();
        change();
        EXPECT_TRUE(node->is_moved());
    }
    node->clear_moved();
    // The qualified call bypasses the octree node's version and its mark, so code that moves a
    // node in the grid has to use the derived method.
    node->SceneNode::set_position(Vector3(3, 3, 3));
    EXPECT_FALSE(node->is_moved()) << "the plain scene node only stores the value";
}

TEST(OctreeSpacePartition, RemovingFillsTheGapAndTellsTheMovedNode) {
    // Declared before the nodes so that it outlives them, as their memberships point to it.
    OctreeSpacePartition cell(v3d::AxisBox(Vector3(0, 0, 0), Vector3(1, 1, 1)));
    OctreeSceneNode first("first", nullptr, nullptr);
    OctreeSceneNode second("second", nullptr, nullptr);
    OctreeSceneNode third("third", nullptr, nullptr);
    // add_node returns the slot it used, here 0, 1 and 2, and the node records it with the cell.
    // leave_grid relies on that pair to remove the right entry.
    for (OctreeSceneNode* node : {&first, &second, &third}) node->add_membership(&cell, cell.add_node(node));
    ASSERT_EQ(cell.get_count(), 3u);

    // Freeing slot 0 moves the last entry, third, from slot 2 into it. Nothing else shifts, but
    // the order of a cell's nodes is not kept.
    first.leave_grid();
    ASSERT_EQ(cell.get_count(), 2u);
    EXPECT_EQ(cell.get_node(0), &third);
    EXPECT_EQ(cell.get_node(1), &second);
    EXPECT_EQ(first.get_membership_count(), 0u);

    // The third node's recorded index was updated to 0: leaving now removes the right entry.
    third.leave_grid();
    ASSERT_EQ(cell.get_count(), 1u);
    EXPECT_EQ(cell.get_node(0), &second);
    second.leave_grid();
    EXPECT_EQ(cell.get_count(), 0u);
    // Removing from an empty cell does nothing, so the count does not wrap below zero.
    cell.remove_node(0);
    EXPECT_EQ(cell.get_count(), 0u);

    // Freed entries are reused before the list grows.
    EXPECT_EQ(cell.add_node(&first), 0u);
}

}  // namespace
