/*
 * Starts and stops the engine and runs its frames through one global root. initialise_engine
 * publishes the root first and then builds the render system, its window and the four resource
 * managers, in that order, because the managers need the device. Teardown runs the other way, from
 * scene managers to resource managers to render system. The resource managers sit in file-level
 * pointers rather than in the root, yet the root's destructor deletes them.
 */
#include "v3d/core/vela3d_lib.h"

#include <new>

#include "v3d/core/exceptor.h"
#include "v3d/d3d9/d3d9_base_buffer_manager.h"
#include "v3d/d3d9/d3d9_mesh_manager.h"
#include "v3d/d3d9/d3d9_overlay_manager.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/d3d9/d3d9_texture_manager.h"
#include "v3d/scene/octree_scene_manager.h"

namespace v3d {

namespace {

vela3DLib* g_root = nullptr;
// The resource managers made by the graphics factory; each also registers itself as its
// class's singleton.
BaseBufferManager* g_buffer_manager = nullptr;
TextureManager* g_texture_manager = nullptr;
MeshManager* g_mesh_manager = nullptr;
OverlayManager* g_overlay_manager = nullptr;

// Deleting null does nothing, so this also works when start-up failed before the managers were
// made. Each pointer is nulled so that a later start begins clean.
void DeleteResourceManagers() {
    delete g_buffer_manager;
    g_buffer_manager = nullptr;
    delete g_texture_manager;
    g_texture_manager = nullptr;
    delete g_mesh_manager;
    g_mesh_manager = nullptr;
    delete g_overlay_manager;
    g_overlay_manager = nullptr;
}

}  // namespace

vela3DLib* get_root() { return g_root; }

RenderSystem* _new_render_system(void* instance, HWND window, uint32_t, uint8_t full_screen, uint32_t adapter,
                                 uint32_t multisample) {
    if (!window) {
        Exceptor(0, "External windows must be specified!", "_new_render_system", __FILE__, __LINE__, true);
        return nullptr;
    }
    auto* render_system = new D3D9RenderSystem(instance, adapter);
    // The window takes its size from the client area; its failure has been reported there.
    if (!render_system->create_render_window("__RenderWindow__", 0, 0, full_screen != 0, window,
                                             static_cast<int32_t>(multisample))) {
        // No resource manager exists yet at this point, so the render system is all there is to
        // undo.
        delete render_system;
        return nullptr;
    }
    // The managers take the device, so they can be made only after the window has been created.
    g_buffer_manager = new D3D9BaseBufferManager(render_system->get_device());
    g_texture_manager = new D3D9TextureManager(render_system->get_device());
    g_mesh_manager = new D3D9MeshManager(render_system->get_device());
    g_overlay_manager = new D3D9OverlayManager(render_system->get_device());
    return render_system;
}

bool initialise_engine(const EngineInitParams* params) {
    if (g_root || !params) return false;
    auto* root = new (std::nothrow) vela3DLib();
    if (!root) return false;
    // Published before the render system is made, because shutdown_engine, used below to undo a
    // failed start, does nothing without g_root.
    g_root = root;
    // Set before the render system is made, so it is already in place for errors reported during
    // that step.
    set_error_box_window(params->window);
    root->render_system_ = _new_render_system(params->instance, params->window, params->reserved,
                                              params->full_screen, 0, params->multisample);
    if (!root->render_system_) {
        // The client treats false as fatal; leave nothing half made behind.
        shutdown_engine();
        return false;
    }
    return true;
}

void shutdown_engine() {
    if (!g_root) return;
    delete g_root;
    // Cleared only after the delete, so get_root still returns the root while its destructor runs.
    g_root = nullptr;
    set_error_box_window(nullptr);
}

vela3DLib::~vela3DLib() {
    // Scene managers go first, while the resource managers and the device still exist; the render
    // system goes last because the resource managers were made on its device.
    for (auto& [name, scene_manager] : scene_managers_) delete scene_manager;
    scene_managers_.clear();
    current_scene_manager_ = nullptr;
    DeleteResourceManagers();
    delete render_system_;
    render_system_ = nullptr;
}

SceneManager* vela3DLib::create_scene_manager(std::string name) {
    // Checked before anything is made: storing under a taken name would overwrite the only owning
    // pointer to the earlier scene manager.
    if (scene_managers_.count(name)) {
        Exceptor(0, "A scene manager has same name!", "", __FILE__, __LINE__, true);
        return nullptr;
    }
    SceneManager* scene_manager = new OctreeSceneManager();
    scene_managers_[name] = scene_manager;
    return scene_manager;
}

SceneManager* vela3DLib::get_scene_manager(std::string name) {
    auto it = scene_managers_.find(name);
    return it == scene_managers_.end() ? nullptr : it->second;
}

int32_t vela3DLib::set_current_scene_manager(std::string name) {
    current_scene_manager_ = get_scene_manager(name);
    return current_scene_manager_ ? 1 : -1;
}

void vela3DLib::update(float elapsed) {
    for (auto& [name, scene_manager] : scene_managers_) scene_manager->set_frame_time(elapsed);
    // A root built directly rather than by initialise_engine has no render system.
    if (render_system_) render_system_->update_render_targets();
}

}  // namespace v3d
