// A screen built from a template file and a layout file, drawn through the engine on the OpenGL
// device, before and after a click, typing and a selection.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gui_fake_engine.h"
#include "platform/d3d9/d3d9.h"
#include "platform/win/message_box.h"
#include "support/golden_image.h"
#include "support/temp_dir.h"
#include "ui/gui_edit.h"
#include "ui/gui_list_box.h"
#include "ui/gui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/lua_system.h"
#include "ui/script_api.h"
#include "ui/script_element_api.h"
#include "ui/v3d_gui_render_engine.h"
#include "v3d/core/camera.h"
#include "v3d/core/render_window.h"
#include "v3d/core/viewport.h"
#include "v3d/d3d9/d3d9_overlay_manager.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/d3d9/d3d9_texture_manager.h"
#include "v3d/scene/octree_scene_manager.h"

namespace {

using UI::GUIRect;

std::vector<std::string> g_luaErrors;

int32_t RecordLuaError(const char* text) {
    g_luaErrors.emplace_back(text ? text : "");
    return 1;
}

// The hidden 480 x 320 window over a dark blue scene, the GUI on it with the script host.
class LayoutScreenGl : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetMessageBoxService(&boxes);
        std::filesystem::copy_file(std::filesystem::absolute(testsupport::ContentDir() / "gpu_vs_sm.code"),
                                   directory.path() / "gpu_vs_sm.code");
        platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Gl);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        sdl_window = SDL_CreateWindow("gui", 0, 0, 480, 320, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(sdl_window, nullptr) << SDL_GetError();
        system = std::make_unique<v3d::D3D9RenderSystem>(nullptr, 0);
        window = system->create_render_window("__RenderWindow__", 0, 0, false, sdl_window, 0);
        ASSERT_NE(window, nullptr);
        textures = std::make_unique<v3d::D3D9TextureManager>(system->get_device());
        overlays = std::make_unique<v3d::D3D9OverlayManager>(system->get_device());
        scene = std::make_unique<v3d::OctreeSceneManager>();
        scene->set_render_system(system.get());
        camera = scene->create_camera("camera");
        viewport = std::make_unique<v3d::Viewport>(camera, window, 0, 0, 480, 320);
        viewport->set_background_colour(v3d::Color(0.10f, 0.14f, 0.24f, 1.0f));
        engine = std::make_unique<UI::V3DGUIRenderEngine>(scene.get(), textures.get(), overlays.get());
        gui = UI::GUIManager::Instance();
        gui->Init(engine.get(), GUIRect{0, 768, 0, 1024});
        atlas = std::filesystem::absolute(testsupport::ContentDir() / "Localization" / "zh_cn" / "UI" /
                                          "Texture" / "main.rvo")
                    .string();
        LuaSystem::Instance()->Open();
        LuaSystem::Instance()->SetErrorCallback(RecordLuaError);
        UI::RegisterUIScriptAPI(LuaSystem::Instance()->GetState());
        UI::RegisterThisScriptAPI(LuaSystem::Instance()->GetState());
        gui->SetScriptSystem(LuaSystem::Instance());
    }
    void TearDown() override {
        InterfaceMgr::Release();
        if (gui) gui->Release();
        LuaSystem::Release();
        EXPECT_TRUE(g_luaErrors.empty()) << g_luaErrors.front();
        engine.reset();
        scene.reset();
        viewport.reset();
        overlays.reset();
        textures.reset();
        system.reset();
        if (sdl_window) SDL_DestroyWindow(sdl_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        platform::SetMessageBoxService(nullptr);
        EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().text;
    }
    testsupport::Image Frame() {
        gui->Render();
        scene->render(camera, viewport.get());
        return testsupport::ReadRenderTarget(system->get_device());
    }
    void Mouse(int32_t kind, float x, float y) {
        UI::GUIEvent event;
        event.type = UI::GUIEventMouse;
        event.mouseKind = kind;
        event.mouseX = x;
        event.mouseY = y;
        gui->PostEvent(&event);
    }
    void Click(float x, float y) {
        Mouse(UI::MouseMove, x, y);
        Mouse(UI::MouseLeftDown, x, y);
        Mouse(UI::MouseLeftUp, x, y);
    }
    void Type(const std::wstring& value) {
        for (wchar_t c : value) {
            UI::GUIEvent event;
            event.type = UI::GUIEventKey;
            event.isChar = 1;
            event.charCode = static_cast<uint16_t>(c);
            event.keyCode = 255;
            gui->PostEvent(&event);
        }
    }

    testsupport::ScopedTempDir directory;
    platform::MessageBoxRecorder boxes;
    SDL_Window* sdl_window = nullptr;
    std::unique_ptr<v3d::D3D9RenderSystem> system;
    v3d::RenderWindow* window = nullptr;
    std::unique_ptr<v3d::D3D9TextureManager> textures;
    std::unique_ptr<v3d::D3D9OverlayManager> overlays;
    std::unique_ptr<v3d::OctreeSceneManager> scene;
    v3d::Camera* camera = nullptr;
    std::unique_ptr<v3d::Viewport> viewport;
    std::unique_ptr<UI::V3DGUIRenderEngine> engine;
    UI::GUIManager* gui = nullptr;
    std::string atlas;
};

TEST_F(LayoutScreenGl, AScreenFromTemplatesAndALayoutAnswersClicksAndTyping) {
    directory.Write("look.lua",
                    "White = { r = 255, g = 255, b = 255, a = 255 }\n"
                    "Gold = { r = 232, g = 200, b = 120, a = 255 }\n"
                    "Main = { name = 'Main', size = 12, path = '" +
                        std::string(uitest::kFontFile) + "', flag = 0 }\n");
    directory.Write("templates.xml",
                    "<UITemplate><Script File='look.lua'/>"
                    "<T_Win Type='Window' Texture='" +
                        atlas +
                        "' WinRect='7' WinPixel='7' WinTopLeft='144,0' WinTop='151,0' WinTopRight='152,0'"
                        " WinLeft='144,7' WinBody='151,7' WinRight='152,7' WinBottomLeft='144,8'"
                        " WinBottom='151,8' WinBottomRight='152,8' BtnPos='80,0' Font='Main'"
                        " FontColor='Gold' TextFormat='1' TextOffset='0,8,0,0'/>"
                        "<T_Btn Type='Button' Texture='" +
                        atlas +
                        "' Font='Main' FontColor='White' TextFormat='5'/>"
                        "<T_Text Type='Text' Font='Main' FontColor='White'/>"
                        "</UITemplate>");
    directory.Write(
        "screen.xml",
        "<Screen Template='T_Win' Rectangle='20,20,460,300' Text='\u754c\u9762 Screen'"
        " BtnRect='418,6,434,22'>"
        "<Label Template='T_Text' Rectangle='20,40,420,60' Text='\u4e2d\u6587\u8bf4\u660e: click, type, "
        "pick'/>"
        "<OkBtn Template='T_Btn' Rectangle='20,70,100,94' Text='\u786e\u5b9a'"
        " OnClick='clicks = (clicks or 0) + 1 this.SetText(\"\u5df2\u786e\u5b9a\")'/>"
        "<CancelBtn Template='T_Btn' Rectangle='110,70,190,94' Text='\u53d6\u6d88'/>"
        "<Entry Type='EditBox' Texture='" +
            atlas +
            "' TexturePos='0,136' Font='Main' FontColor='White' Rectangle='20,110,148,130'"
            " TextOffset='3,2,4,0' ResponseMouse='1' MaxText='16' OnEnter='typed = (typed or 0) + 1"
            " UIAPI.GetElement(\"Label\"):SetText(\"\u8f93\u5165: \" .. this.GetText())'/>"
            "<Rows Type='ListBox' Rectangle='20,150,220,240' Height='18' ScrollTexture='" +
            atlas +
            "' ScrollPos='128,0' ScrollRect='184,0,200,90' BtnRect='0,0,16,16' BtnPos='112,0'"
            " OnSelected='picked = 1'>"
            "<Row1 Type='ListItem' MaskTexture='" +
            atlas +
            "' MaskPos='0,96'>"
            "<R1 Template='T_Text' Rectangle='4,2,180,18' Text='\u7b2c\u4e00\u884c'/></Row1>"
            "<Row2 Type='ListItem' MaskTexture='" +
            atlas +
            "' MaskPos='0,96'>"
            "<R2 Template='T_Text' Rectangle='4,2,180,18' Text='\u7b2c\u4e8c\u884c'/></Row2>"
            "</Rows></Screen>");
    InterfaceMgr* loader = InterfaceMgr::GetInstance();
    ASSERT_TRUE(loader->LoadUI("templates.xml", false));
    ASSERT_TRUE(loader->LoadUI("screen.xml", false));
    gui->Rebuild();
    EXPECT_TRUE(testsupport::MatchesGolden("ui/golden/layout_screen.png", Frame(), 8));

    Click(80, 100);
    Click(100, 140);
    Type(L"ok\u4e2d\u6587");
    Click(100, 190);
    Mouse(UI::MouseMove, 300, 280);
    ASSERT_EQ(LuaSystem::Instance()->DoString("assert(clicks == 1 and typed == 4 and picked == 1)"), 0);
    // The handlers changed what the screen shows through the script tables.
    EXPECT_EQ(gui->GetElementByName("OkBtn", true)->text, L"\u5df2\u786e\u5b9a");
    EXPECT_EQ(gui->GetElementByName("Label", true)->text, L"\u8f93\u5165: ok\u4e2d\u6587");
    EXPECT_TRUE(testsupport::MatchesGolden("ui/golden/layout_screen_used.png", Frame(), 8));
}

}  // namespace
