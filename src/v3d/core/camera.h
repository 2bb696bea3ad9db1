#pragma once
#include <cstdint>
#include <string>

#include "v3d/core/frustum.h"
#include "v3d/core/math_functions.h"
#include "v3d/core/matrix4.h"
#include "v3d/core/ray.h"
#include "v3d/core/vector2.h"
#include "v3d/core/vector3.h"

namespace v3d {

class SceneManager;
class Viewport;

// A named eye point of one scene manager, which creates and owns it. Setters only raise
// dirty flags; every reader of a matrix, the frustum or an axis rebuilds what is dirty.
class Camera {
public:
    enum ProjectionKind { PERSPECTIVE = 0 };

    Camera(const std::string& name, SceneManager* scene_manager);
    virtual ~Camera() = default;

    const std::string& get_name() const { return name_; }
    SceneManager* get_scene_manager() const { return scene_manager_; }

    void set_position(const Vector3& v);
    void set_position(float x, float y, float z) { set_position(Vector3(x, y, z)); }
    void look_at(const Vector3& target);
    void look_at(float x, float y, float z) { look_at(Vector3(x, y, z)); }
    void set_up(const Vector3& up);
    void set_up(float x, float y, float z) { set_up(Vector3(x, y, z)); }
    const Vector3& get_position() const { return position_; }
    const Vector3& get_target() const { return target_; }
    const Vector3& get_up() const { return up_; }

    void set_fov(float radians);
    void set_aspect(float ratio);
    bool set_near(float distance);
    bool set_far(float distance);
    float get_fov() const { return fov_; }
    float get_aspect() const { return aspect_; }
    float get_near() const { return near_; }
    float get_far() const { return far_; }

    // Kept modulo 3 with the sign of the given value (the render system's 0 solid,
    // 1 wireframe, 2 points).
    void set_polygon_mode(int32_t mode) { polygon_mode_ = mode % 3; }
    int32_t get_polygon_mode() const { return polygon_mode_; }

    void get_view_matrix(Matrix4& out);
    void get_projection_matrix(Matrix4& out);
    void get_view_projection_matrix(Matrix4& out);
    const Frustum& get_frustum();

    // Columns of the view matrix's upper 3 by 3.
    Vector3 get_right();
    Vector3 get_up_vector();
    Vector3 get_direction();

    // Move position and target together.
    void move_up(float distance);
    void move_right(float distance);
    void move_forward(float distance);
    // Turn the target about the world's Y or X axis through the position.
    void yaw(float angle);
    void pitch(float angle);

    void update_view();
    // The world-space ray through a screen point, not normalised; answers 1.
    int get_ray(float screen_width, float screen_height, const Vector2& point, Ray& out);

    // Has the owning scene manager render its scene into the viewport.
    void render(Viewport* viewport);

private:
    void update();

    std::string name_;
    uint8_t view_dirty_ = 1;
    uint8_t projection_dirty_ = 1;
    uint8_t frustum_dirty_ = 1;
    int32_t projection_kind_ = PERSPECTIVE;
    int32_t polygon_mode_ = 0;
    Vector3 position_;
    Vector3 target_;
    Vector3 up_ = Vector3::UNIT_Y;
    Matrix4 view_;
    float fov_ = QUARTER_PI;
    float aspect_ = 4.0f / 3.0f;
    float near_ = 0.1f;
    float far_ = 1000.0f;
    Matrix4 projection_;
    Frustum frustum_;
    Matrix4 view_projection_;
    SceneManager* scene_manager_;
};

}  // namespace v3d
