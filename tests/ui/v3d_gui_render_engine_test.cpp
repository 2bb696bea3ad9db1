/*
 * Builds the GUI manager over the engine's render system, texture manager, overlay manager and
 * octree scene, then checks what GUI elements leave in them. Data runs from an element's
 * rectangle, texture cell, text and colour through Render into overlay entries, which the first
 * test reads back from the scene in order. The second test goes the other way and follows a
 * window's overlay and texture until both lookups return null. The fixture's objects point at one
 * another, so they are built from the device upwards and torn down in reverse.
 */
#include "ui/v3d_gui_render_engine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "gui_fake_engine.h"
#include "platform/d3d9/d3d9.h"
#include "platform/win/message_box.h"
#include "support/temp_dir.h"
#include "ui/free_type_font.h"
#include "ui/gui_button.h"
#include "ui/gui_manager.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/v3d_gui_overlay.h"
#include "v3d/core/camera.h"
#include "v3d/core/render_window.h"
#include "v3d/core/viewport.h"
#include "v3d/d3d9/d3d9_overlay_manager.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/d3d9/d3d9_texture_manager.h"
#include "v3d/d3d9/overlay.h"
#include "v3d/d3d9/overlay_entry.h"
#include "v3d/d3d9/texture.h"
#include "v3d/scene/octree_scene_manager.h"

namespace {

using UI::GUIRect;

const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The GUI on the engine on the null device, read through the scene's overlay queue.
class V3DGUIRenderEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetMessageBoxService(&boxes);
        std::filesystem::copy_file(std::filesystem::absolute(testsupport::ContentDir() / "gpu_vs_sm.code"),
                                   directory.path() / "gpu_vs_sm.code");
        platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Null);
        // A failed assertion here ends SetUp early, yet TearDown still runs. That is why it tests
        // gui and sdl_window for null before using them.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        sdl_window = SDL_CreateWindow("gui", 0, 0, 320, 240, SDL_WINDOW_HIDDEN);
        ASSERT_NE(sdl_window, nullptr);
        // The render system must have made its window before get_device() is handed on, since both
        // managers below are built on that device.
        system = std::make_unique<v3d::D3D9RenderSystem>(nullptr, 0);
        ASSERT_NE(system->create_render_window("__RenderWindow__", 0, 0, false, sdl_window, 0), nullptr);
        textures = std::make_unique<v3d::D3D9TextureManager>(system->get_device());
        overlays = std::make_unique<v3d::D3D9OverlayManager>(system->get_device());
        scene = std::make_unique<v3d::OctreeSceneManager>();
        scene->set_render_system(system.get());
        engine = std::make_unique<UI::V3DGUIRenderEngine>(scene.get(), textures.get(), overlays.get());
        gui = UI::GUIManager::Instance();
        // The rectangle's order is top, bottom, left, right, so this is a GUI 1024 wide and 768
        // high. The hidden SDL window's 320 by 240 plays no part in the positions checked below.
        gui->Init(engine.get(), GUIRect{0, 768, 0, 1024});
        atlas = std::filesystem::absolute(testsupport::ContentDir() / "Localization" / "zh_cn" / "UI" /
                                          "Texture" / "main.rvo")
                    .string();
    }
    void TearDown() override {
        // The manager was given a raw pointer to the engine, so it lets go first. The engine in
        // turn was given the scene and both managers, and the render system that supplied their
        // device goes last.
        if (gui) gui->Release();
        engine.reset();
        scene.reset();
        overlays.reset();
        textures.reset();
        system.reset();
        if (sdl_window) SDL_DestroyWindow(sdl_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // The service holds a pointer to the boxes member, which dies with the fixture, so it must
        // be cleared here.
        platform::SetMessageBoxService(nullptr);
    }
    // The lower-cased atlas path: the name the GUI caches and the engine stores it under.
    std::string AtlasKey() const {
        std::string key = atlas;
        // std::tolower is undefined for negative values other than EOF, so a byte above 0x7F in
        // the path has to pass through unsigned char first.
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return key;
    }

    testsupport::ScopedTempDir directory;
    platform::MessageBoxRecorder boxes;
    SDL_Window* sdl_window = nullptr;
    std::unique_ptr<v3d::D3D9RenderSystem> system;
    std::unique_ptr<v3d::D3D9TextureManager> textures;
    std::unique_ptr<v3d::D3D9OverlayManager> overlays;
    std::unique_ptr<v3d::OctreeSceneManager> scene;
    std::unique_ptr<UI::V3DGUIRenderEngine> engine;
    UI::GUIManager* gui = nullptr;
    std::string atlas;
};

TEST_F(V3DGUIRenderEngineTest, ImagesAndGlyphsReachTheOverlayQueue) {
    UI::GUIFont* font = gui->LoadFreeTypeFont("Main", uitest::kFontFile, 12, 0);
    // This window is never given an image through Create, so it adds no entry of its own to the
    // queue. It only offsets its children.
    UI::GUIWindow* window = gui->AddWindow(GUIRect{100, 200, 50, 250}, false, 0, nullptr, 1);
    UI::GUIButton* button = gui->AddButton(GUIRect{10, 34, 20, 100}, window, 2);
    button->Create(atlas.c_str(), font, Color(1.0f, 0.0f, 0.0f, 1.0f));
    button->SetTexturePos(0, 0);
    button->SetHovered();
    button->SetText(L"\u786e");
    // Created without a texture, this element queues its glyphs alone.
    UI::GUIText* clipped = gui->AddText(GUIRect{50, 70, 20, 200}, window, 3);
    clipped->Create(nullptr, font, kWhite);
    clipped->SetText(L"a");
    clipped->SetClipRect(GUIRect{50, 60, 20, 120});
    gui->Render();

    // The three entries are the button's image, the button's label and the clipped text, in that
    // order. The checks below index them by it.
    ASSERT_EQ(scene->get_overlay_count(), 3u);
    const v3d::OverlayEntry& image = scene->get_overlay_entry(0);
    EXPECT_EQ(image.texture, textures->get_texture(AtlasKey()));
    // The button is 34 - 10 = 24 high and 100 - 20 = 80 wide. With the texture position at 0, 0
    // the hovered cell lies one button height down, at rows 24 to 48 and columns 0 to 80.
    EXPECT_EQ(image.source_top, 24);  // the hovered cell
    EXPECT_EQ(image.source_bottom, 48);
    EXPECT_EQ(image.source_right, 80);
    // Positions add the window's corner to the button's: x is 50 + 20 = 70 and y is 100 + 10 =
    // 110.
    EXPECT_EQ(image.position_x, 70.0f);
    EXPECT_EQ(image.position_y, 110.0f);
    // A clip_left of -1 marks an entry without a clip rectangle.
    EXPECT_EQ(image.clip_left, -1);

    // The glyph texture is named after the font file and the size, so the 12 must match the size
    // passed to LoadFreeTypeFont.
    std::string key = std::string("GUIFreeTypeTexture_") + uitest::kFontFile + "_12";
    v3d::Texture* glyphs = textures->get_texture(key);
    ASSERT_NE(glyphs, nullptr);
    EXPECT_EQ(glyphs->get_width(), 512u);
    const v3d::OverlayEntry& label = scene->get_overlay_entry(1);
    EXPECT_EQ(label.texture, glyphs);
    // The colour is packed as alpha, red, green, blue, so opaque red becomes 0xFFFF0000.
    EXPECT_EQ(label.colour, 0xFFFF0000u);
    EXPECT_EQ(label.clip_left, -1);
    const v3d::OverlayEntry& text = scene->get_overlay_entry(2);
    EXPECT_EQ(text.colour, 0xFFFFFFFFu);
    // The clip rectangle arrives as it was set: left stays 20 and bottom 60, without the window's
    // 50 and 100 that positions get.
    EXPECT_EQ(text.clip_left, 20);
    EXPECT_EQ(text.clip_bottom, 60);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(V3DGUIRenderEngineTest, ReleasingAWindowGivesItsEngineObjectsBack) {
    UI::GUIWindow* window = gui->AddWindow(GUIRect{0, 100, 0, 100}, false, 0, nullptr, 1);
    window->Create(atlas.c_str(), nullptr, kWhite);
    auto* overlay = static_cast<UI::V3DGUIOverlay*>(window->imageOverlay);
    ASSERT_NE(overlay->GetEngineOverlay(), nullptr);
    // The name is copied into a string because the overlay is gone by the time it is looked up
    // again.
    std::string overlayName = overlay->GetEngineOverlay()->get_name();
    EXPECT_NE(overlays->get_overlay(overlayName), nullptr);
    ASSERT_NE(textures->get_texture(AtlasKey()), nullptr);

    gui->RemoveElement(window);
    window->Release();
    // The window was the only user of both the overlay and the atlas, so neither may still be
    // found under its name.
    EXPECT_EQ(overlays->get_overlay(overlayName), nullptr);
    EXPECT_EQ(textures->get_texture(AtlasKey()), nullptr);

    // An engine font: the engine makes no font overlays, so it measures nothing.
    UI::GUIFont* engineFont = gui->LoadFont(L"SimSun", 12, 400, 0);
    EXPECT_EQ(engineFont->GetTextWidth(L"abc"), 0);
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
