#pragma once
// The engine on the null device with the GUI on it, for the GUI's benchmark programs; they run
// from the content folder (scripts/run-benchmarks).
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "data/text_table.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/device/device_control.h"
#include "platform/win/message_box.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "ui/gui_element.h"
#include "ui/gui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/lua_system.h"
#include "ui/script_api.h"
#include "ui/v3d_gui_render_engine.h"
#include "v3d/core/camera.h"
#include "v3d/core/render_window.h"
#include "v3d/core/viewport.h"
#include "v3d/d3d9/d3d9_overlay_manager.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/d3d9/d3d9_texture_manager.h"
#include "v3d/d3d9/overlay_entry.h"
#include "v3d/scene/octree_scene_manager.h"

namespace benchsupport {

inline const char* const kAtlas = "Localization/zh_cn/UI/Texture/main.rvo";
inline const char* const kFont = "Fonts/MainFont.ttf";

class GuiScreen {
public:
    // False when the content folder or a video driver is missing.
    bool Start() {
        platform::SetMessageBoxService(&boxes_);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Null);
        if (!std::filesystem::exists("gpu_vs_sm.code") || !std::filesystem::exists(kAtlas) ||
            SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        sdlWindow_ = SDL_CreateWindow("bench", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        system = std::make_unique<v3d::D3D9RenderSystem>(nullptr, 0);
        window_ = system->create_render_window("__RenderWindow__", 0, 0, false, sdlWindow_, 0);
        if (!window_) return false;
        textures_ = std::make_unique<v3d::D3D9TextureManager>(system->get_device());
        overlays_ = std::make_unique<v3d::D3D9OverlayManager>(system->get_device());
        scene = std::make_unique<v3d::OctreeSceneManager>();
        scene->set_render_system(system.get());
        camera = scene->create_camera("camera");
        viewport = std::make_unique<v3d::Viewport>(camera, window_, 0, 0, 1024, 768);
        engine_ = std::make_unique<UI::V3DGUIRenderEngine>(scene.get(), textures_.get(), overlays_.get());
        gui = UI::GUIManager::Instance();
        gui->Init(engine_.get(), UI::GUIRect{0, 768, 0, 1024});
        font = gui->LoadFreeTypeFont("Main", kFont, 12, 0);
        return true;
    }
    // The game's data root and the global GUI, as the game's windows find them.
    void UseGameData() {
        sbase::SetLocalizationRoot("./Localization/zh_cn");
        g_pGUIManager = gui;
    }
    // The game's data as above and the script host with the GUI's script table, as the game's
    // layouts need them.
    void OpenScripts() {
        UseGameData();
        LuaSystem::Instance()->Open();
        UI::RegisterUIScriptAPI(LuaSystem::Instance()->GetState());
        gui->SetScriptSystem(LuaSystem::Instance());
    }
    // The texts and the base layouts the game's windows are made from; the screen releases them
    // after the windows are gone.
    bool LoadBaseLayouts() {
        baseLayouts_ = true;
        if (!TextTable::Instance()->Load()) return false;
        InterfaceMgr* loader = InterfaceMgr::GetInstance();
        return loader->LoadUI("./Localization/zh_cn/UI/Base/base.xml", false) &&
               loader->LoadUI("./Localization/zh_cn/UI/Base/template.xml", false);
    }

    // What one frame of the GUI asks of the device: the texture or clip changes between
    // consecutive entries of its overlay queue, its quads and the draw calls they took.
    struct FrameCounts {
        uint64_t changes = 0;
        uint64_t quads = 0;
        uint64_t draws = 0;
    };
    FrameCounts RenderFrame() {
        platform::d3d9::ResetDeviceStats(system->get_device());
        gui->Render();
        FrameCounts counts;
        counts.quads = scene->get_overlay_count();
        counts.changes = counts.quads > 0 ? 1 : 0;
        for (uint32_t i = 1; i < scene->get_overlay_count(); ++i) {
            const v3d::OverlayEntry& a = scene->get_overlay_entry(i - 1);
            const v3d::OverlayEntry& b = scene->get_overlay_entry(i);
            const bool clip =
                a.clip_left != b.clip_left ||
                (b.clip_left != -1 && (a.clip_top != b.clip_top || a.clip_right != b.clip_right ||
                                       a.clip_bottom != b.clip_bottom));
            counts.changes += a.texture != b.texture || clip;
        }
        scene->render(camera, viewport.get());
        counts.draws = platform::d3d9::GetDeviceStats(system->get_device())->drawCalls;
        return counts;
    }

    ~GuiScreen() {
        if (baseLayouts_) {
            InterfaceMgr::Release();
            delete TextTable::Instance();
        }
        if (g_pGUIManager == gui) g_pGUIManager = nullptr;
        if (gui) gui->Release();
        engine_.reset();
        scene.reset();
        viewport.reset();
        overlays_.reset();
        textures_.reset();
        system.reset();
        if (sdlWindow_) SDL_DestroyWindow(sdlWindow_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        platform::SetMessageBoxService(nullptr);
    }

    std::unique_ptr<v3d::D3D9RenderSystem> system;
    std::unique_ptr<v3d::OctreeSceneManager> scene;
    v3d::Camera* camera = nullptr;
    std::unique_ptr<v3d::Viewport> viewport;
    UI::GUIManager* gui = nullptr;
    UI::GUIFont* font = nullptr;

private:
    platform::MessageBoxRecorder boxes_;
    bool baseLayouts_ = false;
    SDL_Window* sdlWindow_ = nullptr;
    v3d::RenderWindow* window_ = nullptr;
    std::unique_ptr<v3d::D3D9TextureManager> textures_;
    std::unique_ptr<v3d::D3D9OverlayManager> overlays_;
    std::unique_ptr<UI::V3DGUIRenderEngine> engine_;
};

// The element and everything under it.
inline size_t CountElements(const UI::IGUIElement* element) {
    size_t count = 1;
    for (const UI::IGUIElement* child : element->children) count += CountElements(child);
    return count;
}

}  // namespace benchsupport
