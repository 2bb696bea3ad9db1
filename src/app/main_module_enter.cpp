/*
 * Prepares the game screen and the map it shows. Enter builds what lasts for a whole game: the
 * request queue, the windows, the skills and the state effects. SendEnterScene and CopyWalkGrid do
 * the work each map needs again, announcing the player to the server and refreshing the path grid
 * from the terrain. Work that must be repeated on a map change therefore belongs in those two, not
 * in Enter.
 */
#include <cstring>

#include "app/main_module.h"
#include "app/window_table.h"
#include "data/state_effect_manager.h"
#include "effects/spell_manager.h"
#include "login/login_module_manager.h"
#include "protocol/enter_scene_request.h"
#include "protocol/message_id.h"
#include "protocol/request.h"
#include "sbase/data_root.h"
#include "scene/path_grid.h"
#include "scene/terrain.h"
#include "state/engine_handles.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "v3d/scene/scene_manager.h"
#include "windows/items/item_bags_ui.h"
#include "windows/status/auto_seek_way_ui.h"
#include "world/avatar_model.h"
#include "world/avatar_skin_rects.h"
#include "world/player.h"

void CMainModule::EnterOnce() {
    // Release leaves this flag set, so a second game in the same process skips the whole step.
    if (enteredOnce_) return;
    enteredOnce_ = true;
    // The logo module normally made both already; making an entity name twice is an engine
    // error, so only what is missing is made here.
    if (!g_pAvatarSkinRects) g_pAvatarSkinRects = new AvatarSkinRects();
    if (g_pSceneManager &&
        (!g_pSceneManager->get_entity("male_nomal") || !g_pSceneManager->get_entity("female_nomal")))
        LoadAvatarBaseModels();
}

void CMainModule::Enter() {
    EnterOnce();
    // Release deletes the queue and nulls the pointer, so a new game gets a fresh one; a queue
    // already there keeps its requests.
    if (!pendingRequests) pendingRequests = new PendingRequestStack();
    if (MainPlayer) MainPlayer->CreateAvatar();
    MakeWindows(WindowPhase::GameBeforeReady);
    // Made by the loading screen; the game shows it.
    if (CAutoSeekWayUI* seek = CAutoSeekWayUI::Find()) seek->Show(true);
    // Lies between the two window phases on purpose: the windows of the second are made with the
    // module already ready.
    ready = true;
    MakeWindows(WindowPhase::GameAfterReady);
    LoadWindowSettings();
    SpellManager::Instance()->LoadAllSkills();
    delete stateEffects;
    stateEffects = new CStateEffectManager();
    stateEffects->Init((sbase::GetLocalizationRoot() + "/Settings/Sys/Status.ini").c_str(), g_pSceneManager);
    registry.EmptyPools();
    Render();
    InterfaceMgr::GetInstance()->LoadActiveInterfaces();
    // Every window and skin is built now: their load handlers run, once, over the whole tree.
    if (g_pGUIManager) g_pGUIManager->CompleteLoad();
    if (MainPlayer) MainPlayer->SetPosition(MainPlayer->position.x, MainPlayer->position.z);
}

void CMainModule::SendEnterScene() {
    auto request = MakeRequest<MsgEnterScene>(MSG_ENTER_SCENE);
    // Only the low 16 bits are sent: an ID of 65541 goes out as 5. Without a player object the
    // global ID stands in.
    request.playerId = static_cast<uint16_t>((MainPlayer ? MainPlayer->GetID() : g_nMainPlayerID) & 0xFFFF);
    if (const CLoginModuleManager* login = CLoginModuleManager::Find())
        std::memcpy(request.ticket, login->loginTicket, sizeof request.ticket);
    SendRequest(request);
    // Wipes the ticket from the stack once the request is sent; a plain memset of a variable no
    // longer read could be optimised away. The login manager's own copy stays.
    explicit_bzero(request.ticket, sizeof request.ticket);
    if (MainPlayer) MainPlayer->SetPosition(entryPosition.x, entryPosition.z);
    // ClearScene took the module out of ready when the last map was left; where Enter is not run
    // again, this puts it back.
    ready = true;
    if (ItemBagsUI* bags = ItemBagsUI::Find()) bags->SendAppearanceFlag();
}

void CMainModule::CopyWalkGrid() {
    // A path under way was made on the previous map's grid, so it is dropped before the grid is
    // overwritten.
    autoSeekActive = false;
    // Cleared before the terrain test, so without a terrain the grid is all zero and not the last
    // map's.
    std::memset(PathGrid, 0, sizeof PathGrid);
    if (!g_pTerrain) return;
    // One flat array, kPathMapCells bytes to a row: row 2 starts at offset 2 * kPathMapCells.
    const uint8_t* coarse = g_pTerrain->GetCoarseWalkGrid();
    for (int row = 0; row < kPathMapCells; ++row)
        std::memcpy(PathGrid[row], coarse + static_cast<size_t>(row) * kPathMapCells, kPathMapCells);
}
