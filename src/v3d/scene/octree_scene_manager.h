#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "v3d/scene/scene_manager.h"

namespace v3d {

// The scene manager the engine root creates. It owns its cameras and renders its scene into
// a viewport: camera, viewport, client callback, scene begin, camera matrices, screen blur,
// overlays and texts, scene end.
class OctreeSceneManager : public SceneManager {
public:
    OctreeSceneManager() = default;
    ~OctreeSceneManager() override;

    int32_t render(Camera* camera, Viewport* viewport) override;
    Camera* create_camera(const std::string& name) override;
    Camera* get_camera(const std::string& name) override;
    bool destroy_camera(const std::string& name) override;
    void destroy_all_cameras() override;
    void set_frame_time(float seconds) override { frame_time_ = seconds; }

    // Stores the viewport and, with a render system set, makes it the device's viewport.
    virtual void set_viewport(Viewport* viewport);

    // While on, every render covers the scene with a blurred copy of itself in the colour.
    void set_screen_blur(uint8_t on) { screen_blur_ = on; }
    uint8_t is_screen_blur() const { return screen_blur_; }
    void set_screen_blur_colour(uint32_t colour) { screen_blur_colour_ = colour; }

    float get_frame_time() const { return frame_time_; }
    Camera* get_current_camera() const { return current_camera_; }

private:
    std::map<std::string, Camera*> cameras_;
    Camera* current_camera_ = nullptr;
    float frame_time_ = 0.0f;
    uint8_t screen_blur_ = 0;
    uint32_t screen_blur_colour_ = 0x5FFFFFFF;
};

}  // namespace v3d
