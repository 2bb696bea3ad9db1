/*
 * Pins down the conventions of Quaternion and Matrix4 with hand-computed results. Quaternion
 * rotation matrices act on column vectors, while from_rotation_matrix and transform_coord work
 * with row vectors, so several tests exist to keep the two forms apart. Where the engine uses its
 * approximate square root, the expected value goes through fast_sqrt too or the tolerance is
 * widened.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "v3d/core/math_functions.h"
#include "v3d/core/matrix4.h"
#include "v3d/core/quaternion.h"

namespace {

using v3d::Matrix4;
using v3d::Quaternion;
using v3d::Vector3;

// A tolerance of 0 turns these helpers into exact comparisons, which some callers below ask for.
void ExpectVector(const Vector3& v, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

void ExpectMatrix(const Matrix4& actual, const Matrix4& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(actual.m[i][j], expected.m[i][j], tolerance) << i << "," << j;
    }
}

// Compares components, not rotations: q and -q turn vectors the same way, yet they do not match
// here.
void ExpectQuaternion(const Quaternion& q, float w, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_NEAR(q.w, w, tolerance);
    EXPECT_NEAR(q.x, x, tolerance);
    EXPECT_NEAR(q.y, y, tolerance);
    EXPECT_NEAR(q.z, z, tolerance);
}

// Scales the axis with std::sqrt, because the engine's own normalise is only approximate and would
// leave a slightly scaled rotation. The axis must not be zero.
Quaternion Exact(float angle, Vector3 axis) {
    const float len = std::sqrt(axis.dot(axis));
    return Quaternion(angle, axis.scale(1.0f / len));
}

TEST(Quaternion, ConstructionTakesWFirstAndDefaultsToIdentity) {
    ExpectQuaternion(Quaternion(1, 0, 0, 0), 1, 0, 0, 0, 0);
    ExpectQuaternion(Quaternion(), 1, 0, 0, 0, 0);
    ExpectQuaternion(Quaternion::IDENTITY, 1, 0, 0, 0, 0);
    ExpectQuaternion(Quaternion::ZERO, 0, 0, 0, 0, 0);
    // Half the angle goes into the components: cos 45 and sin 45 degrees are both 0.7071.
    ExpectQuaternion(Quaternion(v3d::HALF_PI, Vector3::UNIT_Z), 0.70710677f, 0, 0, 0.70710677f);
    // The axis is used as given.
    ExpectQuaternion(Quaternion(v3d::HALF_PI, Vector3(0, 0, 2)), 0.70710677f, 0, 0, 1.4142135f);
}

TEST(Quaternion, MultiplyIsTheHamiltonProduct) {
    struct Case {
        Quaternion a, b, product;
    };
    // First row, w: 1*5 - 2*6 - 3*7 - 4*8 = -60; x: 1*6 + 2*5 + 3*8 - 4*7 = 12. The i j and j i
    // rows fix the operand order.
    const Case cases[] = {
        {Quaternion(1, 2, 3, 4), Quaternion(5, 6, 7, 8), Quaternion(-60, 12, 30, 24)},
        {Quaternion(0, 1, 0, 0), Quaternion(0, 0, 1, 0), Quaternion(0, 0, 0, 1)},   // i j = k
        {Quaternion(0, 0, 1, 0), Quaternion(0, 1, 0, 0), Quaternion(0, 0, 0, -1)},  // j i = -k
        {Quaternion(0, 1, 0, 0), Quaternion(0, 1, 0, 0), Quaternion(-1, 0, 0, 0)},  // i i = -1
    };
    for (const Case& c : cases) {
        const Quaternion p = Quaternion::multiply(c.a, c.b);
        ExpectQuaternion(p, c.product.w, c.product.x, c.product.y, c.product.z);
    }
    ExpectQuaternion(Quaternion::scale(Quaternion(1, 2, 3, 4), 0.5f), 0.5f, 1, 1.5f, 2);
}

TEST(Quaternion, NormaliseUsesTheFastRootAndAnswersTheSquaredNorm) {
    Quaternion q(1, 1, 1, 1);
    // The return value is the sum of squares before scaling, 4, and not the length 2.
    EXPECT_EQ(q.normalise(), 4.0f);
    const float expected = 1.0f / v3d::fast_sqrt(4.0f);
    ExpectQuaternion(q, expected, expected, expected, expected, 1e-6f);
}

TEST(Quaternion, RotationMatrixIsTheGivenFormulaAndAgreesWithRotateVector) {
    // 120 degrees about (1, 1, 1) maps x to y, y to z and z to x.
    Matrix4 r;
    Quaternion(0.5f, 0.5f, 0.5f, 0.5f).to_rotation_matrix(r);
    // Column 0 is (0, 1, 0), the image of x, which is what the column-vector form means.
    ExpectMatrix(r, Matrix4(0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1));

    const Quaternion samples[] = {Exact(0.7f, Vector3(1, 2, 3)), Exact(2.9f, Vector3(-1, 0.5f, 0)),
                                  Exact(v3d::HALF_PI, Vector3::UNIT_Z)};
    const Vector3 points[] = {Vector3(1, 0, 0), Vector3(0.3f, -2, 5)};
    for (const Quaternion& q : samples) {
        q.to_rotation_matrix(r);
        Vector3 x_axis, y_axis, z_axis;
        q.to_axes(x_axis, y_axis, z_axis);
        // The axes are the columns of the matrix, so the row index runs while the column stays
        // fixed.
        ExpectVector(x_axis, r.m[0][0], r.m[1][0], r.m[2][0]);
        ExpectVector(z_axis, r.m[0][2], r.m[1][2], r.m[2][2]);
        for (const Vector3& p : points) {
            const Vector3 by_matrix = p.transform(r);
            const Vector3 by_quaternion = Quaternion::rotate_vector(q, p);
            ExpectVector(by_matrix, by_quaternion.x, by_quaternion.y, by_quaternion.z, 1e-4f);
        }
    }
    ExpectVector(Quaternion::rotate_vector(Exact(v3d::HALF_PI, Vector3::UNIT_Z), Vector3(1, 0, 0)), 0, 1, 0);
}

// Converts each quaternion to a matrix, transposes it and converts it back. At 0.3 radians the
// trace is 1 + 2 cos 0.3 = 2.91; at 3.0 it is -0.98, where w is only about 0.07 and the largest of
// x, y and z has to lead instead.
TEST(Quaternion, FromRotationMatrixTakesTheRowVectorForm) {
    // One rotation for each branch: small angle (w), and near half turns about x, y and z.
    const Quaternion rotations[] = {Exact(0.3f, Vector3(1, 2, 3)), Exact(3.0f, Vector3(1, 0.1f, 0.1f)),
                                    Exact(3.0f, Vector3(0.1f, 1, 0.2f)), Exact(3.0f, Vector3(0.2f, 0.1f, 1))};
    for (const Quaternion& q : rotations) {
        Matrix4 r;
        q.to_rotation_matrix(r);
        Matrix4 row_form = r;
        // Only the 3x3 rotation part is transposed. Reading from r while writing row_form keeps
        // the swap from using values already replaced.
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) row_form.m[i][j] = r.m[j][i];
        }
        // Starts from zeros because the default identity already has w = 1, which is within 0.05
        // of the first rotation's w of 0.989.
        Quaternion back(0, 0, 0, 0);
        back.from_rotation_matrix(row_form);
        // The fast root makes the components approximate; a wrong branch or sign is far off.
        ExpectQuaternion(back, q.w, q.x, q.y, q.z, 0.05f);
    }
}

TEST(Quaternion, RotationBetween) {
    // Vectors along one direction give the exact identity, even with different lengths.
    ExpectQuaternion(Quaternion::rotation_between(Vector3(2, 0, 0), Vector3(5, 0, 0)), 1, 0, 0, 0, 0);
    // The fast normalisation leaves unit vectors slightly longer than 1.
    const float n = 1.0f / v3d::fast_sqrt(1.0f);
    // For perpendicular inputs the dot product is 0, so w is half the root of 2 and z is the cross
    // product divided by that root. With n = 1.0233 and s = 1.4544 this gives w = 0.7272 and z =
    // 0.7201, not 0.7071 for both.
    const float s = v3d::fast_sqrt(2.0f);
    ExpectQuaternion(Quaternion::rotation_between(Vector3(1, 0, 0), Vector3(0, 1, 0)), s * 0.5f, 0, 0,
                     n * n / s);
    // Swapping the arguments negates the cross product, so only the sign of z changes.
    ExpectQuaternion(Quaternion::rotation_between(Vector3(0, 1, 0), Vector3(1, 0, 0)), s * 0.5f, 0, 0,
                     -n * n / s);
    // Opposite unit directions come out of the fast normalisation with d below -1: all zero.
    ExpectQuaternion(Quaternion::rotation_between(Vector3(1, 0, 0), Vector3(-1, 0, 0)), 0, 0, 0, 0, 0);
    ExpectQuaternion(Quaternion::rotation_between(Vector3(0, 0, 1), Vector3(0, 0, -1)), 0, 0, 0, 0, 0);
}

TEST(Matrix4, MultiplyAlsoInPlace) {
    const Matrix4 a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const Matrix4 b(2, 0, 1, 0, 0, 1, 0, 3, 1, 1, 1, 1, 0, 2, 0, 1);
    // The top left entry is row 0 of a times column 0 of b: 1*2 + 2*0 + 3*1 + 4*0 = 5.
    const Matrix4 expected(5, 13, 4, 13, 17, 29, 12, 33, 29, 45, 20, 53, 41, 61, 28, 73);
    Matrix4 out;
    Matrix4::multiply(out, a, b);
    EXPECT_EQ(out, expected);
    // The output may be the left or the right operand. Each case needs its own check, because
    // storing elements straight into the output would destroy inputs that later elements still
    // read.
    Matrix4 in_place = a;
    Matrix4::multiply(in_place, in_place, b);
    EXPECT_EQ(in_place, expected);
    in_place = b;
    Matrix4::multiply(in_place, a, in_place);
    EXPECT_EQ(in_place, expected);
}

TEST(Matrix4, DeterminantInverseAndAdjoint) {
    const Matrix4 m(2, 0, 1, 3, 1, 3, 0, 1, 0, 1, 4, 2, 1, 0, 2, 5);
    // Expanding along the first row gives 2*50 + 1*10 - 3*14 = 68.
    EXPECT_FLOAT_EQ(Matrix4::determinant(m), 68.0f);
    Matrix4 inv;
    ASSERT_TRUE(Matrix4::inverse(inv, m));
    Matrix4 product;
    Matrix4::multiply(product, m, inv);
    ExpectMatrix(product, Matrix4::identity());

    // A singular matrix leaves the output as it was.
    const Matrix4 singular(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // Row 0 plus row 2 is twice row 1, so the determinant is zero, and inverse must refuse it by
    // returning false.
    EXPECT_EQ(Matrix4::determinant(singular), 0.0f);
    Matrix4 untouched = Matrix4::make_scaling(7, 7, 7);
    EXPECT_FALSE(Matrix4::inverse(untouched, singular));
    EXPECT_EQ(untouched, Matrix4::make_scaling(7, 7, 7));

    Matrix4 adj;
    // make_scaling leaves 1 in the last corner; adding 4 makes the diagonal 2, 3, 4, 5. Each
    // result is the product of the other three, such as 3*4*5 = 60.
    Matrix4::adjoint(
        adj, Matrix4::make_scaling(2, 3, 4) + Matrix4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4));
    ExpectMatrix(adj, Matrix4(60, 0, 0, 0, 0, 40, 0, 0, 0, 0, 30, 0, 0, 0, 0, 24));
    // No alternating signs: the minor that a signed adjugate would negate stays positive.
    Matrix4 shear = Matrix4::identity();
    shear.m[0][1] = 1;
    Matrix4::adjoint(adj, shear);
    // The true inverse of this shear holds -1 here, so adjoint cannot stand in for inverse by
    // dividing by the determinant.
    EXPECT_EQ(adj.m[0][1], 1.0f);
}

TEST(Matrix4, ElementWiseHelpers) {
    Matrix4 scaled;
    // All sixteen elements are multiplied, the last corner too, whereas make_scaling keeps that
    // corner at 1. Hence the extra 2 in the expected sum.
    Matrix4::scale_all(scaled, Matrix4::identity(), 3);
    EXPECT_EQ(scaled,
              Matrix4::make_scaling(3, 3, 3) + Matrix4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2));
    EXPECT_NE(Matrix4::identity(), Matrix4());
    // A default matrix is all zeros; code that needs a neutral matrix has to ask for identity().
    EXPECT_EQ(Matrix4(), Matrix4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
}

TEST(Matrix4, TransformCoordUsesRowVectors) {
    Matrix4 t = Matrix4::identity();
    // For row vectors the translation sits in the fourth row, not in the fourth column that
    // Vector3::transform reads.
    t.m[3][0] = 10;
    t.m[3][1] = 20;
    t.m[3][2] = 30;
    Vector3 out;
    Matrix4::transform_coord(out, Vector3(1, 2, 3), t);
    ExpectVector(out, 11, 22, 33);
    // The result is divided by w: z = 3 gives w = 4, so x becomes 11 / 4 = 2.75.
    t.m[2][3] = 1;  // w = z + 1
    Matrix4::transform_coord(out, Vector3(1, 2, 3), t);
    ExpectVector(out, 11 / 4.0f, 22 / 4.0f, 33 / 4.0f);
}

TEST(Matrix4, LookAtAndPerspectiveAreLeftHanded) {
    Matrix4 view;
    // The eye lands on the origin and the target, 10 units ahead, at z = +10: forward is positive
    // z.
    Matrix4::make_look_at(view, Vector3(0, 0, -10), Vector3(0, 0, 0), Vector3::UNIT_Y);
    ExpectMatrix(view, Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1));

    // Looking along -x makes the forward axis (-1, 0, 0) and the right axis up x forward = (0, 0,
    // 1). They fill columns 2 and 0 of the view matrix.
    Matrix4::make_look_at(view, Vector3(10, 0, 0), Vector3(0, 0, 0), Vector3::UNIT_Y);
    ExpectMatrix(view, Matrix4(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 10, 1));

    Matrix4 projection;
    // A field of view of 90 degrees gives a y scale of 1, and the aspect of 2 halves x. Depth
    // scale is 11 / (11 - 1) = 1.1, so z = 1 maps to 0 and z = 11 maps to (12.1 - 1.1) / 11 = 1.
    Matrix4::make_perspective(projection, v3d::HALF_PI, 2.0f, 1.0f, 11.0f);
    ExpectMatrix(projection, Matrix4(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.1f, 1, 0, 0, -1.1f, 0));
}

// Builds one matrix from optional parts, where a null pointer leaves that part out, and checks it
// by moving a single point. Each row adds a part whose place in the order shows in the result.
TEST(Matrix4, MakeTransformationComposesScalingRotationAndTranslation) {
    const Quaternion quarter_z = Exact(v3d::HALF_PI, Vector3::UNIT_Z);
    struct Case {
        const char* name;
        const Vector3 *scaling_centre, *scaling;
        const Quaternion* scaling_rotation;
        const Vector3* rotation_centre;
        const Quaternion* rotation;
        const Vector3* translation;
        Vector3 point, expected;
    };
    const Vector3 two(2, 2, 2), centre(1, 1, 1), along_x(2, 1, 1), x_unit(1, 0, 0), move(1, 2, 3);
    // In "rotation", (1, 0, 0) turns to (0, 1, 0) and is then moved to (1, 3, 3), so translation
    // comes last. In "rotation centre", (2, 0, 0) is (1, 0, 0) from the centre, turns to (0, 1, 0)
    // and returns as (1, 1, 0). In "scaling frame", the quarter turn makes the stretch along x act
    // along y.
    const Case cases[] = {
        {"nothing", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, Vector3(4, 5, 6), Vector3(4, 5, 6)},
        {"scaling", nullptr, &two, nullptr, nullptr, nullptr, nullptr, Vector3(1, 2, 3), Vector3(2, 4, 6)},
        {"scaling centre", &centre, &two, nullptr, nullptr, nullptr, nullptr, Vector3(2, 2, 2),
         Vector3(3, 3, 3)},
        {"scaling frame", nullptr, &along_x, &quarter_z, nullptr, nullptr, nullptr, Vector3(0, 1, 0),
         Vector3(0, 2, 0)},
        {"rotation", nullptr, nullptr, nullptr, nullptr, &quarter_z, &move, Vector3(1, 0, 0),
         Vector3(1, 3, 3)},
        {"rotation centre", nullptr, nullptr, nullptr, &x_unit, &quarter_z, nullptr, Vector3(2, 0, 0),
         Vector3(1, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix4 m;
        // The call takes the scaling rotation before the scaling, while the table lists them the
        // other way round.
        Matrix4::make_transformation(m, c.scaling_centre, c.scaling_rotation, c.scaling, c.rotation_centre,
                                     c.rotation, c.translation);
        Vector3 out;
        Matrix4::transform_coord(out, c.point, m);
        ExpectVector(out, c.expected.x, c.expected.y, c.expected.z);
    }
}

}  // namespace
