/*
 * Fixes the numeric behaviour of the engine's scalar helpers and vectors, including the error of
 * its fast square roots. Vector length and normalise inherit that error, so their expected values
 * are deliberately not the exact ones. The later tests cover value semantics and the column-vector
 * form of Vector3::transform, which differs from Matrix4::transform_coord.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "v3d/core/math_functions.h"
#include "v3d/core/matrix4.h"
#include "v3d/core/vector2.h"
#include "v3d/core/vector3.h"

namespace {

using v3d::Matrix4;
using v3d::Vector2;
using v3d::Vector3;

void ExpectVector(const Vector3& v, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

// Expected values come from the bit-level recipe replayed in single precision outside C++.
TEST(FastSqrt, MatchesTheBitRecipe) {
    struct Case {
        float x, root, inverse_root;
    };
    // The root is up to about 3% off: 1 gives 0.977 and 2 gives 1.454. The inverse root is a
    // separate, closer approximation, not the reciprocal: 25 gives 0.19969, while 1 / 5.0951 is
    // 0.1963.
    const Case cases[] = {
        {25.0f, 5.0951056f, 0.19968976f},  {2.0f, 1.4543743f, 0.70693004f}, {1.0f, 0.97718716f, 0.99830717f},
        {100.0f, 10.190211f, 0.09984488f}, {0.01f, 0.10220715f, 9.982521f}, {1e6f, 977.17285f, 0.0009983046f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // Tolerances scale with the expected value, which ranges from about 0.001 to 977.
        EXPECT_NEAR(v3d::fast_sqrt(c.x), c.root, c.root * 1e-6f);
        EXPECT_NEAR(v3d::fast_inv_sqrt(c.x), c.inverse_root, c.inverse_root * 1e-5f);
    }
}

// Negative inputs reach the roots through rounding (a dot product of unit vectors just below
// -1): the recipe must give its wrapped bit result, never stop the program.
TEST(FastSqrt, NegativeInputsFollowTheRecipeWithoutOverflow) {
    struct Case {
        float x, root, inverse_root;
    };
    // Negative zero has its sign bit set, so the recipe does not treat it as zero. The last
    // inverse root lies below the smallest normal float, about 1.18e-38, so it needs subnormal
    // values to be kept.
    const Case cases[] = {
        {-0.0f, -1.3616633e+19f, -5.8239144e-20f},
        {-0.2f, -7.5556225e+37f, -2.3350649e-39f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_FLOAT_EQ(v3d::fast_sqrt(c.x), c.root);
        EXPECT_FLOAT_EQ(v3d::fast_inv_sqrt(c.x), c.inverse_root);
    }
}

TEST(ScalarConstants, AreComputedFromTheFloatPi) {
    EXPECT_EQ(v3d::degree_to_radian(180), 3.1415927f);
    EXPECT_FLOAT_EQ(v3d::degree_to_radian(90), 1.5707964f);
    EXPECT_FLOAT_EQ(v3d::degree_to_radian(-45), -0.7853982f);
    EXPECT_EQ(v3d::HALF_PI, 1.5707964f);
    EXPECT_EQ(v3d::QUARTER_PI, 0.7853982f);
    // An integer abs would cut the fraction and give 2.
    EXPECT_EQ(v3d::Math::abs(-2.5f), 2.5f);
}

TEST(Vector3, LengthIsTheFastApproximation) {
    const float length = Vector3(3, 4, 0).length();
    // Guards against replacing the approximation with an exact square root.
    EXPECT_NE(length, 5.0f);
    EXPECT_NEAR(length, 5.0951056f, 1e-5f);
    EXPECT_NEAR(Vector2(3, 4).length(), 5.0951056f, 1e-5f);
}

TEST(Vector3, NormaliseUsesTheFastLengthAndSkipsTinyVectors) {
    Vector3 v(3, 4, 0);
    v.normalise();
    // The result is about (0.589, 0.785, 0), whose true length is 0.981, so callers cannot count
    // on an exact unit vector.
    ExpectVector(v, 3.0f / 5.0951056f, 4.0f / 5.0951056f, 0.0f);

    // Below the cut-off the vector stays exactly as it was, which also avoids dividing by a length
    // near zero.
    Vector3 tiny(1e-9f, 0, 0);
    tiny.normalise();
    EXPECT_EQ(tiny.x, 1e-9f);

    Vector2 tiny2(0, 1e-9f);
    tiny2.normalise();
    EXPECT_EQ(tiny2.y, 1e-9f);
    Vector2 v2(0, 4);
    v2.normalise();
    EXPECT_NEAR(v2.y, 4.0f / v3d::fast_sqrt(16.0f), 1e-6f);
}

TEST(Vector3, OperationsReturnIndependentValuesThatNest) {
    const Vector3 a(1, 2, 3), b(4, 5, 6), c(-1, 0, 2), d(10, 20, 30);
    // Both results are held before either is checked, so a shared result buffer would show up as
    // first being overwritten by second.
    const Vector3 first = a.add(b);
    const Vector3 second = c.add(d);
    ExpectVector(first, 5, 7, 9);
    ExpectVector(second, 9, 20, 32);
    // Nesting keeps both intermediate results.
    ExpectVector(a.add(b).subtract(c.scale(2.0f)), 7, 7, 5);
    ExpectVector(a.cross(b), -3, 6, -3);
    EXPECT_EQ(a.dot(b), 32.0f);

    Vector3 e = a;
    e.add_assign(b);
    ExpectVector(e, 5, 7, 9);
    e.assign(c);
    ExpectVector(e, -1, 0, 2);
    EXPECT_EQ(Vector2(1, 2).dot(Vector2(3, -4)), -5.0f);
}

TEST(Vector3, TransformTakesTheVectorAsAColumn) {
    // Translation sits in the fourth column for the engine's own matrices.
    ExpectVector(Vector3(1, 2, 3).transform(Matrix4::make_translation(10, 20, 30)), 11, 22, 33);
    // These three turn the opposite way to the quaternion form: a quarter turn about z takes x to
    // -y here, while Quaternion::rotate_vector takes it to +y.
    ExpectVector(Vector3(1, 0, 0).transform(Matrix4::make_rotation_y(v3d::HALF_PI)), 0, 0, 1);
    ExpectVector(Vector3(0, 0, 1).transform(Matrix4::make_rotation_x(v3d::HALF_PI)), 0, 1, 0);
    ExpectVector(Vector3(1, 0, 0).transform(Matrix4::make_rotation_z(v3d::HALF_PI)), 0, -1, 0);
    // The fourth row gives w.
    const Matrix4 m(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1);
    // The fourth row gives w = z + 1 = 2, and the point is divided by it.
    ExpectVector(Vector3(2, 4, 1).transform(m), 1, 2, 0.5f);
}

TEST(Vector3, UnitConstants) {
    ExpectVector(Vector3::UNIT_X, 1, 0, 0);
    ExpectVector(Vector3::UNIT_Y, 0, 1, 0);
    ExpectVector(Vector3::UNIT_Z, 0, 0, 1);
    ExpectVector(Vector3(), 0, 0, 0);
}

}  // namespace
