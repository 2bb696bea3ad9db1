/*
 * Builds a working GUI environment inside a test folder and takes it down again. Open fills the
 * folder, loads the texts, brings up a hidden SDL window with the null graphics device, then the
 * render system, the managers, the GUI and the two base layouts. Each stage hands raw pointers to
 * the next, so Close undoes them from the GUI back to the window. The optional closer is shared by
 * the whole program.
 */
#include <gtest/gtest.h>

#include "data/text_table.h"
#include "platform/d3d9/d3d9.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "support/content_view.h"
#include "support/temp_dir.h"
#include "ui/interface_mgr.h"
#include "ui/lua_system.h"
#include "ui/script_api.h"
#include "windows/login_stage_screen.h"
#include "windows/services/suspend_win.h"

namespace fs = std::filesystem;

namespace {
void (*g_loginWindowsCloser)() = nullptr;
}  // namespace

void LoginStageScreen::SetLoginWindowsCloser(void (*closer)()) { g_loginWindowsCloser = closer; }

void LoginStageScreen::Open(const fs::path& dataTree, Scripts scripts) {
    // Kept for Close, which releases the script system only when this call opened it.
    scripts_ = scripts;
    // The skins are copied, since logging in writes their states back.
    const fs::path content = fs::canonical(testsupport::ContentDir());
    // These copies and links fail if their targets exist, so each Open needs a fresh folder.
    fs::copy_file(content / "gpu_vs_sm.code", dataTree / "gpu_vs_sm.code");
    testsupport::LinkLocalization(dataTree);
    fs::create_directory_symlink(content / "Fonts", dataTree / "Fonts");
    fs::copy(content / "Interface", dataTree / "Interface", fs::copy_options::recursive);
    sbase::SetLocalizationRoot("./Localization/zh_cn");
    ASSERT_TRUE(TextTable::Instance()->Load());

    platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Null);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("login", 0, 0, 1024, 768, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    system = std::make_unique<v3d::D3D9RenderSystem>(nullptr, 0);
    ASSERT_NE(system->create_render_window("__RenderWindow__", 0, 0, false, window, 0), nullptr);
    textures = std::make_unique<v3d::D3D9TextureManager>(system->get_device());
    overlays = std::make_unique<v3d::D3D9OverlayManager>(system->get_device());
    scene = std::make_unique<v3d::OctreeSceneManager>();
    scene->set_render_system(system.get());
    engine = std::make_unique<UI::V3DGUIRenderEngine>(scene.get(), textures.get(), overlays.get());
    gui = UI::GUIManager::Instance();
    gui->Init(engine.get(), UI::GUIRect{0, 768, 0, 1024});
    g_pGUIManager = gui;
    if (scripts == Scripts::On) {
        LuaSystem::Instance()->Open();
        UI::RegisterUIScriptAPI(LuaSystem::Instance()->GetState());
        gui->SetScriptSystem(LuaSystem::Instance());
    }

    InterfaceMgr* loader = InterfaceMgr::GetInstance();
    loader->ScanInterfaces();
    ASSERT_TRUE(loader->LoadUI("./Localization/zh_cn/UI/Base/base.xml", false));
    ASSERT_TRUE(loader->LoadUI("./Localization/zh_cn/UI/Base/template.xml", false));
}

void LoginStageScreen::Close() {
    if (g_loginWindowsCloser) g_loginWindowsCloser();
    CSuspendWin::DestroyInstance();
    InterfaceMgr::Release();
    // An assertion that stops Open early leaves gui and window null, and googletest still runs
    // TearDown, hence the checks here and at the window.
    if (gui) gui->Release();
    gui = nullptr;
    g_pGUIManager = nullptr;
    if (scripts_ == Scripts::On) LuaSystem::Release();
    delete TextTable::Instance();
    // The engine was given raw pointers to the scene, textures and overlays, and those use the
    // render system or its device, so the system goes last.
    engine.reset();
    scene.reset();
    overlays.reset();
    textures.reset();
    system.reset();
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
