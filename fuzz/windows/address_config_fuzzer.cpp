// The path-seeking configuration and the destination file it names, over any bytes, read into
// the window's list on a GUI over the null device: however bad the files, the list holds at most
// 64 rows, one destination per row, each on the map and with a name that fits, and the list
// window is sized for a count from 0 to 64.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "support/null_device.h"
#include "support/scratch_data_root.h"
#include "ui/gui_list_box.h"
#include "ui/gui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/v3d_gui_render_engine.h"
#include "v3d/d3d9/d3d9_overlay_manager.h"
#include "v3d/d3d9/d3d9_texture_manager.h"
#include "v3d/scene/octree_scene_manager.h"
#include "windows/status/auto_seek_way_ui.h"
#include "world/player.h"

namespace {

const char* const kAddressLayout =
    "<F Type=\"Window\" ID=\"245000\" Rectangle=\"815,188,949,212\">"
    "<B Type=\"Button\" ID=\"245001\" Rectangle=\"0,0,80,24\"/></F>"
    "<W Type=\"Window\" ID=\"245100\" Rectangle=\"815,214,949,241\">"
    "<L Type=\"ListBox\" ID=\"245101\" Rectangle=\"4,4,130,1284\" Height=\"20\"/></W>";

struct AddressWindow {
    AddressWindow()
        : textures(fuzzsupport::NullDevice()),
          overlays(fuzzsupport::NullDevice()),
          engine(&scene, &textures, &overlays) {
        // The configuration names its destination files from the working directory.
        if (chdir(fuzzsupport::ScratchRoot().c_str()) != 0) std::abort();
        fuzzsupport::WriteScratchFile("/UI/XML/AutoSeekWayUI.xml", kAddressLayout);
        UI::GUIManager* gui = UI::GUIManager::Instance();
        gui->Init(&engine, UI::GUIRect{0.0f, 768.0f, 0.0f, 1024.0f});
        g_pGUIManager = gui;
        window = CAutoSeekWayUI::GetInstance();
        if (!window->Init()) std::abort();
        MainPlayer = &player;
    }
    v3d::D3D9TextureManager textures;
    v3d::D3D9OverlayManager overlays;
    v3d::OctreeSceneManager scene;
    UI::V3DGUIRenderEngine engine;
    CPlayer player;
    CAutoSeekWayUI* window = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static AddressWindow setup;
    auto parts = fuzzsupport::SplitInput(data, size, 2);
    fuzzsupport::WriteScratchFile("/Settings/Sys/AddressConfig.ini", parts[0]);
    fuzzsupport::WriteScratchFile("/places.ini", parts[1]);
    setup.player.mapId = 0;
    setup.player.faction = static_cast<uint8_t>(size % 2);
    setup.window->LoadAddressConfig();

    const UI::GUIListBox* list = setup.window->GetList();
    const auto& places = setup.window->GetDestinations();
    if (list->GetItemCount() > CAutoSeekWayUI::kMaxDestinations) __builtin_trap();
    if (static_cast<int32_t>(places.size()) != list->GetItemCount()) __builtin_trap();
    for (const auto& [row, place] : places) {
        if (row < 0 || row >= list->GetItemCount()) __builtin_trap();
        if (!(place.x >= -256.0f && place.x <= 256.0f && place.y >= -256.0f && place.y <= 256.0f))
            __builtin_trap();
        if (place.name.size() > 63) __builtin_trap();
    }
    const float height = setup.window->GetListWindow()->GetRelativeRect().Height();
    if (height < 27.0f || height > 27.0f + 20.0f * CAutoSeekWayUI::kMaxDestinations) __builtin_trap();
    return 0;
}
