/*
 * Supplies a scene and a window that replace real rendering and presenting with lines in a log.
 * Both take a pointer to the same vector, so a test can compare one sequence covering renders and
 * presents. The scene still makes and owns real cameras, because viewports need them.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "v3d/core/camera.h"
#include "v3d/core/render_window.h"
#include "v3d/core/viewport.h"
#include "v3d/scene/scene_manager.h"

namespace enginetest {

// A scene that writes each render into a shared log, so tests can see the order in which
// targets, viewports and cameras run.
class RecordingScene : public v3d::SceneManager {
public:
    explicit RecordingScene(std::vector<std::string>* log) : log_(log) {}

    int32_t render(v3d::Camera* camera, v3d::Viewport* viewport) override {
        // Both pointers must be non-null. The viewport's left edge tells apart viewports that
        // share a camera.
        log_->push_back("render " + camera->get_name() + " at " + std::to_string(viewport->get_left()));
        return 1;
    }
    v3d::Camera* create_camera(const std::string& name) override {
        // Indexing inserts an empty slot for a new name, so a repeated name returns the camera
        // made the first time.
        auto& slot = cameras_[name];
        if (!slot) slot = std::make_unique<v3d::Camera>(name, this);
        return slot.get();
    }
    v3d::Camera* get_camera(const std::string& name) override {
        auto it = cameras_.find(name);
        return it == cameras_.end() ? nullptr : it->second.get();
    }
    // Erasing the entry destroys the camera, so pointers handed out for that name dangle
    // afterwards.
    bool destroy_camera(const std::string& name) override { return cameras_.erase(name) > 0; }
    void destroy_all_cameras() override { cameras_.clear(); }
    void set_frame_time(float) override {}
    v3d::OctreeSceneNode* get_root_node() override { return nullptr; }

private:
    // Borrowed from the test, so the vector must outlive the scene.
    std::vector<std::string>* log_;
    std::map<std::string, std::unique_ptr<v3d::Camera>> cameras_;
};

// A window target that logs each present.
class RecordingWindow : public v3d::RenderWindow {
public:
    explicit RecordingWindow(std::vector<std::string>* log) : log_(log) {}

    const std::string& get_name() const override { return name_; }
    bool destroy() override { return true; }
    bool get_custom_attribute(const std::string&, void*) override { return false; }
    bool create(const std::string& name, int32_t width, int32_t height, bool, bool fullscreen,
                int32_t) override {
        name_ = name;
        width_ = width;
        height_ = height;
        fullscreen_ = fullscreen;
        return true;
    }
    void set_user_flag(bool flag) override { user_flag_ = flag; }
    void swap_buffer() override { log_->push_back("present"); }

private:
    std::vector<std::string>* log_;
    std::string name_ = "window";
};

}  // namespace enginetest
