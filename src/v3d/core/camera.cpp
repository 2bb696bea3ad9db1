/*
 * Keeps the view and projection of an eye point and derives the frustum, the axes and screen rays
 * from them. Setters and moves store values and raise a flag; readers call update(), which
 * rebuilds the flagged matrices and their product and then flags the frustum, itself rebuilt only
 * in get_frustum. Rendering is handed to the scene manager.
 */
#include "v3d/core/camera.h"

#include "v3d/scene/scene_manager.h"

namespace v3d {

Camera::Camera(const std::string& name, SceneManager* scene_manager)
    : name_(name), scene_manager_(scene_manager) {}

void Camera::set_position(const Vector3& v) {
    position_ = v;
    view_dirty_ = 1;
}

void Camera::look_at(const Vector3& target) {
    target_ = target;
    view_dirty_ = 1;
}

void Camera::set_up(const Vector3& up) {
    up_ = up;
    view_dirty_ = 1;
}

void Camera::set_fov(float radians) {
    fov_ = radians;
    projection_dirty_ = 1;
}

void Camera::set_aspect(float ratio) {
    aspect_ = ratio;
    projection_dirty_ = 1;
}

bool Camera::set_near(float distance) {
    near_ = distance;
    projection_dirty_ = 1;
    return true;
}

bool Camera::set_far(float distance) {
    far_ = distance;
    projection_dirty_ = 1;
    return true;
}

void Camera::update() {
    bool rebuilt = false;
    if (view_dirty_) {
        Matrix4::make_look_at(view_, position_, target_, up_);
        view_dirty_ = 0;
        rebuilt = true;
    }
    if (projection_dirty_) {
        if (projection_kind_ == PERSPECTIVE)
            Matrix4::make_perspective(projection_, fov_, aspect_, near_, far_);
        projection_dirty_ = 0;
        rebuilt = true;
    }
    if (rebuilt) {
        // The product goes stale when either factor changes. View comes first because points are
        // row vectors, multiplied from the left.
        Matrix4::multiply(view_projection_, view_, projection_);
        frustum_dirty_ = 1;
    }
}

void Camera::update_view() {
    // A view rebuilt alone would leave the view-projection matrix and the frustum stale for
    // good, since their readers rebuild only what is flagged dirty.
    if (view_dirty_) update();
}

void Camera::get_view_matrix(Matrix4& out) {
    update();
    out = view_;
}

void Camera::get_projection_matrix(Matrix4& out) {
    update();
    out = projection_;
}

void Camera::get_view_projection_matrix(Matrix4& out) {
    update();
    out = view_projection_;
}

const Frustum& Camera::get_frustum() {
    update();
    if (frustum_dirty_) {
        const auto& m = view_projection_.m;
        // Each plane combines two columns, negated so that the planes face outward.
        const auto column_plane = [&m](int column, float sign) {
            // With row vectors, a point's clip x is its product with column 0 and its w that with
            // column 3. The left plane therefore evaluates to -(w + x): for w = 2, x = 1 gives -3,
            // inside, and x = -3 gives 1, outside.
            return Plane(-(m[0][3] + sign * m[0][column]), -(m[1][3] + sign * m[1][column]),
                         -(m[2][3] + sign * m[2][column]), -(m[3][3] + sign * m[3][column]));
        };
        frustum_.planes[Frustum::LEFT] = column_plane(0, 1.0f);
        frustum_.planes[Frustum::RIGHT] = column_plane(0, -1.0f);
        frustum_.planes[Frustum::TOP] = column_plane(1, -1.0f);
        frustum_.planes[Frustum::BOTTOM] = column_plane(1, 1.0f);
        frustum_.planes[Frustum::NEAR] = column_plane(2, 1.0f);
        frustum_.planes[Frustum::FAR] = column_plane(2, -1.0f);
        for (Plane& plane : frustum_.planes) {
            const float len = fast_sqrt(plane.a * plane.a + plane.b * plane.b + plane.c * plane.c);
            // Dividing d along with the normal leaves the plane where it is and makes its value at
            // a point a distance in world units.
            plane = Plane(plane.a / len, plane.b / len, plane.c / len, plane.d / len);
        }
        frustum_dirty_ = 0;
    }
    return frustum_;
}

Vector3 Camera::get_right() {
    update();
    return Vector3(view_.m[0][0], view_.m[1][0], view_.m[2][0]);
}

Vector3 Camera::get_up_vector() {
    update();
    return Vector3(view_.m[0][1], view_.m[1][1], view_.m[2][1]);
}

Vector3 Camera::get_direction() {
    update();
    return Vector3(view_.m[0][2], view_.m[1][2], view_.m[2][2]);
}

void Camera::move_up(float distance) {
    // Steps along the stored up vector, not the view's own up axis, so a tilted camera still moves
    // along up_.
    const Vector3 step = up_.scale(distance);
    position_.add_assign(step);
    target_.add_assign(step);
    view_dirty_ = 1;
}

void Camera::move_right(float distance) {
    // get_right rebuilds a stale view first, so the step follows any turn or move made just
    // before.
    const Vector3 step = get_right().scale(distance);
    position_.add_assign(step);
    target_.add_assign(step);
    view_dirty_ = 1;
}

void Camera::move_forward(float distance) {
    const Vector3 step = get_direction().scale(distance);
    position_.add_assign(step);
    target_.add_assign(step);
    view_dirty_ = 1;
}

void Camera::yaw(float angle) {
    update();
    // Only the offset from position to target is turned, so the eye stays put and its distance to
    // the target is kept.
    target_ = position_.add(target_.subtract(position_).transform(Matrix4::make_rotation_y(angle)));
    view_dirty_ = 1;
}

void Camera::pitch(float angle) {
    update();
    // The x part of the offset is untouched by this rotation: an offset of (5, 0, 0) comes out
    // unchanged.
    target_ = position_.add(target_.subtract(position_).transform(Matrix4::make_rotation_x(angle)));
    view_dirty_ = 1;
}

int Camera::get_ray(float screen_width, float screen_height, const Vector2& point, Ray& out) {
    update();
    // Maps the pixel to -1..1 with y flipped, then undoes the projection's scale to get a
    // view-space point at depth 1. On an 800 by 600 screen, (600, 150) maps to (0.5, 0.5) before
    // the division and the centre to (0, 0). Both screen sizes must be non-zero.
    const Vector3 v((2.0f * point.x / screen_width - 1.0f) / projection_.m[0][0],
                    -(2.0f * point.y / screen_height - 1.0f) / projection_.m[1][1], 1.0f);
    Matrix4 inv;
    Matrix4::inverse(inv, view_);
    const auto& i = inv.m;
    // A direction takes only the upper 3 by 3 of the inverse view; its fourth row holds the eye
    // position, which becomes the ray's origin.
    const Vector3 direction(v.x * i[0][0] + v.y * i[1][0] + v.z * i[2][0],
                            v.x * i[0][1] + v.y * i[1][1] + v.z * i[2][1],
                            v.x * i[0][2] + v.y * i[1][2] + v.z * i[2][2]);
    out = Ray(Vector3(i[3][0], i[3][1], i[3][2]), direction);
    return 1;
}

void Camera::render(Viewport* viewport) {
    // A camera built with a null scene manager draws nothing.
    if (scene_manager_) scene_manager_->render(this, viewport);
}

}  // namespace v3d
