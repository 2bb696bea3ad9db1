#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "v3d/core/color.h"

namespace v3d {

class Camera;
class RenderSystem;
class Viewport;

// A function the client installs to run inside every render, after culling and before the
// scene begins.
using RenderCallback = void (*)();

// One scene: its cameras, its fog and ambient settings, and what it draws when one of its
// cameras renders into a viewport.
class SceneManager {
public:
    SceneManager() = default;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    virtual ~SceneManager() = default;

    // Stores the light and, with a render system set, forwards it there.
    virtual void set_ambient_light(float r, float g, float b);
    virtual void set_fog(int32_t mode, const Color& colour, float density, float start, float end);
    virtual void set_render_system(RenderSystem* render_system) { render_system_ = render_system; }
    // Draws the scene as seen by the camera into the viewport; answers 1.
    virtual int32_t render(Camera* camera, Viewport* viewport) = 0;
    virtual int32_t set_render_callback(RenderCallback callback) {
        render_callback_ = callback;
        return 1;
    }
    // The existing camera of that name, or a new one.
    virtual Camera* create_camera(const std::string& name) = 0;
    virtual Camera* get_camera(const std::string& name) = 0;
    virtual bool destroy_camera(const std::string& name) = 0;
    virtual void destroy_all_cameras() = 0;
    virtual void set_frame_time(float seconds) = 0;

    RenderSystem* get_render_system() const { return render_system_; }
    const Color& get_ambient_light() const { return ambient_light_; }

protected:
    RenderSystem* render_system_ = nullptr;
    Color ambient_light_;
    int32_t fog_mode_ = 0;
    Color fog_colour_;
    float fog_start_ = 0.0f;
    float fog_end_ = 0.0f;
    float fog_density_ = 0.0f;
    Viewport* current_viewport_ = nullptr;
    RenderCallback render_callback_ = nullptr;
};

}  // namespace v3d
