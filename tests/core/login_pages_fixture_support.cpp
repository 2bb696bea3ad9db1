/*
 * Brings the client up as far as its login page, with a hidden window, the null graphics backend,
 * a settable clock and a net client owned by the fixture. Input helpers then hand window messages
 * straight to the main window procedure, which passes them through the same path as real input.
 * The set-up works through globals and singletons, each layer resting on the one before: data
 * folder, renderer, GUI, scripts, base layouts, login pages. The tear-down has to undo all of
 * them, or the next test would start with stale state.
 */
#include <filesystem>

#include "core/application.h"
#include "core/login_module_manager.h"
#include "core/login_sequence.h"
#include "core/logo_module.h"
#include "core/main_window_procedure.h"
#include "core/module_switch.h"
#include "data/text_table.h"
#include "login_pages_fixture.h"
#include "msg/message_pump.h"
#include "platform/d3d9/d3d9.h"
#include "platform/win/keyboard_state.h"
#include "platform/win/virtual_keys.h"
#include "sbase/data_root.h"
#include "ui/gui_edit.h"
#include "ui/gui_text.h"
#include "ui/interface_mgr.h"
#include "ui/lua_system.h"
#include "ui/script_api.h"
#include "ui/v3d_gui_render_engine.h"
#include "v3d/d3d9/d3d9_overlay_manager.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/d3d9/d3d9_texture_manager.h"
#include "v3d/scene/octree_scene_manager.h"
#include "windows/message_box_ui.h"
#include "windows/suspend_win.h"

namespace fs = std::filesystem;

// An ASSERT that fails here leaves only this method; googletest still runs TearDown, which
// therefore has to cope with members that were never filled.
void LoginPagesTest::SetUp() {
    platform::SetMessageBoxService(&boxes);
    // A calendar time far from 0, which means "no time-out" to the wait page.
    clock.Set(1'000'000'000);
    platform::SetClockSource(&clock);
    ResetMainWindowInput();
    platform::ResetKeyboardState();

    // The data tree as the client sees it from its working directory; the skins are copied,
    // since logging in writes their states back.
    const fs::path content = fs::canonical(testsupport::ContentDir());
    fs::copy_file(content / "gpu_vs_sm.code", dir.path() / "gpu_vs_sm.code");
    // The link targets are absolute because the content path was made canonical. A relative target
    // would be resolved from the temporary folder and lead nowhere.
    fs::create_directory_symlink(content / "Localization", dir.path() / "Localization");
    fs::create_directory_symlink(content / "Fonts", dir.path() / "Fonts");
    fs::copy(content / "Interface", dir.path() / "Interface", fs::copy_options::recursive);
    sbase::SetLocalizationRoot("./Localization/zh_cn");
    TextTable::Instance()->Load();

    // The backend is chosen before the render system exists, so that the device is created on it.
    platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Null);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("login", 0, 0, 1024, 768, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    system = std::make_unique<v3d::D3D9RenderSystem>(nullptr, 0);
    ASSERT_NE(system->create_render_window("__RenderWindow__", 0, 0, false, window, 0), nullptr);
    // These two take the device as a raw pointer, so they are made after the render window and
    // must be destroyed before the render system.
    textures = std::make_unique<v3d::D3D9TextureManager>(system->get_device());
    overlays = std::make_unique<v3d::D3D9OverlayManager>(system->get_device());
    scene = std::make_unique<v3d::OctreeSceneManager>();
    scene->set_render_system(system.get());
    engine = std::make_unique<UI::V3DGUIRenderEngine>(scene.get(), textures.get(), overlays.get());
    gui = UI::GUIManager::Instance();
    // The rectangle lists its vertical pair before its horizontal one: 768 high and 1024 wide, the
    // size of the window above. With the sizes equal, a mouse position in the window is also one
    // in the GUI.
    gui->Init(engine.get(), UI::GUIRect{0, 768, 0, 1024});
    g_pGUIManager = gui;
    LuaSystem::Instance()->Open();
    // Registration needs the state that Open creates, and it comes before any layout is loaded so
    // that layout scripts find the functions.
    UI::RegisterUIScriptAPI(LuaSystem::Instance()->GetState());
    gui->SetScriptSystem(LuaSystem::Instance());

    InterfaceMgr* loader = InterfaceMgr::GetInstance();
    loader->ScanInterfaces();
    ASSERT_TRUE(loader->LoadUI("./Localization/zh_cn/UI/Base/base.xml", false));
    ASSERT_TRUE(loader->LoadUI("./Localization/zh_cn/UI/Base/template.xml", false));

    // Points at a member of the fixture, so nobody may release it; TearDown checks for this
    // address.
    g_pNetClient = &net;
    // A login attempt waits for the throttle's three seconds from now: it stays pending, so that
    // the tests see whether one was made without a server to answer it.
    GetLogoModule().loginThrottle.start = platform::CalendarTime();
    // Events no element takes go to the logo module, as on the login page after start-up.
    g_pCurModule = GetModule(MODULE_LOGO);
    g_nCurModuleID = MODULE_LOGO;
    gui->SetEventReceiver(g_pCurModule);
    CLoginModuleManager* pages = CLoginModuleManager::GetInstance();
    ASSERT_TRUE(pages->Init());
    pages->SetPage(LOGIN_PAGE_LOGIN);
}

// Runs roughly backwards through the set-up: pages and windows go before the GUI that holds their
// elements, the GUI before its render engine, and the engine before the managers it was given.
void LoginPagesTest::TearDown() {
    CancelPendingLogin();
    // A test may have caused another client to be put here. That one is released, while the
    // fixture's own member must not be.
    if (g_pNetClient && g_pNetClient != &net) g_pNetClient->Release();
    CLoginModuleManager::DestroyAll();
    CSuspendWin::DestroyInstance();
    InterfaceMgr::Release();
    g_pNetClient = nullptr;
    g_pCurModule = nullptr;
    g_nCurModuleID = MODULE_NULL;
    g_bSwitchModule = false;
    g_nNextModuleID = MODULE_NULL;
    // Still null when the set-up stopped before the GUI was made.
    if (gui) gui->Release();
    g_pGUIManager = nullptr;
    LuaSystem::Release();
    delete TextTable::Instance();
    // The engine keeps company with raw pointers to the scene, textures and overlays, and those
    // depend on the render system, so this order leaves no object pointing at a destroyed one.
    engine.reset();
    scene.reset();
    overlays.reset();
    textures.reset();
    system.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ResetMainWindowInput();
    platform::ResetKeyboardState();
    platform::SetClockSource(nullptr);
    platform::SetMessageBoxService(nullptr);
    // A box left in the list fails the test, so a test that expects one has to take it out itself.
    EXPECT_TRUE(boxes.boxes.empty());
}

// Calls the procedure directly instead of posting to a queue, so the message has been handled when
// this returns.
void LoginPagesTest::Send(UINT message, platform::WPARAM w, platform::LPARAM l) {
    MainWndProc(nullptr, message, w, l);
}

// Aims at the centre of the element, fractions cut off: left 100 and right 201 give x = 150. An
// element covered by another at that point does not get the click. A null element fails the check
// and ends only this helper, not the calling test.
void LoginPagesTest::Click(UI::IGUIElement* element) {
    ASSERT_NE(element, nullptr);
    const UI::GUIRect r = element->GetAbsoluteRect();
    const platform::LPARAM at = platform::MAKELPARAM(static_cast<int>((r.left + r.right) / 2),
                                                     static_cast<int>((r.top + r.bottom) / 2));
    Send(platform::WM_MOUSEMOVE, 0, at);
    Send(platform::WM_LBUTTONDOWN, 0, at);
    Send(platform::WM_LBUTTONUP, 0, at);
}

void LoginPagesTest::ClickNamed(const char* name) { Click(gui->GetElementByName(name, true)); }

// Sends no WM_CHAR, so it suits keys such as Enter or Tab; text goes through Type.
void LoginPagesTest::Key(int32_t virtualKey) {
    Send(platform::WM_KEYDOWN, static_cast<platform::WPARAM>(virtualKey));
    Send(platform::WM_KEYUP, static_cast<platform::WPARAM>(virtualKey));
}

// Replaces what the box held. Focus is needed first, since character messages carry no position
// and go to the focused element.
void LoginPagesTest::Type(UI::GUIEdit* box, const std::wstring& text) {
    ASSERT_NE(box, nullptr);
    box->Clear();
    box->SetFocus(true);
    // ASCII goes as WM_CHAR and the rest as WM_IME_CHAR: 'a' (97) takes the first way, a Chinese
    // character such as U+4E2D the second.
    for (wchar_t c : text)
        Send(c < 128 ? platform::WM_CHAR : platform::WM_IME_CHAR, static_cast<platform::WPARAM>(c));
}

std::wstring LoginPagesTest::Text(const char* key) { return TextTable::Instance()->GetMessage(key); }

// Empty when the box is hidden, so text remaining from an earlier box is not mistaken for a new
// message.
std::wstring LoginPagesTest::BoxText() const {
    MessageBoxUI* box = MessageBoxUI::GetInstance();
    return box->IsShown() ? box->GetMainText()->GetText() : std::wstring();
}
