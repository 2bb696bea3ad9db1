/*
 * Checks picking a monster with the mouse. The tests create a monster, place the global cursor,
 * usually through AimAt, and compare PickObject's answer with a known one. Expected answers come
 * from hand-chosen points or from SlabHit, which tests the camera's ray against the box
 * independently. The cursor and the mouse scale are globals that feed the pick, so they must be
 * set before the call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "app/input_fixture.h"
#include "app/main_module.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "v3d/core/axis_box.h"
#include "v3d/core/camera.h"
#include "v3d/core/ray.h"
#include "v3d/core/vector2.h"
#include "v3d/scene/entity.h"
#include "world/monster.h"

namespace {

using inputtest::InputTest;

// The ray meets the box [lo, hi] in front of its origin, by the slab method.
bool SlabHit(const v3d::Ray& ray, const v3d::Vector3& lo, const v3d::Vector3& hi) {
    const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float direction[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float low[3] = {lo.x, lo.y, lo.z}, high[3] = {hi.x, hi.y, hi.z};
    // Starting near at 0 rejects a box wholly behind the origin, whose far is negative. An origin
    // inside the box still counts as a hit.
    float near = 0.0f, far = INFINITY;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this slab misses if it starts outside and is otherwise not limited by
        // this axis. Dividing by 0 here could give NaN.
        if (direction[axis] == 0.0f) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) return false;
            continue;
        }
        float t1 = (low[axis] - origin[axis]) / direction[axis];
        float t2 = (high[axis] - origin[axis]) / direction[axis];
        if (t1 > t2) std::swap(t1, t2);
        near = std::max(near, t1);
        far = std::min(far, t2);
    }
    // Spans of 2 to 5 and 3 to 4 leave near 3 and far 4, a hit; 1 to 2 and 3 to 4 leave near 3 and
    // far 2, a miss.
    return near <= far;
}

using PickObjectTest = InputTest;

TEST_F(PickObjectTest, HitsTheBoxAtTheNodeAndMissesBesideIt) {
    CMonster* wolf = CreateMonster("wolf", module(), 10001, 2.0f, 3.0f);
    ASSERT_NE(wolf, nullptr);
    const struct {
        v3d::Vector3 aim;
        bool hit;
    } cases[] = {
        {{2.0f, 0.6f, 3.0f}, true},    // the middle of the box
        {{2.45f, 1.15f, 3.0f}, true},  // just inside a corner
        {{3.0f, 0.6f, 3.0f}, false},   // beside it
        {{2.0f, 2.0f, 3.0f}, false},   // above it
        {{0.0f, 0.6f, 0.0f}, false},   // where the box would be at the origin
    };
    for (const auto& c : cases) {
        AimAt(c.aim);
        EXPECT_EQ(PickObject(wolf->GetModel().entity, wolf->GetModel().node), c.hit)
            << c.aim.x << " " << c.aim.y << " " << c.aim.z;
    }
    EXPECT_FALSE(PickObject(nullptr, wolf->GetModel().node));
    EXPECT_FALSE(PickObject(wolf->GetModel().entity, nullptr));
}

TEST_F(PickObjectTest, TheMouseIsScaledIntoTheDesignScreen) {
    CMonster* wolf = CreateMonster("wolf", module(), 10001, 2.0f, 3.0f);
    ASSERT_NE(wolf, nullptr);
    AimAt({2.0f, 0.6f, 3.0f});
    const platform::POINT design = g_ptCursor;
    // A window twice the design screen's size: the same spot lies at twice the pixels.
    g_fMouseScaleX = g_fMouseScaleY = 0.5f;
    g_ptCursor = {design.x * 2, design.y * 2};
    EXPECT_TRUE(PickObject(wolf->GetModel().entity, wolf->GetModel().node));
    // At scale 0.5 the undoubled cursor maps to half the design position, off the wolf, so
    // ignoring the scale would fail here.
    g_ptCursor = design;
    EXPECT_FALSE(PickObject(wolf->GetModel().entity, wolf->GetModel().node));
}

TEST_F(PickObjectTest, AgreesWithTheSlabTestOverAFixedCloudOfMousePositions) {
    CMonster* king = CreateMonster("wolf_king", module(), 10001, -4.0f, 6.0f);
    ASSERT_NE(king, nullptr);
    v3d::AxisBox box;
    king->GetModel().entity->get_bounding_box(box, false);
    const v3d::Vector3 at = king->GetPosition();
    // The entity's bounds are relative to where it stands, so the position moves them into the
    // world, where the ray is.
    const v3d::Vector3 lo = box.minimum().add(at), hi = box.maximum().add(at);
    const v3d::Vector3 margin(0.01f, 0.01f, 0.01f);

    AimAt(at.add(v3d::Vector3(0.0f, 1.2f, 0.0f)));
    const platform::POINT centre = g_ptCursor;
    std::mt19937 random(21);
    std::uniform_int_distribution<int> spread(-120, 120);
    int hits = 0, compared = 0;
    for (int i = 0; i < 2000; ++i) {
        g_ptCursor = {centre.x + spread(random), centre.y + spread(random)};
        v3d::Ray ray;
        g_pCamera->get_ray(1024.0f, 768.0f,
                           v3d::Vector2(static_cast<float>(g_ptCursor.x), static_cast<float>(g_ptCursor.y)),
                           ray);
        // Rays that graze an edge are left out: the two tests may round them apart.
        const bool inner = SlabHit(ray, lo.add(margin), hi.subtract(margin));
        // A ray 0.005 outside a face misses the shrunk box but hits the grown one, so it is
        // skipped.
        if (inner != SlabHit(ray, lo.subtract(margin), hi.add(margin))) continue;
        ++compared;
        hits += inner ? 1 : 0;
        ASSERT_EQ(PickObject(king->GetModel().entity, king->GetModel().node), inner)
            << g_ptCursor.x << ", " << g_ptCursor.y;
    }
    // At most 99 of the 2000 positions may be skipped, and both hits and misses must number over
    // 100, so agreement cannot come from one kind of answer alone.
    EXPECT_GT(compared, 1900);
    EXPECT_GT(hits, 100);
    EXPECT_LT(hits, compared - 100);
}

}  // namespace
