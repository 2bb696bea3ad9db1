/*
 * Checks the octree scene manager's grid and the culling built on it. The grid tests build
 * partitions directly; the culling tests go through CullingScene, which makes entities and nodes,
 * and read memberships and the queue back. render() both places moved nodes in cells and fills the
 * queue, so results are read after it, except where a rebuild or a destruction has to take effect
 * at once. BruteForceVisible gives an independent answer to compare the queue with.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "v3d/core/camera.h"
#include "v3d/core/frustum.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/octree_space_partition.h"
#include "v3d/scene/render_pass.h"

namespace {

using v3d::AxisBox;
using v3d::Entity;
using v3d::OctreeSceneManager;
using v3d::OctreeSceneNode;
using v3d::Renderable;
using v3d::Vector3;

const AxisBox kClientBounds(Vector3(-512, -512, -512), Vector3(512, 512, 512));

TEST(OctreeGrid, CellIndexOfAPosition) {
    OctreeSceneManager scene;
    // Eight columns over 1024 units make cells 128 wide, and the index is row * 8 + column.
    // Position (0, 0) lies in column 512 / 128 = 4 of row 4, so its index is 36.
    ASSERT_EQ(scene.build_partitions(kClientBounds, 8, 8), 1);
    ASSERT_EQ(scene.get_cell_count(), 64u);
    struct Case {
        float x, z;
        int64_t index;
    };
    // The quotient truncates toward zero, so x = -600 still lands in column 0, and column -1
    // of row 4 reads as the last cell of row 3.
    const Case cases[] = {{0, 0, 36},    {-600, 0, 32},  {-700, -500, -1},
                          {-700, 0, 31}, {600, 500, 64}, {511, 511, 63}};
    // Position (600, 500) gives column 8 of row 7, so 7 * 8 + 8 = 64, one past the last cell. The
    // index is returned without a range check, so callers have to compare it with 0 and
    // get_cell_count().
    for (const Case& c : cases)
        EXPECT_EQ(scene.get_cell_index(Vector3(c.x, 0, c.z)), c.index) << c.x << "," << c.z;
}

TEST(OctreeGrid, CellsSpanTheirShareOfTheBoundsAndTheFullHeight) {
    OctreeSceneManager scene;
    // Rows split z and columns split x: 400 / 4 makes cells 100 wide and 100 / 2 makes them 50
    // deep. Cell 5 is row 1, column 1.
    ASSERT_EQ(scene.build_partitions(AxisBox(Vector3(0, -5, 0), Vector3(400, 7, 100)), 2, 4), 1);
    const AxisBox& cell = scene.get_cell(5)->get_box();
    EXPECT_EQ(cell.minimum().x, 100);
    EXPECT_EQ(cell.maximum().x, 200);
    EXPECT_EQ(cell.minimum().z, 50);
    EXPECT_EQ(cell.maximum().z, 100);
    EXPECT_EQ(cell.minimum().y, -5);
    EXPECT_EQ(cell.maximum().y, 7);
}

TEST(OctreeGrid, ShapesThatWouldOverflowOrDivideByZeroAreRefused) {
    OctreeSceneManager scene;
    ASSERT_EQ(scene.build_partitions(kClientBounds, 8, 8), 1);
    struct Case {
        AxisBox bounds;
        int32_t rows, columns;
    };
    // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits and would pass an upper limit checked on
    // the wrapped product.
    const Case refused[] = {
        {kClientBounds, 0, 8},
        {kClientBounds, 8, -1},
        {kClientBounds, 32, 33},                                 // 1056 cells
        {kClientBounds, 65536, 65536},                           // the product overflows 32 bits
        {AxisBox(Vector3(0, 0, 0), Vector3(10, 1, 10)), 4, 20},  // half a unit wide
        {AxisBox(Vector3(0, 0, 0), Vector3(0, 1, 10)), 1, 1},    // no width at all
        {AxisBox(Vector3(10, 0, 0), Vector3(0, 1, 10)), 1, 1},   // reversed bounds
    };
    for (const Case& c : refused) {
        EXPECT_EQ(scene.build_partitions(c.bounds, c.rows, c.columns), -1) << c.rows << " x " << c.columns;
        EXPECT_EQ(scene.get_cell_count(), 64u) << "the old grid stays";
    }
    // 32 * 32 = 1024 cells are accepted while 1056 are refused above, so the limit lies between
    // them.
    EXPECT_EQ(scene.build_partitions(kClientBounds, 32, 32), 1);
    EXPECT_EQ(scene.get_cell_count(), 1024u);
}

// A scene of nodes carrying entities with boxes, culled with the camera "mcamera".
struct CullingScene {
    // Declared first because the camera's initialiser calls it. Members are destroyed in reverse,
    // so the entities go before the pass they point at.
    OctreeSceneManager scene;
    v3d::Camera* camera = scene.create_camera("mcamera");
    v3d::RenderPass pass;
    std::vector<std::unique_ptr<Entity>> entities;

    CullingScene() { scene.build_partitions(kClientBounds, 8, 8); }

    OctreeSceneNode* add(const std::string& name, const Vector3& position, const Vector3& half) {
        entities.push_back(std::make_unique<Entity>(name, nullptr, &scene));
        Entity* entity = entities.back().get();
        entity->set_bounding_box(AxisBox(half.scale(-1), half));
        entity->set_render_pass(&pass);
        OctreeSceneNode* node = scene.get_root_node()->create_child(name);
        node->attach_object(entity);
        node->set_position(position);
        return node;
    }

    // A multiset keeps duplicates, so a node queued once for each of its two cells would fail a
    // comparison with a single entry.
    std::multiset<const Renderable*> queued() {
        std::multiset<const Renderable*> out;
        const auto& queue = scene.get_render_queue();
        for (uint32_t i = 0; i < queue.get_opaque_count(); ++i) out.insert(queue.get_opaque_list()[i].node);
        for (uint32_t i = 0; i < queue.get_blended_count(); ++i) out.insert(queue.get_blended_list()[i].node);
        return out;
    }
};

TEST(OctreeCulling, ANodeStraddlingACellBorderIsInBothCellsAndQueuedOnce) {
    CullingScene s;
    // The box spans x -5 to 5, across the border at 0, and z 5 to 15 inside row 4, so it touches
    // cells 35 and 36.
    OctreeSceneNode* node = s.add("straddler", Vector3(0, 0, 10), Vector3(5, 5, 5));
    s.camera->set_position(0, 50, -300);
    s.camera->look_at(0, 0, 0);
    s.scene.render(s.camera, nullptr);
    ASSERT_EQ(node->get_membership_count(), 2u);
    EXPECT_NE(node->get_membership_cell(0), node->get_membership_cell(1));
    EXPECT_EQ(s.queued(), std::multiset<const Renderable*>{node});

    // Moved inside one cell, it leaves the other.
    node->set_position(Vector3(64, 0, 64));
    // The box now spans 59 to 69 in x and z, all inside cell 36.
    s.scene.render(s.camera, nullptr);
    EXPECT_EQ(node->get_membership_count(), 1u);
    EXPECT_EQ(s.queued().size(), 1u);
}

TEST(OctreeCulling, NodesOutsideTheGridHiddenOrWithoutEntityAreNotDrawn) {
    CullingScene s;
    OctreeSceneNode* outside = s.add("outside", Vector3(600, 0, 500), Vector3(1, 1, 1));
    OctreeSceneNode* hidden = s.add("hidden", Vector3(10, 0, 10), Vector3(1, 1, 1));
    hidden->set_visible(0);
    OctreeSceneNode* bare = s.scene.get_root_node()->create_child("bare");
    bare->set_position(Vector3(0, 0, 0));
    // The entity is the one made for "outside", so deep has something to draw and only its depth
    // in the tree keeps it out of the grid.
    OctreeSceneNode* deep = s.scene.get_root_node()->get_child("hidden")->create_child("deep");
    deep->attach_object(s.entities[0].get());
    s.camera->set_position(0, 400, -900);
    s.camera->look_at(0, 0, 0);
    // The origin is about 985 units from the camera, so a far plane at 5000 rules out distance as
    // the reason for an empty queue.
    s.camera->set_far(5000);
    s.scene.render(s.camera, nullptr);
    EXPECT_EQ(outside->get_membership_count(), 0u);
    EXPECT_EQ(bare->get_membership_count(), 0u);
    EXPECT_EQ(deep->get_membership_count(), 0u) << "only the root's children take part in the grid";
    EXPECT_EQ(hidden->get_membership_count(), 1u);
    EXPECT_TRUE(s.queued().empty());

    // Attaching after the first update still places the node.
    Entity late("late", nullptr, &s.scene);
    late.set_render_pass(&s.pass);
    bare->attach_object(&late);
    s.scene.render(s.camera, nullptr);
    EXPECT_EQ(s.queued(), std::multiset<const Renderable*>{bare});
    // late is destroyed before s, so the node has to drop its pointer first.
    bare->detach_object("late");
}

TEST(OctreeCulling, RebuildingTheGridPlacesNodesInTheNewCells) {
    CullingScene s;
    OctreeSceneNode* node = s.add("n", Vector3(10, 0, 10), Vector3(1, 1, 1));
    s.camera->set_position(0, 50, -300);
    s.camera->look_at(0, 0, 0);
    s.scene.render(s.camera, nullptr);
    ASSERT_EQ(node->get_membership_count(), 1u);
    ASSERT_EQ(s.scene.build_partitions(kClientBounds, 4, 4), 1);
    // Memberships in the old grid are dropped by the rebuild itself; the next render places the
    // node again.
    EXPECT_EQ(node->get_membership_count(), 0u);
    s.scene.render(s.camera, nullptr);
    EXPECT_EQ(node->get_membership_count(), 1u);
    EXPECT_EQ(s.queued().size(), 1u);
}

TEST(OctreeCulling, DestroyingNodesAndEntitiesLeavesNothingBehind) {
    CullingScene s;
    OctreeSceneNode* parent = s.add("parent", Vector3(10, 0, 10), Vector3(1, 1, 1));
    parent->create_child("child")->create_child("grandchild");
    s.camera->set_position(0, 50, -300);
    s.camera->look_at(0, 0, 0);
    s.scene.render(s.camera, nullptr);
    // The cell belongs to the grid, not to the node, so it can still be read once the node is
    // destroyed.
    const v3d::OctreeSpacePartition* cell = parent->get_membership_cell(0);
    EXPECT_TRUE(s.scene.get_root_node()->destroy_child("parent"));
    EXPECT_EQ(cell->get_count(), 0u);
    s.scene.render(s.camera, nullptr);
    EXPECT_TRUE(s.queued().empty());
}

// The answer without the grid: every visible root child with an entity whose box at its
// world position is not outside the frustum.
std::multiset<const Renderable*> BruteForceVisible(OctreeSceneManager& scene, v3d::Camera& camera) {
    std::multiset<const Renderable*> out;
    const v3d::Frustum& frustum = camera.get_frustum();
    for (const auto& [name, node] : scene.get_root_node()->get_children()) {
        Entity* entity = node->get_first_entity();
        if (!node->is_visible() || entity == nullptr) continue;
        Vector3 position;
        node->get_world_position(position);
        // A position whose index is out of range has no cell to be found through, so it is left
        // out here too.
        if (scene.get_cell_index(position) < 0 || scene.get_cell_index(position) >= scene.get_cell_count())
            continue;
        AxisBox box(entity->get_local_box().minimum(), entity->get_local_box().maximum());
        box.set_offset(position);
        if (frustum.test_box(box) != v3d::Frustum::OUTSIDE) out.insert(node);
    }
    return out;
}

TEST(OctreeCulling, TheVisibleSetEqualsABruteForceFrustumTestOverAFixedSeedCloud) {
    CullingScene s;
    std::mt19937 random(20261214);
    std::uniform_real_distribution<float> across(-500, 500);
    std::uniform_real_distribution<float> height(-50, 50);
    std::uniform_real_distribution<float> size(0.5f, 40);
    std::bernoulli_distribution hide(0.05);
    // The seed fixes the generator, but the distributions' algorithms and the order of argument
    // evaluation depend on the toolchain, so the cloud can differ between builds. The checks below
    // do not rely on exact positions.
    for (int i = 0; i < 3000; ++i) {
        OctreeSceneNode* node =
            s.add("node" + std::to_string(i), Vector3(across(random), height(random), across(random)),
                  Vector3(size(random), size(random), size(random)));
        if (hide(random)) node->set_visible(0);
    }
    s.camera->set_far(700);
    struct View {
        Vector3 eye, target;
    };
    // The fourth eye looks almost straight down; shifting its target by 1 in x and z keeps the
    // direction from being exactly vertical. The last stands outside the grid at z = -900 and,
    // with the far plane at 700, reaches about z = -200.
    const View views[] = {{{0, 30, 0}, {100, 0, 100}},      {{-500, 200, -500}, {0, 0, 0}},
                          {{300, 10, -200}, {300, 0, 400}}, {{0, 500, 0}, {1, 0, 1}},
                          {{450, 5, 450}, {-450, 0, 400}},  {{0, 20, -900}, {0, 20, 900}}};
    for (const View& view : views) {
        s.camera->set_position(view.eye);
        s.camera->look_at(view.target);
        s.scene.render(s.camera, nullptr);
        const auto expected = BruteForceVisible(s.scene, *s.camera);
        // The bounds keep two empty sets from passing as equal, and the last check shows that the
        // grid skipped at least one cell.
        EXPECT_GT(expected.size(), 10u);
        EXPECT_LT(expected.size(), 2900u);
        EXPECT_EQ(s.queued(), expected) << view.eye.x << "," << view.eye.y << "," << view.eye.z;
        EXPECT_LT(s.scene.get_visible_cell_count(), s.scene.get_cell_count());
    }
}

// Cells are tested at the heights of what they hold. A camera high above the ground sees none of
// the ground's cells; a node placed later up in its view, and a node whose box grows up into
// its view without moving, are still found, as a brute-force test finds them.
TEST(OctreeCulling, NodesAboveWhatTheCellsFirstHeldAreStillFound) {
    CullingScene s;
    // One node sits at each cell centre, from -448 to 448 in steps of 128, so every cell starts
    // with contents between y -1 and 1.
    for (int i = 0; i < 64; ++i)
        s.add("ground" + std::to_string(i), Vector3(-448.0f + (i % 8) * 128, 0, -448.0f + (i / 8) * 128),
              Vector3(1, 1, 1));
    OctreeSceneNode* rising = s.add("rising", Vector3(-100, 0, 150), Vector3(1, 1, 1));
    Entity high("high", nullptr, &s.scene);
    high.set_bounding_box(AxisBox(Vector3(-5, -5, -5), Vector3(5, 5, 5)));
    high.set_render_pass(&s.pass);
    s.camera->set_position(0, 300, -200);
    s.camera->look_at(0, 300, 200);
    s.camera->set_far(400);
    s.scene.render(s.camera, nullptr);
    ASSERT_TRUE(s.queued().empty()) << "the ground is out of view";

    // Its cell, 36, has held only a ground node so far, so the height range it is tested at has to
    // grow to 305.
    OctreeSceneNode* above = s.scene.get_root_node()->create_child("above");
    above->attach_object(&high);
    above->set_position(Vector3(60, 300, 100));
    s.scene.render(s.camera, nullptr);
    EXPECT_EQ(s.queued(), std::multiset<const Renderable*>{above});

    // Only the box changes, with no move to announce it. Its top at 320 passes the camera's height
    // of 300, and it stands 350 units ahead, within the far distance of 400.
    rising->get_first_entity()->set_bounding_box(AxisBox(Vector3(-1, 0, -1), Vector3(1, 320, 1)));
    s.scene.render(s.camera, nullptr);
    EXPECT_EQ(s.queued(), (std::multiset<const Renderable*>{above, rising}));
    EXPECT_EQ(s.queued(), BruteForceVisible(s.scene, *s.camera));
    above->detach_object("high");
}

}  // namespace
