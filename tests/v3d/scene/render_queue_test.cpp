/*
 * Checks render passes and the queue that groups renderables by them. The queue tests make nodes
 * through QueueFixture, add them, call sort() where order matters and read the two lists back.
 * add() picks the list from the pass's blend factors; sort() orders opaque entries by pass and
 * blended ones by tag, distance, pass and order of adding. ReversedPasses supplies passes whose
 * address order and creation order disagree, so a sort by pointer would fail.
 */
#include "v3d/scene/render_queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "v3d/core/camera.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"

namespace {

using v3d::Entity;
using v3d::OctreeSceneNode;
using v3d::RenderPass;
using v3d::RenderQueue;
using v3d::Vector3;

TEST(RenderPass, DefaultsAlphaFunctionAndBlending) {
    RenderPass pass;
    EXPECT_FALSE(pass.is_blended());
    EXPECT_EQ(pass.source_blend, 1);
    EXPECT_EQ(pass.destination_blend, 0);
    EXPECT_EQ(pass.depth_test, 1);
    EXPECT_EQ(pass.depth_write, 1);
    EXPECT_EQ(pass.vertex_shader, 0);
    EXPECT_EQ(pass.depth_function, 3);
    EXPECT_EQ(pass.alpha_function, 7);
    EXPECT_EQ(pass.culling_mode, 2);
    EXPECT_EQ(pass.blend_colour.argb, 0xFFFFFFFFu);
    // The function number is translated before it is stored: 9 becomes 1, while -1 below is kept
    // as it is.
    pass.set_alpha_func(9, 128);
    EXPECT_EQ(pass.alpha_function, 1);
    EXPECT_EQ(pass.alpha_reference, 128);
    pass.set_alpha_func(-1, 0);
    EXPECT_EQ(pass.alpha_function, -1);

    struct Case {
        int32_t source, destination;
        bool blended;
    };
    // In these cases a nonzero destination factor is enough to make a pass blended. With
    // destination 0 the source decides: 6 and 11 count as blended, while 1, 5 and 12 do not.
    const Case cases[] = {{1, 0, false},  {6, 0, true}, {11, 0, true}, {5, 0, false},
                          {12, 0, false}, {1, 5, true}, {0, 1, true}};
    for (const Case& c : cases)
        EXPECT_EQ(RenderPass::is_blended(c.source, c.destination), c.blended)
            << c.source << "/" << c.destination;
}

// Nodes with entities on given passes, each node owning its entity through the fixture.
struct QueueFixture : ::testing::Test {
    OctreeSceneNode root{"root", nullptr, nullptr};
    std::vector<std::unique_ptr<Entity>> entities;
    v3d::Camera camera{"mcamera", nullptr};
    RenderQueue queue;

    OctreeSceneNode* node(RenderPass* pass, const Vector3& position, int32_t tag = 0) {
        // The running number keeps names unique, because create_child returns null for a name
        // already in use.
        const std::string name = "n" + std::to_string(entities.size());
        entities.push_back(std::make_unique<Entity>(name, nullptr, nullptr));
        entities.back()->set_render_pass(pass);
        OctreeSceneNode* n = root.create_child(name);
        n->attach_object(entities.back().get());
        n->set_position(position);
        n->set_tag(tag);
        return n;
    }
};

TEST_F(QueueFixture, BlendedByTagThenNearestFirst) {
    RenderPass blended;
    blended.source_blend = 5;
    blended.destination_blend = 6;
    camera.set_position(0, 0, 0);
    OctreeSceneNode* far_zero = node(&blended, Vector3(0, 0, 90));
    OctreeSceneNode* near_zero = node(&blended, Vector3(0, 0, -3));
    // Tags sort before distance: this node is the farthest at 500, yet its tag of -2 puts it
    // first.
    OctreeSceneNode* far_minus_two = node(&blended, Vector3(500, 0, 0), -2);
    OctreeSceneNode* far_minus_one = node(&blended, Vector3(0, 300, 0), -1);
    // Its distance is the root of 800, about 28, which falls between 3 and 90. The node at z = -3
    // still counts as nearest, since distance has no sign.
    OctreeSceneNode* mid_zero = node(&blended, Vector3(20, 0, 20));
    for (OctreeSceneNode* n : {far_zero, near_zero, far_minus_one, mid_zero, far_minus_two})
        EXPECT_EQ(queue.add(n), 1);
    ASSERT_EQ(queue.get_opaque_count(), 0u);
    ASSERT_EQ(queue.get_blended_count(), 5u);
    queue.sort(camera);
    const v3d::Renderable* expected[] = {far_minus_two, far_minus_one, near_zero, mid_zero, far_zero};
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(queue.get_blended_list()[i].node, expected[i]) << i;
}

TEST_F(QueueFixture, OpaqueEntriesOfOnePassLieTogether) {
    RenderPass passes[3];
    RenderPass blended;
    blended.destination_blend = 2;
    std::vector<RenderPass*> order;
    // (i * 7) % 3 runs 0, 1, 2, 0 and so on, so no two neighbours share a pass before the sort.
    for (int i = 0; i < 30; ++i) queue.add(node(&passes[(i * 7) % 3], Vector3(float(i), 0, 0)));
    queue.add(node(&blended, Vector3(0, 0, 0)));
    ASSERT_EQ(queue.get_opaque_count(), 30u);
    ASSERT_EQ(queue.get_blended_count(), 1u);
    queue.sort(camera);
    std::set<RenderPass*> finished;
    for (uint32_t i = 0; i < queue.get_opaque_count(); ++i) {
        RenderPass* pass = queue.get_opaque_list()[i].pass;
        EXPECT_EQ(finished.count(pass), 0u) << "pass met again after its run ended, at " << i;
        if (order.empty() || order.back() != pass) {
            // A pass is finished once a different one follows it; meeting it again means its
            // entries were split.
            if (!order.empty()) finished.insert(order.back());
            order.push_back(pass);
        }
    }
    EXPECT_EQ(order.size(), 3u);
}

// Two passes placed in one buffer so that the one made second has the lower address; the
// queue must follow the order they were made in, not where they live.
struct ReversedPasses {
    alignas(RenderPass) unsigned char storage[2][sizeof(RenderPass)];
    RenderPass* first;
    RenderPass* second;
    ReversedPasses() {
        first = new (storage[1]) RenderPass();
        second = new (storage[0]) RenderPass();
    }
    // Objects made with placement new do not die with their buffer, so their destructors are
    // called by hand, last made first.
    ~ReversedPasses() {
        second->~RenderPass();
        first->~RenderPass();
    }
};

TEST_F(QueueFixture, OpaquePassesComeInTheOrderTheyWereMadeAndTiesKeepTheirOrder) {
    ReversedPasses passes;
    // If address order and serial order agreed, the test could not tell which one the queue
    // follows.
    ASSERT_LT(passes.second, passes.first);
    ASSERT_LT(passes.first->get_serial(), passes.second->get_serial());
    std::vector<OctreeSceneNode*> added;
    for (int i = 0; i < 40; ++i) {
        // Every third node takes the first pass, so its 14 entries are mixed among the 26 of the
        // second.
        added.push_back(node(i % 3 == 0 ? passes.first : passes.second, Vector3(0, 0, 0)));
        queue.add(added.back());
    }
    queue.sort(camera);
    std::vector<const v3d::Renderable*> expected;
    for (RenderPass* pass : {passes.first, passes.second})
        for (OctreeSceneNode* n : added)
            if (n->get_render_pass() == pass) expected.push_back(n);
    ASSERT_EQ(queue.get_opaque_count(), expected.size());
    for (uint32_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(queue.get_opaque_list()[i].node, expected[i]) << i;
}

TEST_F(QueueFixture, BlendedAtOneDistanceFollowThePassOrderThenTheOrderAdded) {
    ReversedPasses passes;
    for (RenderPass* pass : {passes.first, passes.second}) pass->destination_blend = 2;
    camera.set_position(0, 0, 0);
    // The first four nodes lie exactly 5 from the camera, so the pass serial decides, then the
    // order of adding. The fifth, at distance 1, comes first although its pass is the later one
    // and it was added last.
    OctreeSceneNode* second_a = node(passes.second, Vector3(0, 0, 5));
    OctreeSceneNode* first_a = node(passes.first, Vector3(5, 0, 0));
    OctreeSceneNode* second_b = node(passes.second, Vector3(0, -5, 0));
    OctreeSceneNode* first_b = node(passes.first, Vector3(-5, 0, 0));
    OctreeSceneNode* nearer = node(passes.second, Vector3(0, 0, 1));
    for (OctreeSceneNode* n : {second_a, first_a, second_b, first_b, nearer}) queue.add(n);
    queue.sort(camera);
    const v3d::Renderable* expected[] = {nearer, first_a, first_b, second_a, second_b};
    ASSERT_EQ(queue.get_blended_count(), 5u);
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(queue.get_blended_list()[i].node, expected[i]) << i;
}

TEST_F(QueueFixture, ANodeWithoutPassIsNotQueued) {
    EXPECT_EQ(queue.add(node(nullptr, Vector3())), 0);
    EXPECT_EQ(queue.get_opaque_count() + queue.get_blended_count(), 0u);
}

TEST_F(QueueFixture, ListsGrowPastTheirFirstCapacityOnceAndKeepTheirStorage) {
    RenderPass pass;
    OctreeSceneNode* n = node(&pass, Vector3());
    for (uint32_t frame = 0; frame < 2; ++frame) {
        queue.clear();
        // The queue does not look for duplicates, so one node can fill it. One entry over the
        // initial capacity grows the list by exactly one; the second frame fits, since clear()
        // resets the count but keeps the storage.
        for (uint32_t i = 0; i < RenderQueue::kInitialCapacity + 1; ++i) queue.add(n);
        EXPECT_EQ(queue.get_opaque_count(), RenderQueue::kInitialCapacity + 1);
        EXPECT_EQ(queue.get_opaque_capacity(), RenderQueue::kInitialCapacity + 1) << "frame " << frame;
        EXPECT_EQ(queue.get_blended_capacity(), RenderQueue::kInitialCapacity);
    }
}

}  // namespace
