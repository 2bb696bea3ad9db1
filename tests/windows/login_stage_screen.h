#pragma once
#include <SDL.h>

#include <filesystem>
#include <memory>

#include "ui/gui_manager.h"
#include "ui/v3d_gui_render_engine.h"
#include "v3d/d3d9/d3d9_overlay_manager.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/d3d9/d3d9_texture_manager.h"
#include "v3d/scene/octree_scene_manager.h"

// The screen the login stage's pages live on, as the client has it before the first page: the
// sample data tree in a test folder, the text tables, the engine on the null device and the GUI
// manager with the base layouts loaded. Tests drive the pages on it.
class LoginStageScreen {
public:
    enum class Scripts { Off, On };

    // The working directory must be `dataTree`. Asserts, so call it from a test's SetUp and
    // check HasFatalFailure when going on.
    void Open(const std::filesystem::path& dataTree, Scripts scripts);
    // Destroys the login stage's windows and everything Open made, in the reverse order.
    void Close();
    // The login stage's windows sit above the windows' layer: the login programs' support names
    // what destroys them, first thing on Close. Nothing does in a program without the login stage.
    static void SetLoginWindowsCloser(void (*closer)());

    SDL_Window* window = nullptr;
    std::unique_ptr<v3d::D3D9RenderSystem> system;
    std::unique_ptr<v3d::D3D9TextureManager> textures;
    std::unique_ptr<v3d::D3D9OverlayManager> overlays;
    std::unique_ptr<v3d::OctreeSceneManager> scene;
    std::unique_ptr<UI::V3DGUIRenderEngine> engine;
    UI::GUIManager* gui = nullptr;

private:
    Scripts scripts_ = Scripts::Off;
};
