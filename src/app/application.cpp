/*
 * Takes the client from process start to exit. wWinMain calls StartClient, then turns the message
 * loop until the quit message and shuts down. InitApplication builds in dependence order:
 * configuration and texts, window, engine, interface manager, scene, scripts, handlers, tables,
 * windows and fonts. Each step leaves its result in globals such as g_hMainWnd, g_pSceneManager
 * and g_pGUIManager, which the later steps read without checking, so the steps can't be freely
 * moved. ReleaseApplication takes the same globals down, with the engine after everything that
 * holds its objects and the window after the engine.
 */
#include "app/application.h"

#include <SDL_timer.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/client_output.h"
#include "app/frame_tick.h"
#include "app/game_script_pieces.h"
#include "app/main_window_procedure.h"
#include "app/module_switch.h"
#include "app/startup.h"
#include "app/window_table.h"
#include "data/constant_tables.h"
#include "data/item_manager.h"
#include "data/quest_manager.h"
#include "data/text_table.h"
#include "effects/spell_manager.h"
#include "handlers/move_handler.h"
#include "handlers/pump_cases.h"
#include "handlers/skill_handler.h"
#include "login/login_handler.h"
#include "login/login_previews.h"
#include "login/login_sequence.h"
#include "platform/net/net_client.h"
#include "platform/win/code_page.h"
#include "platform/win/data_file.h"
#include "platform/win/heap_headroom.h"
#include "platform/win/message_box.h"
#include "platform/win/message_loop.h"
#include "platform/win/text_input.h"
#include "platform/win/video_driver.h"
#include "protocol/log_print.h"
#include "protocol/message_pump.h"
#include "sbase/data_root.h"
#include "sbase/ini.h"
#include "sbase/log.h"
#include "scene/terrain.h"
#include "scene/water_mesh_manager.h"
#include "state/client_config.h"
#include "state/crash_report.h"
#include "state/global_data.h"
#include "state/global_sound.h"
#include "state/self_update.h"
#include "ui/gui_manager.h"
#include "ui/gui_text.h"
#include "ui/interface_mgr.h"
#include "ui/lua_system.h"
#include "ui/script_api.h"
#include "ui/script_element_api.h"
#include "ui/script_game.h"
#include "ui/v3d_gui_render_engine.h"
#include "v3d/core/camera.h"
#include "v3d/core/render_window.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/core/viewport.h"
#include "v3d/d3d9/overlay.h"
#include "v3d/d3d9/overlay_manager.h"
#include "v3d/d3d9/render_system.h"
#include "v3d/d3d9/texture_manager.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/scene_manager.h"
#include "windows/items/item_bags_ui.h"
#include "windows/npc_quest/npc_fun.h"
#include "windows/services/ui_helper.h"
#include "windows/social/special_msg_ui.h"
#include "windows/status/godward_map.h"
#include "windows/status/rep_que_ui.h"
#include "windows/status/revive_ui.h"
#include "world/combat.h"
#include "world/player_skills.h"
#include "world/trade.h"

// Both point to objects of the engine: StartGraphics fetches them, nothing here deletes them, and
// ReleaseApplication sets them to null once shutdown_engine has run.
v3d::RenderSystem* g_pRenderSystem = nullptr;
v3d::RenderWindow* g_pRenderWindow = nullptr;

namespace {

// Owns the window; g_hMainWnd is only its handle and is valid just as long as this pointer holds
// the window.
std::unique_ptr<platform::GameWindow> g_mainWindow;
// The engine side of the GUI: the engine's texture and overlay managers and the scene "main".
std::unique_ptr<UI::V3DGUIRenderEngine> g_guiEngine;

// Works from the configuration's values, so ReadClientConfig must have run. A failure is reported
// here through FailStartup, while StartGraphics leaves its report to InitApplication.
bool CreateMainWindow(MainWindowPlacement& placement) {
    RECT desktop{0, 0, 1024, 768};
    bool haveDesktop = platform::GetDesktopRect(desktop);
    // A failed desktop query does not end start-up: the box shows in this one mode only, and the
    // placement goes on in every mode.
    if (!haveDesktop && g_nIsWindows == 0 && g_nFullWindows == 1)
        platform::MessageBoxAnsi("Get Desktop Size Error!", "Error", platform::MB_OK);
    placement = PlaceMainWindow(g_nIsWindows, g_nFullWindows, g_nScreenWidth, g_nScreenHeight, desktop);
    g_fMouseScaleX = placement.mouseScaleX;
    g_fMouseScaleY = placement.mouseScaleY;
    // Text input gets the inverse of the mouse scale: a mouse scale of 0.5 gives 1.0 / 0.5 = 2.0.
    // The placement's scales must therefore not be 0.
    platform::SetTextInputScale(1.0f / g_fMouseScaleX, 1.0f / g_fMouseScaleY);

    platform::WindowOptions options;
    options.title = platform::WideToUtf8Text(
        MainWindowTitle(TextTable::Instance()->GetMessage("AppTitle"), g_bLocaleZhCn, g_nRegion));
    options.x = placement.x;
    options.y = placement.y;
    options.width = placement.width;
    options.height = placement.height;
    options.mode = placement.mode;
    options.procedure = MainWndProc;
    std::string error;
    g_mainWindow = platform::GameWindow::Create(options, &error);
    // The window holds video itself now, or start-up ends here.
    platform::ReleaseChosenVideo();
    if (!g_mainWindow) {
        LogPrint("main window could not be made: %s", error.c_str());
        return FailStartup("start-up failed: the window could not be made (" + error +
                           "): check the display and the window size and mode in config.ini");
    }
    g_hMainWnd = g_mainWindow->GetHandle();
    g_mainWindow->Show();
    return true;
}

// Each object is made from the one before it: engine, render system, scene, camera, viewport. The
// first one missing ends the sequence with false, and what was made by then is left for the
// release.
bool StartGraphics(const MainWindowPlacement& placement) {
    v3d::EngineInitParams params;
    params.window = g_hMainWnd;
    params.full_screen = g_nIsWindows != 0 ? 1 : 0;
    std::snprintf(params.graphics_module, sizeof params.graphics_module, "%s", "D3D9Graphics.dll");
    if (!v3d::initialise_engine(&params)) return false;
    v3d::vela3DLib* root = v3d::get_root();
    g_pRenderSystem = root->get_render_system();
    // Only a size other than 1024 x 768 is passed on: 1280 x 720 makes the call, 1024 x 768 leaves
    // the render system as it started.
    if (placement.renderWidth != 1024 || placement.renderHeight != 768)
        g_pRenderSystem->set_render_size(true, placement.renderWidth, placement.renderHeight);

    g_pSceneManager = root->create_scene_manager("main");
    if (!g_pSceneManager) return false;
    g_pSceneManager->set_ambient_light(1.0f, 1.0f, 1.0f);
    g_pSceneManager->set_render_system(g_pRenderSystem);

    g_pCamera = g_pSceneManager->create_camera("mcamera");
    if (!g_pCamera) return false;
    // This is only the first view. CLoadingModule moves the camera to the player when a map is
    // entered, and sets this same field of view again at a map change.
    g_pCamera->set_up(0.0f, 1.0f, 0.0f);
    g_pCamera->set_position(3.771f, 6.0f, -27.0f);
    g_pCamera->look_at(0.0f, 0.0f, 0.0f);
    g_pCamera->set_near(1.0f);
    g_pCamera->set_far(200.0f);
    g_pCamera->set_fov(0.5235988f);

    g_pRenderWindow = g_pRenderSystem->get_render_window();
    if (!g_pRenderWindow) return false;
    // The viewport keeps 1024 x 768 whatever the render size above, matching the rectangle
    // StartGUI gives the interface.
    v3d::Viewport* viewport = g_pRenderWindow->add_viewport(g_pCamera, 0, 0, 1024, 768, 0);
    if (!viewport) return false;
    viewport->set_background_colour(v3d::Color(0.0f, 0.0f, 0.0f, 0.0f));
    LogPrint("create and initialize graphics module ...");
    return true;
}

// Needs the scene and the engine's texture and overlay managers, so it runs after StartGraphics.
// The GUI manager gets a bare pointer to g_guiEngine, which is why ReleaseApplication releases the
// manager first.
void StartGUI() {
    g_guiEngine = std::make_unique<UI::V3DGUIRenderEngine>(
        g_pSceneManager, v3d::TextureManager::get_singleton(), v3d::OverlayManager::get_singleton());
    g_pGUIManager = UI::GUIManager::Instance();
    g_pGUIManager->Init(g_guiEngine.get(), UI::GUIRect{0.0f, 768.0f, 0.0f, 1024.0f});
    g_pGUIManager->SetScriptSystem(LuaSystem::Instance());
}

void CreateLogo() {
    std::string path = sbase::GetLocalizationRoot() + "/UI/Texture/gamelogo.rvo";
    // The path serves as the texture's name as well as its file, and the overlay below asks for
    // the texture by that name, so the load comes first.
    v3d::TextureManager::get_singleton()->load_texture(path, path, 0, false);
    g_pLogoOverlay =
        v3d::OverlayManager::get_singleton()->create_overlay("runeval_logo", path, g_pSceneManager);
    if (g_pLogoOverlay) g_pLogoOverlay->set_position(270.0f, 0.0f);
}

void PartitionScene() {
    // A scene manager of another type makes the cast null and simply stays without partitions. The
    // box is 1024 units on each side, centred on the origin.
    if (auto* octree = dynamic_cast<v3d::OctreeSceneManager*>(g_pSceneManager))
        octree->build_partitions(
            v3d::AxisBox(v3d::Vector3(-512.0f, -512.0f, -512.0f), v3d::Vector3(512.0f, 512.0f, 512.0f)), 8,
            8);
}

void LoadInterfaces() {
    InterfaceMgr* loader = InterfaceMgr::GetInstance();
    loader->SetMainWindowHandle(g_hMainWnd);
    loader->ScanInterfaces();
    loader->SetReplace(false);
    LogPrint("create and initialize UI module ...");
    std::string root = sbase::GetLocalizationRoot();
    loader->LoadUI(root + "/UI/Base/base.xml", false);
    loader->LoadUI(root + "/UI/Base/template.xml", false);
}

// Script requests go out through the game server's connection.
class NetRequests : public UI::IScriptRequests {
public:
    // g_pNetClient is read at each call, so this one object can be installed before there is a
    // connection and outlive it. Without a connection the request is dropped and the script side
    // gets false.
    bool Send(const void* record, int32_t length) override {
        return g_pNetClient && g_pNetClient->Send(record, length);
    }
};

NetRequests g_scriptRequests;

// The script host and the function tables scripts call. The game state later subsystems own
// joins the script side piece by piece as those subsystems install theirs; the data tables, the
// connection and the help box (made a few steps later) are here already.
void StartScripts() {
    LuaSystem* lua = LuaSystem::Instance();
    // The state must be open before GetState hands it to the registrations below.
    lua->Open();
    lua->SetErrorCallback(OnLuaError);
    LogPrint("create and initialize script module ...");
    UI::ScriptGame& game = UI::GetScriptGame();
    // These are borrowed pointers: the two tables must already be loaded, and ReleaseApplication
    // empties the whole record before it deletes the magic table.
    game.magicTable = g_pMagicIni;
    game.statusTable = g_pStatusIni;
    game.requests = &g_scriptRequests;
    game.help = HelpBoxScriptPiece();
    game.mainPlayer = MainPlayerScriptPiece();
    game.guildAltars = GuildAltarsScriptPiece();
    game.mainModule = MainModuleScriptPiece();
    game.autoFightWindow = AutoFightWindowScriptPiece();
    game.bags = BagsScriptPiece();
    game.worldMap = WorldMapScriptPiece();
    game.notice = NoticeScriptPiece();
    game.queue = QueueScriptPiece();
    lua_State* L = lua->GetState();
    UI::RegisterUIScriptAPI(L);
    UI::RegisterThisScriptAPI(L);
    RegisterNpcFunLua(L);
    RegisterReviveScriptAPI(L);
    UI::RegisterGameScriptAPI(L);
    UI::RegisterSoundScriptAPI(L);
}

// Fills the main text and the g_TemplateFonts entries with empty texts that carry a font. The
// templates come from InterfaceMgr, so LoadInterfaces has to run first.
void LoadFonts() {
    UI::GUIText* mainText = g_pGUIManager->AddText(UI::GUIRect{}, nullptr, -1);
    g_pMainText = UI::ElementRef<UI::GUIText>(mainText);
    g_pMainFont = g_pGUIManager->LoadFreeTypeFont("g_pMainText", kMainFontFile, 12, 0);
    mainText->Create(nullptr, g_pMainFont, ColorWhite);
    for (TemplateFontText& entry : g_TemplateFonts) {
        const WidgetTemplate* found = InterfaceMgr::GetInstance()->GetTemplate(entry.templateName);
        // A template that is missing and one without a font end the same way: the entry is logged
        // and skipped, its text and font stay unset, and start-up goes on with the next.
        UI::GUIFont* font = found ? found->GetFont() : nullptr;
        // The labels that draw with a missing font check for it; a text on no font is no use.
        if (!font) {
            sbase::LogMsg("font template %s is missing or names no font", entry.templateName);
            LogPrint("font template %s is missing or names no font", entry.templateName);
            continue;
        }
        UI::GUIText* text = g_pGUIManager->AddText(UI::GUIRect{}, nullptr, -1);
        text->Create(nullptr, font, ColorWhite);
        entry.text = UI::ElementRef<UI::GUIText>(text);
        entry.font = font;
    }
    LogPrint("create and initialize font module ...");
}

// Undoes LoadFonts. It runs right after the GUI manager is released, so that no global goes on
// naming a font or text that went with it.
void ClearFontTexts() {
    g_pMainText.Reset();
    g_pMainFont = nullptr;
    for (TemplateFontText& entry : g_TemplateFonts) {
        entry.text.Reset();
        entry.font = nullptr;
    }
}

}  // namespace

int OnLuaError(const char* text) {
    // A null text is shown as an empty one.
    return platform::GetMessageBoxService().Show("lua error", text ? text : "", platform::MB_OK);
}

bool InitApplication() {
    {
        // The file object lives only for this block; from here on the values are read from the
        // globals ReadClientConfig fills. The window's mode and size are among them, so this
        // precedes CreateMainWindow.
        sbase::CIni config("./config.ini", false);
        ReadClientConfig(config);
    }
    std::string root = sbase::GetLocalizationRoot();
    // A table that is already loaded is kept, not read again.
    if (!g_pMagicIni) g_pMagicIni = new sbase::CIni((root + "/Settings/Sys/magic.ini").c_str(), false);
    if (!g_pStatusIni) g_pStatusIni = new sbase::CIni((root + "/Settings/Sys/Status.ini").c_str(), false);
    platform::CreateDirectoryPath("./Log");

    // The window's title is looked up in this table, so it loads before the window is made.
    TextTable::Instance()->Load();
    LogPrint("create and initialize language module ...");

    MainWindowPlacement placement;
    if (!CreateMainWindow(placement)) return false;
    if (!StartGraphics(placement))
        return FailStartup(
            "start-up failed: the graphics engine could not start: it needs OpenGL 2.1 with framebuffer "
            "objects and a valid ./gpu_vs_sm.code (the engine's records are in the log under ./Log)");
    StartGUI();
    CreateLogo();
    PartitionScene();
    // The default surfaces hang on the scene's root node, so the terrain can only follow
    // StartGraphics.
    g_pTerrain = new CTerrain();
    g_pTerrain->LoadDefaultSurfaces(g_pSceneManager->get_root_node());
    LogPrint("create and initialize scene module ...");

    StartScripts();
    InstallLoginHandler();
    InstallMoveHandler();
    InstallSkillHandler();
    InstallPumpCases();

    ItemManager::Instance()->Load();
    LogPrint("create and initialize item module ...");
    // The result is not needed here: the call is made for the manager itself.
    QuestManager::Instance();
    LogPrint("create and initialize quest module ...");
    // LoadFonts below looks its fonts up among the interface templates, so the interface files are
    // read before it.
    LoadInterfaces();
    MakeWindows(WindowPhase::ProgramStart);
    LoadFonts();

    InstallSound(g_hMainWnd);
    CreateGlobalData();
    return true;
}

void LoadMainCursors() {
    std::string folder = sbase::GetLocalizationRoot() + "/UI/Texture/ico/";
    g_hCursorNormal = platform::LoadCursorFromFile(folder + "Normal.ico");
    g_hCursorAttack = platform::LoadCursorFromFile(folder + "Attack.ico");
    g_hCursorHand = platform::LoadCursorFromFile(folder + "Hand.ico");
    g_hCursorUndo = platform::LoadCursorFromFile(folder + "UnDo.ico");
}

// Also has to cope with a start-up that ended early, hence the null checks on the connection and
// the GUI manager. Globals are set to null as their objects go, so that a later start begins from
// empty ones.
void ReleaseApplication() {
    ReleaseGlobalData();
    LuaSystem::Release();
    // Drops the pointers StartScripts installed, once the script host that used them is gone.
    UI::GetScriptGame() = UI::ScriptGame{};
    delete TextTable::Instance();
    DestroyWindows(WindowPhase::ProgramStart);
    SDL_Delay(200);
    LogPrint("release system");
    ReleaseModules();
    // A login still waiting to be sent is dropped before the connection it would go out on.
    CancelPendingLogin();
    if (g_pNetClient) {
        g_pNetClient->Release();
        g_pNetClient = nullptr;
    }
    // The trade's records of the other player's items point into the item table.
    ReleaseShownTradeItems();
    ItemManager::Release();
    InterfaceMgr::Release();
    QuestManager::Release();
    if (g_pGUIManager) {
        g_pGUIManager->Release();
        g_pGUIManager = nullptr;
        ClearFontTexts();
    }
    delete g_pTerrain;
    g_pTerrain = nullptr;
    // The water lives in the engine's scene: it goes before the engine, never at static exit.
    CWaterMeshManager::Release();
    g_pLogoOverlay = nullptr;
    // This object was built on the engine's managers and scene, so it goes before shutdown_engine
    // but after the GUI manager that draws through it.
    g_guiEngine.reset();
    ReleasePreviewAvatars();
    // The skill tables and the status effects' ids belong to this run's player and settings.
    ReleaseSkillTables();
    ReleaseStatusEffectCache();
    // The spells' effects live in the engine's scene, and the next start reads the table afresh.
    SpellManager::Release();
    delete g_pMagicIni;
    g_pMagicIni = nullptr;
    LogPrint("uninstall sound module.");
    UninstallSound();
    LogPrint("uninstall graphics module.");
    // Whatever holds engine objects must be released above this line; below it the engine's
    // pointers are only cleared.
    v3d::shutdown_engine();
    g_pRenderSystem = nullptr;
    g_pRenderWindow = nullptr;
    g_pSceneManager = nullptr;
    g_pCamera = nullptr;
    // The loop goes over the addresses of the four globals, so the globals themselves become null
    // and not just copies of them.
    for (platform::HCURSOR* cursor : {&g_hCursorNormal, &g_hCursorAttack, &g_hCursorHand, &g_hCursorUndo}) {
        platform::DestroyCursor(*cursor);
        *cursor = nullptr;
    }
    // The engine was started on this window's handle, so the window outlasts it.
    g_mainWindow.reset();
    g_hMainWnd = nullptr;
    LogPrint("exit program.");
}

void ShutdownApplication() {
    ReleaseApplication();
    std::exit(0);
}

bool StartClient(int* failureStatus) {
    if (!StartApplication(failureStatus)) return false;
    LoadMainCursors();
    // This only asks for the module; the change itself happens in a frame tick, once the message
    // loop runs.
    RequestModule(MODULE_LOGO);
    HandOffSelfUpdates();
    return true;
}

LoopTurn RunMessageLoopTurn() {
    platform::WindowMessage message{};
    // Messages come first: a frame runs only on a turn that finds the queue empty, so three
    // waiting messages take three turns before the next frame. The quit message is not dispatched.
    if (platform::PeekMessage(message)) {
        if (message.message == platform::WM_QUIT) return LoopTurn::Quit;
        platform::DispatchMessage(message);
        return LoopTurn::Message;
    }
    if (g_mainWindow) g_ptCursor = g_mainWindow->GetCursorClientPos();
    RunFrame();
    return LoopTurn::Frame;
}

int wWinMain() {
    platform::KeepHeapHeadroom();
    // Has to come before the first LogPrint, since the output's buffer must be set before anything
    // is written.
    RouteClientOutput();
    LogPrint("startup...");
    InstallCrashFilter();
    int failure = 0;
    // Nothing is released on this path, because StartClient has already done so when it fails.
    if (!StartClient(&failure)) return failure;
    // The body is empty because each turn does its work in the condition.
    while (RunMessageLoopTurn() != LoopTurn::Quit) {
    }
    // Does not return, so the function needs no exit status here.
    ShutdownApplication();
}
