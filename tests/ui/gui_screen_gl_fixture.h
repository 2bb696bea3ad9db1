/*
 * Brings up a real renderer with the GUI manager on top of it, feeds input to the GUI and reads
 * the drawn frame back as an image. SetUp builds in order of dependence: message box recorder,
 * backend choice, window, render system, then the managers, scene, viewport and GUI engine that
 * are given pointers to those earlier pieces. A test posts events through Mouse, Click and Type,
 * then Frame renders the GUI and the scene. TearDown releases the GUI before the engine it draws
 * with.
 */
#pragma once
// The GUI on the engine on the OpenGL device in a hidden 480 x 320 window over a dark blue scene,
// with the widget atlas of the content tree: the set-up the GUI's picture tests share.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/d3d9/d3d9.h"
#include "platform/win/message_box.h"
#include "support/golden_image.h"
#include "support/temp_dir.h"
#include "ui/gui_manager.h"
#include "ui/v3d_gui_render_engine.h"
#include "v3d/core/camera.h"
#include "v3d/core/render_window.h"
#include "v3d/core/viewport.h"
#include "v3d/d3d9/d3d9_overlay_manager.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/d3d9/d3d9_texture_manager.h"
#include "v3d/scene/octree_scene_manager.h"

namespace uitest {

class GuiScreenGl : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetMessageBoxService(&boxes);
        // copy_file fails when the target exists already, so it relies on directory being new,
        // which it is because gtest makes one fixture object for each test.
        std::filesystem::copy_file(std::filesystem::absolute(testsupport::ContentDir() / "gpu_vs_sm.code"),
                                   directory.path() / "gpu_vs_sm.code");
        platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Gl);
        // A failed ASSERT leaves only SetUp: gtest skips the test body but still runs TearDown,
        // which is why gui and sdl_window are checked for null there.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        sdl_window =
            SDL_CreateWindow("gui", 0, 0, windowWidth, windowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(sdl_window, nullptr) << SDL_GetError();
        system = std::make_unique<v3d::D3D9RenderSystem>(nullptr, 0);
        window = system->create_render_window("__RenderWindow__", 0, 0, false, sdl_window, 0);
        ASSERT_NE(window, nullptr);
        textures = std::make_unique<v3d::D3D9TextureManager>(system->get_device());
        overlays = std::make_unique<v3d::D3D9OverlayManager>(system->get_device());
        scene = std::make_unique<v3d::OctreeSceneManager>();
        scene->set_render_system(system.get());
        camera = scene->create_camera("camera");
        viewport = std::make_unique<v3d::Viewport>(camera, window, 0, 0, windowWidth, windowHeight);
        viewport->set_background_colour(v3d::Color(0.10f, 0.14f, 0.24f, 1.0f));
        engine = std::make_unique<UI::V3DGUIRenderEngine>(scene.get(), textures.get(), overlays.get());
        gui = UI::GUIManager::Instance();
        // GUIRect is given as top, bottom, left, right, so this is an area 1024 wide and 768 high,
        // not the size of the window.
        gui->Init(engine.get(), UI::GUIRect{0, 768, 0, 1024});
        atlas = std::filesystem::absolute(testsupport::ContentDir() / "Localization" / "zh_cn" / "UI" /
                                          "Texture" / "main.rvo")
                    .string();
    }
    void TearDown() override {
        ReleaseGui();
        ReleaseEngine();
    }
    // The two halves of TearDown, for fixtures that release their own pieces between them.
    void ReleaseGui() {
        // The manager was initialised with the engine's raw pointer, so this runs before
        // ReleaseEngine. Clearing gui makes the second call from TearDown do nothing when a
        // fixture has already released it.
        if (gui) gui->Release();
        gui = nullptr;
    }
    void ReleaseEngine() {
        // The GUI engine holds pointers to the scene and both managers and goes before them; the
        // managers were made from the system's device and go before the system; the SDL window
        // goes last.
        engine.reset();
        scene.reset();
        viewport.reset();
        overlays.reset();
        textures.reset();
        system.reset();
        if (sdl_window) SDL_DestroyWindow(sdl_window);
        sdl_window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        platform::SetMessageBoxService(nullptr);
        // The text after << is evaluated only when the check fails, so front() is not called on an
        // empty list.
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
    // Sends one key event for each wchar_t, cut to 16 bits by the cast. The target is whichever
    // element has the focus, so a test sets that first.
    void Type(const std::wstring& value) {
        for (wchar_t c : value) {
            UI::GUIEvent event;
            event.type = UI::GUIEventKey;
            event.isChar = 1;
            event.charCode = static_cast<uint16_t>(c);
            gui->PostEvent(&event);
        }
    }

    // A fixture whose windows need more of the screen sets a larger size before SetUp.
    int32_t windowWidth = 480;
    int32_t windowHeight = 320;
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

}  // namespace uitest
