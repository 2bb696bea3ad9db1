// A template file and a layout file over any bytes, loaded into a GUI on the null device the way
// a game window loads its layout: every attribute form, the builder for each type, includes of
// either file, and the replace flag, then a frame of the result.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "support/null_device.h"
#include "support/scratch_data_root.h"
#include "ui/gui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/lua_system.h"
#include "ui/v3d_gui_render_engine.h"
#include "v3d/d3d9/d3d9_overlay_manager.h"
#include "v3d/d3d9/d3d9_texture_manager.h"
#include "v3d/scene/octree_scene_manager.h"

namespace {

// Colour and font tables the inputs can name; the inputs never run Lua of their own.
const char* const kTables =
    "C = { r = 10, g = 300, b = -4, a = 128 }\n"
    "F = { name = 'F', size = 12, path = '/usr/share/fonts/truetype/wqy/wqy-microhei.ttc', flag = 0 }\n"
    "G = { name = 'G', size = 0, path = 'missing.ttf', flag = 1 }\n"
    "S = 'script text'\n";

int32_t IgnoreLuaError(const char*) { return 1; }

struct Engine {
    Engine()
        : textures(fuzzsupport::NullDevice()),
          overlays(fuzzsupport::NullDevice()),
          gui(&scene, &textures, &overlays) {
        LuaSystem::Instance()->Open();
        LuaSystem::Instance()->SetErrorCallback(IgnoreLuaError);
        LuaSystem::Instance()->DoString(kTables);
    }
    v3d::D3D9TextureManager textures;
    v3d::D3D9OverlayManager overlays;
    v3d::OctreeSceneManager scene;
    UI::V3DGUIRenderEngine gui;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine engine;
    auto parts = fuzzsupport::SplitInput(data, size, 2);
    std::string templates = fuzzsupport::WriteScratchFile("/t.xml", parts[0]);
    std::string layout = fuzzsupport::WriteScratchFile("/l.xml", parts[1]);

    UI::GUIManager* gui = UI::GUIManager::Instance();
    gui->Init(&engine.gui, UI::GUIRect{0.0f, 768.0f, 0.0f, 1024.0f});
    gui->Scale(1.25f, 1.25f);
    InterfaceMgr* loader = InterfaceMgr::GetInstance();
    loader->LoadUI(templates, false);
    loader->LoadUI(layout, false);
    loader->SetReplace(true);
    loader->LoadUI(layout, true);
    gui->Rebuild();
    gui->Render();
    gui->ReleaseElements(2);
    InterfaceMgr::Release();
    gui->Release();
    return 0;
}
