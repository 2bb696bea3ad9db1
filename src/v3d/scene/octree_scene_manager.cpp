#include "v3d/scene/octree_scene_manager.h"

#include "v3d/core/camera.h"
#include "v3d/core/matrix4.h"
#include "v3d/d3d9/render_system.h"

namespace v3d {

OctreeSceneManager::~OctreeSceneManager() { destroy_all_cameras(); }

Camera* OctreeSceneManager::create_camera(const std::string& name) {
    auto it = cameras_.find(name);
    if (it != cameras_.end()) return it->second;
    auto* camera = new Camera(name, this);
    cameras_[name] = camera;
    return camera;
}

Camera* OctreeSceneManager::get_camera(const std::string& name) {
    auto it = cameras_.find(name);
    return it == cameras_.end() ? nullptr : it->second;
}

bool OctreeSceneManager::destroy_camera(const std::string& name) {
    auto it = cameras_.find(name);
    if (it == cameras_.end()) return false;
    if (current_camera_ == it->second) current_camera_ = nullptr;
    delete it->second;
    cameras_.erase(it);
    return true;
}

void OctreeSceneManager::destroy_all_cameras() {
    for (auto& [name, camera] : cameras_) delete camera;
    cameras_.clear();
    current_camera_ = nullptr;
}

void OctreeSceneManager::set_viewport(Viewport* viewport) {
    current_viewport_ = viewport;
    if (render_system_) render_system_->set_viewport(viewport);
}

int32_t OctreeSceneManager::render(Camera* camera, Viewport* viewport) {
    current_camera_ = camera;
    set_viewport(viewport);
    if (!render_system_) {
        draw_overlay_queue();
        return 1;
    }
    render_system_->set_polygon_mode(camera->get_polygon_mode());
    if (render_callback_) render_callback_();
    render_system_->begin_render();
    Matrix4 matrix;
    camera->get_view_matrix(matrix);
    render_system_->set_view_matrix(matrix);
    camera->get_projection_matrix(matrix);
    render_system_->set_projection_matrix(matrix);
    if (screen_blur_) render_system_->draw_screen_blur(screen_blur_colour_);
    draw_overlay_queue();
    render_system_->end_render();
    return 1;
}

}  // namespace v3d
