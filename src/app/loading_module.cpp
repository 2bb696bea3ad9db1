#include "app/loading_module.h"

#include <cstdio>

#include "app/main_module.h"
#include "app/window_table.h"
#include "data/text_table.h"
#include "login/login_module_manager.h"
#include "login/login_scene.h"
#include "platform/win/data_file.h"
#include "platform/win/message_box.h"
#include "protocol/log_print.h"
#include "protocol/message_pump.h"
#include "scene/terrain.h"
#include "state/engine_handles.h"
#include "state/global_sound.h"
#include "state/map_names.h"
#include "state/module_request.h"
#include "state/required_effect_files.h"
#include "state/scene_registry.h"
#include "ui/igui_manager.h"
#include "v3d/core/camera.h"
#include "windows/status/auto_seek_way_ui.h"
#include "windows/status/godward_map.h"
#include "windows/status/system_bar.h"
#include "world/player.h"

std::string RegionMusicPath(const std::string& mapName) {
    const std::string fallback = "./BGM/Athens.ogg";
    if (mapName.empty()) return fallback;
    const std::string path = "./BGM/" + mapName + ".ogg";
    FILE* file = platform::OpenDataFile(path, "rb");
    if (!file) return fallback;
    std::fclose(file);
    return path;
}

namespace {

void ShowFileError() {
    TextTable* texts = TextTable::Instance();
    platform::MessageBoxWide(texts->GetMessage("FileError"), texts->GetMessage("Error"),
                             platform::MB_OK | platform::MB_ICONERROR);
}

// The map's file into the terrain, with what the screen does around it: the interface shows
// while the map is read, the system bar's windows of the map being left close (before the game
// screen made the bar there are none), and the player hears of a file that does not load.
void LoadTerrain(const std::string& fileName) {
    if (!g_pTerrain) return;
    if (g_pGUIManager && !g_pGUIManager->IsVisible()) g_pGUIManager->SetVisible(true);
    if (g_pTerrain->HasLoadedBefore())
        if (SystemBar* bar = SystemBar::Find()) bar->HideWindows();
    if (!g_pTerrain->LoadMap(fileName)) {
        ShowFileError();
        return;
    }
    if (g_pGUIManager) g_pGUIManager->SetVisible(false);
}

}  // namespace

bool CLoadingModule::OnEvent(UI::GUIEvent* event) {
    CLoginModuleManager::GetInstance()->OnKey(event);
    return false;
}

void CLoadingModule::Enter() {
    ready = true;
    g_fCameraDistance = 20.0f;
    // An entry after one the server never let through finds its windows made already.
    if (!CAutoSeekWayUI::Find()) MakeWindows(WindowPhase::Loading);
}

void CLoadingModule::Render() {
    if (CLoginModuleManager::GetInstance()->GetPage() != LOGIN_PAGE_ENTER_GAME) return;
    if (!g_bLoginSceneReleased) CLoginModuleManager::GetInstance()->ReleaseScene();
    if (g_nMapIndex != g_nLoadedMapIndex) ChangeMap();

    // Also for the same map: the destinations and the world map's labels follow the map the
    // server names, and a scene change to the same map still moved the player.
    if (CAutoSeekWayUI* seek = CAutoSeekWayUI::Find()) seek->LoadAddressConfig();
    if (CGodwardMap* worldMap = CGodwardMap::Find(); worldMap && worldMap->IsReady())
        worldMap->Show(worldMap->IsShown());
    RequestModule(MODULE_MAIN);
    if (g_pCamera && MainPlayer) {
        const float d = g_fCameraDistance;
        const v3d::Vector3& at = MainPlayer->GetPosition();
        g_pCamera->set_position(at.x + d, d, at.z - d);
        g_pCamera->look_at(at.x, 0.0f, at.z);
    }
}

void CLoadingModule::ChangeMap() {
    g_nLoadedMapIndex = g_nMapIndex;
    if (g_pCamera) {
        g_pCamera->look_at(0.0f, 0.0f, 0.0f);
        g_pCamera->set_fov(0.5235988f);
    }
    CheckRequiredEffectFiles();

    // The server's index is outside input: one the list does not hold is the missing map's case,
    // with no name to show and no music of its own.
    std::string mapName;
    if (g_nMapIndex >= 0 && static_cast<size_t>(g_nMapIndex) < g_vecMapNames.size()) {
        mapName = g_vecMapNames[static_cast<size_t>(g_nMapIndex)];
        LoadTerrain(mapName + ".hmp");
        g_strRegionName = TextTable::Instance()->GetMessage(mapName.c_str());
    } else {
        LogPrint("map index %d is not in the map list (%zu maps): no map loaded", g_nMapIndex,
                 g_vecMapNames.size());
        if (g_pTerrain) g_pTerrain->ClearMap();
        ShowFileError();
        g_strRegionName.clear();
    }
    PlayMusic(RegionMusicPath(mapName).c_str(), 1);
}

void CLoadingModule::TickUI() {
    const bool lost = ProcessNetMessages() == -1;
    // Until the server lets the role in, the login stage watches the entry: a lost connection or
    // no answer in time ends it on the role page. A map change in the game has the game's own
    // ends.
    CLoginModuleManager* pages = CLoginModuleManager::Find();
    if (pages && pages->GetPage() != LOGIN_PAGE_ENTER_GAME) pages->watch.Watch(lost);
}
