/*
 * Checks the shapes used for culling and picking, mainly at their boundaries: touching, parallel,
 * behind and just outside. Planes satisfy ax + by + cz + d = 0, and the frustum's planes face
 * outward, so a positive value means outside. Outputs are preloaded with marker values where a
 * miss must leave them untouched. The last tests cover rectangles and packed colours.
 */
#include <gtest/gtest.h>

#include "v3d/core/axis_box.h"
#include "v3d/core/color.h"
#include "v3d/core/frustum.h"
#include "v3d/core/oriented_box.h"
#include "v3d/core/plane.h"
#include "v3d/core/ray.h"
#include "v3d/core/rect.h"

namespace {

using v3d::AxisBox;
using v3d::Frustum;
using v3d::Plane;
using v3d::Vector3;

void ExpectVector(const Vector3& v, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

// The cube from -1 to 1 on every axis, planes facing outward.
Frustum UnitCube() {
    Frustum f;
    // Each plane gives a negative value inside: RIGHT is x - 1, which is -1 at the origin and 0 on
    // the face. Flipping a normal would turn the tests below inside out.
    f.planes[Frustum::LEFT] = Plane(-1, 0, 0, -1);
    f.planes[Frustum::RIGHT] = Plane(1, 0, 0, -1);
    f.planes[Frustum::TOP] = Plane(0, 1, 0, -1);
    f.planes[Frustum::BOTTOM] = Plane(0, -1, 0, -1);
    f.planes[Frustum::NEAR] = Plane(0, 0, -1, -1);
    f.planes[Frustum::FAR] = Plane(0, 0, 1, -1);
    return f;
}

TEST(Plane, FromPointAndNormal) {
    const Plane p(Vector3(0, 5, 0), Vector3(0, 1, 0));
    EXPECT_EQ(p.b, 1.0f);
    // d is minus the dot product of normal and point, which makes the plane equation zero at that
    // point.
    EXPECT_EQ(p.d, -5.0f);
}

TEST(Plane, IntersectsSegmentOnlyBetweenItsEnds) {
    const Plane ground(0, 1, 0, 0);
    Vector3 out(9, 9, 9);
    // Height goes from 2 to -2, so the crossing is halfway and z is the mean of 3 and 5.
    EXPECT_TRUE(ground.intersects_segment(Vector3(1, 2, 3), Vector3(1, -2, 5), out));
    ExpectVector(out, 1, 0, 4);
    EXPECT_TRUE(ground.intersects_segment(Vector3(1, 0, 0), Vector3(1, 4, 0), out));  // an end on the plane
    ExpectVector(out, 1, 0, 0);
    out = Vector3(9, 9, 9);
    EXPECT_FALSE(
        ground.intersects_segment(Vector3(0, 1, 0), Vector3(0, 3, 0), out));  // line meets it outside
    // A parallel segment has no single crossing, so it has to be rejected before any division by
    // the height difference.
    EXPECT_FALSE(ground.intersects_segment(Vector3(0, 1, 0), Vector3(5, 1, 0), out));  // parallel
    ExpectVector(out, 9, 9, 9);
}

TEST(Ray, IntersectsPlaneAheadOnly) {
    const Plane ground(0, 1, 0, 0);
    Vector3 hit(7, 7, 7);
    // The direction need not have unit length: 10 - 2t = 0 gives t = 5, hence x = 5.
    EXPECT_TRUE(v3d::Ray(Vector3(0, 10, 0), Vector3(1, -2, 0)).intersects(ground, &hit));
    ExpectVector(hit, 5, 0, 0);
    // The hit point is optional; null asks only whether there is a hit.
    EXPECT_TRUE(v3d::Ray(Vector3(0, 10, 0), Vector3(0, -1, 0)).intersects(ground, nullptr));

    hit = Vector3(7, 7, 7);
    EXPECT_FALSE(v3d::Ray(Vector3(0, 10, 0), Vector3(1, 0, 0)).intersects(ground, &hit));  // parallel
    EXPECT_FALSE(v3d::Ray(Vector3(0, 10, 0), Vector3(0, 1, 0)).intersects(ground, &hit));  // behind
    ExpectVector(hit, 7, 7, 7);

    Vector3 origin, direction;
    const v3d::Ray ray(Vector3(1, 2, 3), Vector3(4, 5, 6));
    ray.get_origin(origin);
    ray.get_direction(direction);
    ExpectVector(origin, 1, 2, 3);
    ExpectVector(direction, 4, 5, 6);
}

TEST(AxisBox, ContainsWithTolerance) {
    const AxisBox box(Vector3(0, 0, 0), Vector3(1, 1, 1));
    struct Case {
        Vector3 p;
        bool inside;
    };
    // The margin applies on both sides of the box and lies between 0.00005, still accepted, and
    // 0.001, rejected.
    const Case cases[] = {
        {Vector3(0.5f, 0.5f, 0.5f), true},     {Vector3(1.00005f, 0.5f, 0.5f), true},
        {Vector3(1.001f, 0.5f, 0.5f), false},  {Vector3(0.5f, -0.00005f, 0.5f), true},
        {Vector3(0.5f, 0.5f, -0.001f), false}, {Vector3(1, 1, 1), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(box.contains(c.p), c.inside) << c.p.x << "," << c.p.y << "," << c.p.z;
}

TEST(AxisBox, IntersectsWhenTouching) {
    const AxisBox box(Vector3(0, 0, 0), Vector3(1, 1, 1));
    EXPECT_TRUE(box.intersects(AxisBox(Vector3(1, 0, 0), Vector3(2, 1, 1))));  // shared face
    EXPECT_TRUE(box.intersects(AxisBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(3, 3, 3))));
    EXPECT_FALSE(box.intersects(AxisBox(Vector3(1.01f, 0, 0), Vector3(2, 1, 1))));
    // Overlap in x and y is not enough; a gap on one axis separates the boxes.
    EXPECT_FALSE(box.intersects(AxisBox(Vector3(0, 0, -3), Vector3(1, 1, -0.5f))));
}

TEST(AxisBox, CornersFollowTheBitOrderAndTheOffset) {
    AxisBox box(Vector3(1, 2, 3), Vector3(4, 5, 6));
    EXPECT_FALSE(box.get_corners(nullptr));
    Vector3 corners[8];
    ASSERT_TRUE(box.get_corners(corners));
    // In the corner index, bit 0 picks the maximum x, bit 1 the maximum y and bit 2 the maximum z.
    // Index 6 is binary 110: minimum x, maximum y and z, giving (1, 5, 6).
    ExpectVector(corners[0], 1, 2, 3);
    ExpectVector(corners[1], 4, 2, 3);
    ExpectVector(corners[2], 1, 5, 3);
    ExpectVector(corners[3], 4, 5, 3);
    ExpectVector(corners[4], 1, 2, 6);
    ExpectVector(corners[6], 1, 5, 6);
    ExpectVector(corners[7], 4, 5, 6);

    // Moving or growing the box is seen by the next read of the corners.
    box.set_offset(Vector3(10, 0, 0));
    box.get_corners(corners);
    ExpectVector(corners[0], 11, 2, 3);
    // The merge works on the limits without the offset: minimum x becomes 0 and maximum x stays 4.
    // The offset of 10 is added only when corners are read, giving 10 and 14.
    box.merge(AxisBox(Vector3(0, 0, 0), Vector3(1, 1, 1)));
    box.get_corners(corners);
    ExpectVector(corners[0], 10, 0, 0);
    ExpectVector(corners[7], 14, 5, 6);

    Vector3 centre;
    box.get_centre(centre);
    // The centre ignores the offset as well: (0 + 4) / 2 = 2, not 12.
    ExpectVector(centre, 2, 2.5f, 3);
    AxisBox copy;
    copy.set(box);
    Vector3 minimum, maximum;
    copy.get_minimum(minimum);
    copy.get_maximum(maximum);
    ExpectVector(minimum, 0, 0, 0);
    ExpectVector(maximum, 4, 5, 6);
}

TEST(Frustum, ContainsPointAndBoxTests) {
    const Frustum cube = UnitCube();
    EXPECT_TRUE(cube.contains_point(0, 0, 0));
    // This corner lies on three planes at once, where the value is 0, and still counts as inside.
    EXPECT_TRUE(cube.contains_point(Vector3(1, 1, 1)));
    EXPECT_FALSE(cube.contains_point(0, 0, 1.01f));

    struct Case {
        const char* name;
        Vector3 minimum, maximum, offset;
        int expected;
    };
    // A box is outside when even its nearest vertex is strictly in front of some plane. The moved
    // box starts at x = 4.5, and 4.5 - 1 is positive. In the last row the nearest x is exactly 1,
    // giving 0, so the box still intersects.
    const Case cases[] = {
        {"inside", Vector3(-0.5f, -0.5f, -0.5f), Vector3(0.5f, 0.5f, 0.5f), Vector3(), Frustum::INSIDE},
        {"straddles", Vector3(0.5f, -0.5f, -0.5f), Vector3(1.5f, 0.5f, 0.5f), Vector3(), Frustum::INTERSECTS},
        {"outside", Vector3(2, 2, 2), Vector3(3, 3, 3), Vector3(), Frustum::OUTSIDE},
        {"moved out by its offset", Vector3(-0.5f, -0.5f, -0.5f), Vector3(0.5f, 0.5f, 0.5f), Vector3(5, 0, 0),
         Frustum::OUTSIDE},
        {"near vertex on a plane", Vector3(1, 0, 0), Vector3(2, 0.5f, 0.5f), Vector3(), Frustum::INTERSECTS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AxisBox box(c.minimum, c.maximum);
        box.set_offset(c.offset);
        EXPECT_EQ(cube.test_box(box), c.expected);
    }
}

TEST(Frustum, OrientedBoxTest) {
    const Frustum cube = UnitCube();
    v3d::OrientedBox box(Vector3::UNIT_X, Vector3::UNIT_Y, Vector3::UNIT_Z, 0.25f, 0.25f, 0.25f);
    EXPECT_EQ(box.flag, 1);
    EXPECT_EQ(cube.test_oriented_box(box), Frustum::INSIDE);
    // The centre is still inside, but the box reaches across x = 1. At y = -3 below, the whole box
    // is past the BOTTOM plane.
    box.centre = Vector3(0.9f, 0, 0);
    EXPECT_EQ(cube.test_oriented_box(box), Frustum::INTERSECTS);
    box.centre = Vector3(0, -3, 0);
    EXPECT_EQ(cube.test_oriented_box(box), Frustum::OUTSIDE);
}

TEST(Rect, IntersectIncludesTouchingEdges) {
    const v3d::Rect a(0, 0, 10, 10);
    v3d::Rect out;
    // The overlap takes the larger left and top and the smaller right and bottom: left max(0, 5) =
    // 5, bottom min(10, 6) = 6.
    ASSERT_TRUE(a.intersect(v3d::Rect(5, -5, 20, 6), out));
    EXPECT_EQ(out.left, 5);
    EXPECT_EQ(out.top, 0);
    EXPECT_EQ(out.right, 10);
    EXPECT_EQ(out.bottom, 6);
    // Sharing just the corner (10, 10) counts, so a successful result can have zero width and
    // height.
    EXPECT_TRUE(a.intersect(v3d::Rect(10, 10, 12, 12), out));
    EXPECT_EQ(out.left, 10);
    EXPECT_EQ(out.right, 10);
    // Marker values show that a failed intersection does not write to out.
    out = v3d::Rect(1, 2, 3, 4);
    EXPECT_FALSE(a.intersect(v3d::Rect(11, 0, 12, 5), out));
    EXPECT_FALSE(a.intersect(v3d::Rect(-5, -9, -1, 3), out));
    EXPECT_EQ(out.left, 1);

    const v3d::FloatRect f(0, 0, 2, 1);
    EXPECT_TRUE(f.contains(2, 1));
    EXPECT_FALSE(f.contains(2.01f, 0.5f));
    EXPECT_FALSE(f.contains(1, -0.01f));
}

TEST(Color, PacksTruncatedChannelsWithTheLowByteKept) {
    struct Case {
        v3d::Color colour;
        uint32_t argb;
    };
    // Channels are multiplied by 255 and cut, not rounded or clamped: 0.5 gives 127.5, so 0x7F;
    // 1.5 gives 382 = 0x17E, of which the low byte 0x7E remains. Without a fourth argument alpha
    // is 0, as the first row shows.
    const Case cases[] = {
        {v3d::Color(1, 1, 1), 0x00FFFFFFu},
        {v3d::Color(1, 1, 1, 1), 0xFFFFFFFFu},
        {v3d::Color(0.5f, 0, 0, 1), 0xFF7F0000u},
        {v3d::Color(1.5f, 0, 0, 0), 0x007E0000u},
        {v3d::Color(0, 0.2f, 0.8f, 0.5f), 0x7F0033CCu},
        {v3d::Color(), 0u},
    };
    for (const Case& c : cases) EXPECT_EQ(c.colour.argb, c.argb) << std::hex << c.argb;

    v3d::Color changed(1, 1, 1, 1);
    // Writing a channel does not touch the packed value; argb stays stale until pack() is called.
    changed.b = 0;
    EXPECT_EQ(changed.argb, 0xFFFFFFFFu);
    changed.pack();
    EXPECT_EQ(changed.argb, 0xFFFFFF00u);
}

}  // namespace
