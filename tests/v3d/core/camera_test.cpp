/*
 * Checks a camera's matrices, frustum, picking rays and movement against values worked out by
 * hand. Most tests share a fixture whose camera stands at z = -10 and looks at the origin, so its
 * right, up and forward axes match the world's. Several change a setter and read a derived value
 * straight after, which fails if the camera hands back a stale matrix or frustum. Rendering is
 * followed through a recording scene and window that write to one log.
 */
#include "v3d/core/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "recording_scene.h"

namespace {

using v3d::Camera;
using v3d::Matrix4;
using v3d::Vector3;

// Compares each component separately. A tolerance of 0 asks for exact equality.
void ExpectVector(const Vector3& v, float x, float y, float z, float tolerance = 1e-4f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        camera_->set_position(0, 0, -10);
        camera_->look_at(0, 0, 0);
    }
    // The order of these three members matters: the scene takes the log's address and the camera
    // is made by the scene, so each must be constructed after the one it uses.
    std::vector<std::string> log_;
    enginetest::RecordingScene scene_{&log_};
    Camera* camera_ = scene_.create_camera("cam");
};

TEST(CameraDefaults, AreThoseOfANewCamera) {
    Camera camera("c", nullptr);
    EXPECT_EQ(camera.get_name(), "c");
    EXPECT_EQ(camera.get_fov(), v3d::QUARTER_PI);
    EXPECT_EQ(camera.get_aspect(), 4.0f / 3.0f);
    EXPECT_EQ(camera.get_near(), 0.1f);
    EXPECT_EQ(camera.get_far(), 1000.0f);
    ExpectVector(camera.get_up(), 0, 1, 0, 0);
    EXPECT_EQ(camera.get_polygon_mode(), 0);
    camera.render(nullptr);  // no scene manager: nothing to do
}

TEST_F(CameraTest, ViewAndProjectionOfAKnownSetup) {
    Matrix4 view, projection;
    camera_->get_view_matrix(view);
    camera_->get_projection_matrix(projection);
    // Vectors are rows, so the translation sits in the last row: the world origin lands at z = 0 +
    // 10, ten units in front of the camera.
    EXPECT_EQ(view, Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1));
    // The height scale is 1 / tan(22.5 degrees), about 2.414. The width scale is that times 0.75,
    // the inverse of the 4/3 aspect.
    const float y_scale = 1.0f / std::tan(v3d::QUARTER_PI / 2.0f);
    // Depth maps near to 0 and far to 1 after the divide by w. At z = 0.1 the two depth terms
    // cancel, and at z = 1000 they give 1000 over a w of 1000.
    const float depth = 1000.0f / (1000.0f - 0.1f);
    const Matrix4 expected(y_scale * 0.75f, 0, 0, 0, 0, y_scale, 0, 0, 0, 0, depth, 1, 0, 0, -0.1f * depth,
                           0);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(projection.m[i][j], expected.m[i][j], 1e-5f);
    }
    Matrix4 view_projection, product;
    camera_->get_view_projection_matrix(view_projection);
    // The result comes first, then the factors in the order a row vector meets them: view, then
    // projection.
    Matrix4::multiply(product, view, projection);
    EXPECT_EQ(view_projection, product);

    // Only the up vector changes: the view follows.
    camera_->set_up(Vector3::UNIT_X);
    Matrix4 turned;
    camera_->get_view_matrix(turned);
    EXPECT_NE(turned, view);
    ExpectVector(camera_->get_up_vector(), 1, 0, 0);
}

TEST_F(CameraTest, FrustumMatchesTheViewVolumeAndFollowsSetters) {
    // At distance 10 the view is 2 * 10 * tan(pi / 8) high and 4/3 of that wide.
    const float half_height = 10.0f * std::tan(v3d::QUARTER_PI / 2.0f);
    const float half_width = half_height * 4.0f / 3.0f;
    struct Case {
        Vector3 p;
        bool inside;
    };
    // At the origin's depth the half height is about 4.142 and the half width 5.523, and the 0.97
    // and 1.03 factors land just inside and just outside. The near plane lies at z = -10 + 0.1 =
    // -9.9 and the far plane at -10 + 1000 = 990.
    const Case cases[] = {
        {Vector3(0, 0, 0), true},
        {Vector3(0, half_height * 0.97f, 0), true},
        {Vector3(0, -half_height * 1.03f, 0), false},
        {Vector3(half_width * 0.97f, 0, 0), true},
        {Vector3(-half_width * 1.03f, 0, 0), false},
        {Vector3(0, 0, -9.95f), false},  // nearer than the near plane
        {Vector3(0, 0, -9.85f), true},
        {Vector3(0, 0, 989), true},
        {Vector3(0, 0, 991), false},  // beyond the far plane
    };
    const v3d::Frustum& frustum = camera_->get_frustum();
    for (const Case& c : cases)
        EXPECT_EQ(frustum.contains_point(c.p), c.inside) << c.p.x << "," << c.p.y << "," << c.p.z;

    // From z = -10 a far distance of 5 reaches only z = -5, which leaves the origin out. Moved to
    // z = -3, the camera sees as far as z = 2 and the origin is back in.
    camera_->set_far(5);
    EXPECT_FALSE(camera_->get_frustum().contains_point(0, 0, 0));
    camera_->set_position(0, 0, -3);
    EXPECT_TRUE(camera_->get_frustum().contains_point(0, 0, 0));
}

TEST_F(CameraTest, UpdateViewKeepsViewProjectionAndFrustumInStep) {
    // Asking for the frustum before the move gives the camera an old one to replace, so a missed
    // update would show below.
    camera_->get_frustum();
    camera_->set_position(0, 0, 20);  // now looking back along -z
    camera_->update_view();
    Matrix4 view, projection, view_projection, product;
    camera_->get_view_matrix(view);
    camera_->get_projection_matrix(projection);
    camera_->get_view_projection_matrix(view_projection);
    Matrix4::multiply(product, view, projection);
    EXPECT_EQ(view_projection, product);
    EXPECT_TRUE(camera_->get_frustum().contains_point(0, 0, 0));
    // The target stayed at the origin, so z = 25 is now behind the camera at z = 20.
    EXPECT_FALSE(camera_->get_frustum().contains_point(0, 0, 25));
}

TEST_F(CameraTest, PickingRays) {
    v3d::Ray ray;
    EXPECT_EQ(camera_->get_ray(1024, 768, v3d::Vector2(512, 384), ray), 1);
    ExpectVector(ray.origin, 0, 0, -10);
    ExpectVector(ray.direction, 0, 0, 1);

    // The top-left pixel's ray runs through the top-left corner of the view at any depth.
    const float half_height = std::tan(v3d::QUARTER_PI / 2.0f);
    camera_->get_ray(1024, 768, v3d::Vector2(0, 0), ray);
    // The direction is not normalised: its part along the view stays 1 and the others are the
    // offsets at that depth, about -0.552 and 0.414. Row 0 is the top of the screen, hence the
    // positive y.
    ExpectVector(ray.direction, -half_height * 4.0f / 3.0f, half_height, 1);

    // The client's camera: the centre ray runs along its viewing direction.
    camera_->set_position(3.771f, 6, -27);
    camera_->look_at(0, 0, 0);
    camera_->set_fov(0.5235988f);
    camera_->set_near(1);
    camera_->set_far(200);
    camera_->get_ray(1024, 768, v3d::Vector2(512, 384), ray);
    // The ray starts at the camera itself and not on the near plane, although near is now 1.
    ExpectVector(ray.origin, 3.771f, 6, -27);
    // The viewing direction is the target minus the position, divided by its length of about
    // 27.91.
    const Vector3 expected = Vector3(-3.771f, -6, 27).scale(1.0f / std::sqrt(3.771f * 3.771f + 36 + 729));
    ExpectVector(ray.direction, expected.x, expected.y, expected.z);
    ExpectVector(camera_->get_direction(), expected.x, expected.y, expected.z);
    // A ray through the lower half of the screen meets the ground in front of the camera.
    camera_->get_ray(1024, 768, v3d::Vector2(512, 700), ray);
    Vector3 hit;
    // The plane is y = 0. Row 700 lies below the centre row 384, so the ray is steeper than the
    // one to the origin and lands between the camera's z of -27 and 0.
    ASSERT_TRUE(ray.intersects(v3d::Plane(0, 1, 0, 0), &hit));
    EXPECT_LT(hit.z, 0.0f);
    EXPECT_GT(hit.z, -27.0f);
}

TEST_F(CameraTest, MovesAndTurnsAboutWorldAxes) {
    ExpectVector(camera_->get_right(), 1, 0, 0);
    camera_->move_forward(5);
    ExpectVector(camera_->get_position(), 0, 0, -5);
    // Moving carries the target along by the same step, so the viewing direction does not change.
    ExpectVector(camera_->get_target(), 0, 0, 5);
    camera_->move_right(2);
    camera_->move_up(3);
    ExpectVector(camera_->get_position(), 2, 3, -5);
    ExpectVector(camera_->get_target(), 2, 3, 5);

    camera_->yaw(v3d::HALF_PI);
    // The target turns about the position: its offset of (0, 0, 10) from (2, 3, -5) becomes (-10,
    // 0, 0).
    ExpectVector(camera_->get_target(), -8, 3, -5);
    ExpectVector(camera_->get_direction(), -1, 0, 0);
    camera_->look_at(2, 3, 5);
    camera_->pitch(v3d::HALF_PI);
    // look_at first restores the offset (0, 0, 10), which a positive quarter turn of pitch swings
    // up to (0, 10, 0).
    ExpectVector(camera_->get_target(), 2, 13, -5);
}

TEST_F(CameraTest, PolygonModeIsKeptModuloThreeWithItsSign) {
    // This is C++'s remainder, which takes the sign of the dividend: -4 % 3 is -1, not 2.
    const int cases[][2] = {{4, 1}, {-4, -1}, {2, 2}, {3, 0}, {1, 1}};
    for (const auto& c : cases) {
        camera_->set_polygon_mode(c[0]);
        EXPECT_EQ(camera_->get_polygon_mode(), c[1]) << c[0];
    }
}

TEST_F(CameraTest, RenderGoesToItsSceneManager) {
    enginetest::RecordingWindow window(&log_);
    camera_->render(window.add_viewport(camera_, 12, 0, 1, 1, 0));
    // The 12 is the viewport's left edge, which shows that the scene received this viewport along
    // with the camera.
    EXPECT_EQ(log_, (std::vector<std::string>{"render cam at 12"}));
}

}  // namespace
