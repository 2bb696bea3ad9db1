#include <gtest/gtest.h>

#include <filesystem>

#include "app/application.h"
#include "app/frame_tick.h"
#include "app/module_switch.h"
#include "platform/d3d9/device/device_control.h"
#include "platform/win/message_box.h"
#include "platform/win/message_loop.h"
#include "sbase/data_root.h"
#include "scene/terrain.h"
#include "state/client_config.h"
#include "state/client_version.h"
#include "support/content_view.h"
#include "support/golden_image.h"
#include "support/temp_dir.h"
#include "ui/gui_font.h"
#include "ui/gui_text.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/lua_system.h"
#include "v3d/core/camera.h"
#include "v3d/core/render_window.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/core/viewport.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/d3d9/overlay.h"
#include "v3d/d3d9/render_system.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/scene_manager.h"

extern HWND g_hMainWnd;

namespace {

// The whole start, frames and close, on both graphics backends: under OpenGL the device must be
// released while its window still exists (the GL checks of this program report a device call
// made after its window went).
class ApplicationTest : public ::testing::TestWithParam<platform::d3d9::GraphicsBackend> {
protected:
    testsupport::ScopedTempDir dir;
    platform::MessageBoxRecorder boxes;
    void SetUp() override {
        platform::SetMessageBoxService(&boxes);
        platform::d3d9::SetGraphicsBackend(GetParam());
        // The skinning shader is read from beside the executable at start-up.
        std::filesystem::copy_file(testsupport::ContentDir() / "gpu_vs_sm.code",
                                   dir.path() / "gpu_vs_sm.code");
        // The main font as the build links it.
        std::filesystem::create_directory(dir.path() / "Fonts");
        std::filesystem::create_symlink(
            std::filesystem::canonical(testsupport::ContentDir() / "Fonts" / "MainFont.ttf"),
            dir.path() / "Fonts" / "MainFont.ttf");
        // The data tree: the logo, the NPC and pet tables, the shared meshes and textures.
        testsupport::LinkLocalization(dir.path());
        // The base character meshes the logo screen loads.
        std::filesystem::create_directory_symlink(
            std::filesystem::canonical(testsupport::ContentDir() / "Characters"), dir.path() / "Characters");
    }
    void TearDown() override {
        ReleaseApplication();
        platform::SetMessageBoxService(nullptr);
    }
};

TEST_P(ApplicationTest, StartsTheWindowAndEngineRunsFramesAndQuitsOnClose) {
    dir.Write("config.ini", "[SYSTEM]\nSCREENWIDTH=800\nSCREENHEIGHT=600\nISWINDOWS=1\nLocals=zh_cn\n");
    ASSERT_TRUE(InitApplication());
    EXPECT_TRUE(std::filesystem::is_directory("Log"));
    v3d::vela3DLib* root = v3d::get_root();
    ASSERT_NE(root, nullptr);
    v3d::SceneManager* scene = root->get_scene_manager("main");
    ASSERT_NE(scene, nullptr);
    v3d::Camera* camera = scene->get_camera("mcamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->get_near(), 1.0f);
    EXPECT_FLOAT_EQ(camera->get_far(), 200.0f);
    EXPECT_FLOAT_EQ(camera->get_position().x, 3.771f);
    v3d::Viewport* viewport = root->get_render_system()->get_render_window()->get_viewport(0);
    ASSERT_NE(viewport, nullptr);

    // The GUI draws its main-font text into the scene's overlay queue.
    ASSERT_NE(g_pGUIManager, nullptr);
    ASSERT_NE(g_pMainFont, nullptr);
    EXPECT_GT(g_pMainFont->GetTextWidth(L"\u4e2d\u6587"), 0);
    EXPECT_TRUE(boxes.boxes.empty());

    // Scripts reach every table; with no player yet the game answers as without one, the main
    // module tells that automatic fighting is off, and the data tables are the core's.
    EXPECT_EQ(
        LuaSystem::Instance()->DoString(
            "assert(UIAPI.GetElement and this.Instance and PlayerAPI.GetGameData and AutoFightAPI.UseRemedy "
            "and GameAPI.SetEventInfo and next(Sound) == nil) "
            "assert(PlayerAPI.GetGameData():GetSelfHP() == 0 and AutoFightAPI.IsRunAutoFight() == false) "
            "assert(GameAPI.GetSkillMagic(1, 'Level') == 0 and this.GetText() == 'nil')"),
        0)
        << LuaSystem::Instance()->GetLastMessage();

    // The logo over the top of the design screen and the scene in 8 x 8 partitions.
    ASSERT_NE(g_pLogoOverlay, nullptr);
    EXPECT_EQ(g_pLogoOverlay->get_name(), "runeval_logo");
    EXPECT_NE(g_pLogoOverlay->get_texture(), nullptr);
    EXPECT_EQ(g_pLogoOverlay->get_position().x, 270.0f);
    EXPECT_EQ(g_pLogoOverlay->get_position().y, 0.0f);
    EXPECT_EQ(static_cast<v3d::OctreeSceneManager*>(scene)->get_cell_count(), 64u);
    // The terrain, bound to the scene with its four composite surfaces, no map yet.
    ASSERT_NE(g_pTerrain, nullptr);
    EXPECT_NE(g_pTerrain->GetComposite(3), nullptr);
    EXPECT_TRUE(g_pTerrain->IsBlocked(0.0f, 0.0f));

    // The first tick enters the logo module; the next ones draw it.
    RequestModule(MODULE_LOGO);
    for (int i = 0; i < 3; ++i) RunFrame();
    EXPECT_EQ(g_nCurModuleID, MODULE_LOGO);
    ASSERT_NE(g_pCurModule, nullptr);
    EXPECT_TRUE(g_pCurModule->IsReady());
    EXPECT_EQ(g_pGUIManager->GetEventReceiver(), g_pCurModule);
    EXPECT_TRUE(boxes.boxes.empty());

    // Closing the window ends the loop: the quit message follows the close.
    ASSERT_TRUE(platform::PostMessage(g_hMainWnd, platform::WM_CLOSE, 0, 0));
    platform::WindowMessage message{};
    bool quit = false;
    for (int i = 0; i < 100 && !quit; ++i) {
        if (!platform::PeekMessage(message)) continue;
        if (message.message == platform::WM_QUIT)
            quit = true;
        else
            platform::DispatchMessage(message);
    }
    EXPECT_TRUE(quit);

    ReleaseApplication();
    EXPECT_EQ(g_pTerrain, nullptr);
    EXPECT_EQ(v3d::get_root(), nullptr);
    EXPECT_EQ(platform::d3d9::GlChecks().errors, 0u) << platform::d3d9::GlChecks().last;
}

TEST_P(ApplicationTest, AStartCanFollowAShutdown) {
    dir.Write("config.ini", "[SYSTEM]\nSCREENWIDTH=1024\nSCREENHEIGHT=768\nISWINDOWS=1\nLocals=zh_cn\n");
    ASSERT_TRUE(InitApplication());
    ReleaseApplication();
    ASSERT_TRUE(InitApplication());
    EXPECT_NE(v3d::get_root(), nullptr);
}

TEST_P(ApplicationTest, StartsOnTheShippedLayoutsTemplatesAndFonts) {
    dir.Write("config.ini", "[SYSTEM]\nSCREENWIDTH=1024\nSCREENHEIGHT=768\nISWINDOWS=1\nLocals=zh_cn\n");
    std::filesystem::create_directory_symlink(
        std::filesystem::canonical(testsupport::ContentDir() / "Interface"), dir.path() / "Interface");
    testing::internal::CaptureStdout();
    bool started = InitApplication();
    InterfaceMgr* loader = InterfaceMgr::GetInstance();
    bool login = loader->LoadUI(sbase::GetLocalizationRoot() + "/UI/XML/LoginUI.xml", false);
    std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(started);
    EXPECT_TRUE(login);
    EXPECT_EQ(printed.find("Template is null"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Failed"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Load UITemplate ./Localization/zh_cn/UI/Base/template.xml"), std::string::npos);
    // A Lua error would have shown a box.
    EXPECT_TRUE(boxes.boxes.empty());
    for (const TemplateFontText& entry : g_TemplateFonts) {
        EXPECT_NE(entry.font, nullptr) << entry.templateName;
        EXPECT_NE(entry.text.Get(), nullptr) << entry.templateName;
    }
    for (const char* name :
         {"LoginWin",   "BillboardWin", "Title",          "Container",     "UpButton",
          "DownButton", "Title_Name",   "Title_Password", "Edit_Name",     "Edit_Password",
          "CheckBox",   "OKBtn",        "EscapeBtn",      "Edit_NameText", "Edit_PasswordText",
          "BscrollMid", "BLeftMid",     "ContentText",    "InterfaceWin",  "list"})
        EXPECT_NE(g_pGUIManager->GetElementByName(name, true), nullptr) << name;
    EXPECT_NE(g_pGUIManager->GetElementById(190003, true), nullptr);
    EXPECT_NE(g_pGUIManager->GetElementById(190011, true), nullptr);
    for (const char* name : {"InterfaceCheck", "InterfaceName", "InterfaceHelp", "T_Window", "T_Hovering"})
        EXPECT_NE(loader->GetTemplate(name), nullptr) << name;
    // The shipped skin is listed and off.
    EXPECT_EQ(loader->GetInterfaces().count("./Interface/Classic"), 1u);
    EXPECT_TRUE(loader->GetActiveInterfaces().empty());
}

// The first logo frame as the player sees it: the logo at the top, the logo text with its
// shadow and the version at the bottom.
TEST_P(ApplicationTest, TheLogoScreen) {
    if (GetParam() != platform::d3d9::GraphicsBackend::Gl) GTEST_SKIP() << "a picture needs OpenGL";
    dir.Write("config.ini", "[SYSTEM]\nSCREENWIDTH=1024\nSCREENHEIGHT=768\nISWINDOWS=1\nLocals=zh_cn\n");
    uint32_t version = g_nClientVersion;
    g_nClientVersion = 1002003;
    ASSERT_TRUE(InitApplication());
    RequestModule(MODULE_LOGO);
    RunFrame();
    RunFrame();
    g_nClientVersion = version;
    // The back buffer holds the last frame's image, which the next frame would present.
    testsupport::Image picture = testsupport::ReadRenderTarget(
        static_cast<v3d::D3D9RenderSystem*>(v3d::get_root()->get_render_system())->get_device());
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(testsupport::MatchesGolden("app/golden/logo_screen.png", picture, 8));
}

TEST(MainCursors, LoadFromTheDataRootAndAMissingOneStaysNull) {
    testsupport::ScopedTempDir dir;
    std::filesystem::create_directories(dir.path() / "Localization" / "zh_cn" / "UI" / "Texture");
    std::filesystem::create_directory_symlink(
        std::filesystem::canonical(testsupport::ContentDir() / "Localization" / "zh_cn" / "UI" / "Texture" /
                                   "ico"),
        dir.path() / "Localization" / "zh_cn" / "UI" / "Texture" / "ico");
    sbase::SetLocalizationRoot("./Localization/zh_cn");
    LoadMainCursors();
    for (platform::HCURSOR cursor : {g_hCursorNormal, g_hCursorAttack, g_hCursorHand, g_hCursorUndo}) {
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->image.width, 32);
    }
    ReleaseApplication();
    EXPECT_EQ(g_hCursorNormal, nullptr);

    sbase::SetLocalizationRoot("./Localization/NULL");
    LoadMainCursors();
    EXPECT_EQ(g_hCursorHand, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Backends, ApplicationTest,
                         ::testing::Values(platform::d3d9::GraphicsBackend::Null,
                                           platform::d3d9::GraphicsBackend::Gl),
                         [](const auto& info) {
                             return info.param == platform::d3d9::GraphicsBackend::Gl ? "OpenGl" : "Null";
                         });

TEST(LuaErrors, AreShownCaptionedLuaError) {
    platform::MessageBoxRecorder boxes;
    platform::SetMessageBoxService(&boxes);
    OnLuaError("bad script");
    platform::SetMessageBoxService(nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "lua error");
    EXPECT_EQ(boxes.boxes[0].text, "bad script");
}

}  // namespace
