#include "v3d/scene/scene_manager.h"

#include "v3d/d3d9/render_system.h"

namespace v3d {

void SceneManager::set_ambient_light(float r, float g, float b) {
    ambient_light_ = Color(r, g, b);
    if (render_system_) render_system_->set_ambient_light(r, g, b);
}

void SceneManager::set_fog(int32_t mode, const Color& colour, float density, float start, float end) {
    fog_mode_ = mode;
    fog_colour_ = colour;
    fog_density_ = density;
    fog_start_ = start;
    fog_end_ = end;
}

}  // namespace v3d
