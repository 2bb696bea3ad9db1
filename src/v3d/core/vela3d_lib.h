#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/d3d9/d3d9_types.h"

namespace v3d {

class RenderSystem;
class SceneManager;

// What the client hands to initialise_engine.
struct EngineInitParams {
    void* instance = nullptr;
    uint32_t reserved = 0;
    HWND window = nullptr;
    // 1 asks for a full-screen device.
    uint8_t full_screen = 0;
    // Carried for the client's sake; the engine does not read it.
    char graphics_module[256] = {};
    // 1 to 8 ask for that many samples per pixel; anything else for none.
    uint32_t multisample = 0;
};

// The engine root: owns the render system (with its window and resource managers) and every
// scene manager, and runs one frame per update.
class vela3DLib {
public:
    vela3DLib() = default;
    vela3DLib(const vela3DLib&) = delete;
    vela3DLib& operator=(const vela3DLib&) = delete;
    // Deletes the scene managers in name order, then the resource managers and the render
    // system.
    virtual ~vela3DLib();

    // Null, with an error record, when the name is taken.
    SceneManager* create_scene_manager(std::string name);
    SceneManager* get_scene_manager(std::string name);
    // 1 when found, -1 (and no current scene manager) when not.
    int32_t set_current_scene_manager(std::string name);
    SceneManager* get_current_scene_manager() const { return current_scene_manager_; }
    RenderSystem* get_render_system() const { return render_system_; }
    // Hands every scene manager the frame time, in name order, then updates the active render
    // targets.
    void update(float elapsed);

private:
    friend bool initialise_engine(const EngineInitParams* params);

    RenderSystem* render_system_ = nullptr;
    SceneManager* current_scene_manager_ = nullptr;
    std::map<std::string, SceneManager*> scene_managers_;
};

// Starts the engine on the client's window. False when it runs already, when params is null,
// or when the render system or its window could not be made (everything made is undone).
bool initialise_engine(const EngineInitParams* params);
// Deletes the root and everything it owns; without a root it does nothing.
void shutdown_engine();
// The running root, or null.
vela3DLib* get_root();

// Makes the render system, its window "__RenderWindow__" on the given window and the resource
// managers; null, with an error record, when the window handle is null.
RenderSystem* _new_render_system(void* instance, HWND window, uint32_t reserved, uint8_t full_screen,
                                 uint32_t adapter, uint32_t multisample);

}  // namespace v3d
