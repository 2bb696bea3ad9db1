// The window services against what the engine and the GUI spend anyway, each pair in the same
// run. Run from the content folder (layouts, texts, the skinning shader and the sample character
// are read from there).
//
// A mouse move no element takes, as the game screen passes it on: to the hot keys, the 25
// windows of the offer order and the cursor item holding a bag item (the main module's own
// dispatch), against the GUI's own dispatch of the same move over the game screen's windows as
// they come up at entry. Counters: both in nanoseconds a move and their ratio.
//
// The Print Screen key's picture on the OpenGL backend: a 1024 x 768 frame of the scene (100
// skinned characters) read back through the device, written as a 24-bit bitmap, against the
// frame itself. Counters: the frame's and the screenshot's milliseconds and the screenshot in
// frames; the pictures go to a temporary folder.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_module.h"
#include "app/window_table.h"
#include "data/item_base.h"
#include "data/item_record.h"
#include "data/text_table.h"
#include "gui_screen.h"
#include "platform/d3d9/d3d9.h"
#include "platform/win/message_box.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "ui/interface_mgr.h"
#include "ui/lua_system.h"
#include "ui/script_api.h"
#include "v3d/core/camera.h"
#include "v3d/core/render_window.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/d3d9/skeleton.h"
#include "v3d/d3d9/texture.h"
#include "v3d/d3d9/texture_manager.h"
#include "v3d/d3d9/texture_state.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"
#include "windows/services/hand_ui.h"
#include "windows/status/screenshot.h"

namespace {

// The game screen's windows as the login stage and the entry make them.
constexpr WindowPhase kGamePhases[] = {WindowPhase::LoginStage, WindowPhase::LoginModule,
                                       WindowPhase::GameBeforeReady, WindowPhase::GameAfterReady};
// Moves timed together on each road, so that the clock's own cost stays small beside them.
constexpr int kMovesPerBatch = 256;

// The move of step `step`: across the screen, so that the hovered element changes now and then.
UI::GUIEvent MouseMoveAt(int32_t step) {
    UI::GUIEvent move;
    move.type = UI::GUIEventMouse;
    move.mouseKind = UI::MouseMove;
    move.mouseX = (step * 37) % 1000;
    move.mouseY = (step * 23) % 760;
    return move;
}

void BM_MouseMoveServicesAgainstTheGUI(benchmark::State& state) {
    benchsupport::GuiScreen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    screen.OpenScripts();
    InterfaceMgr* loader = InterfaceMgr::GetInstance();
    if (!TextTable::Instance()->Load() || !loader->LoadUI("./Localization/zh_cn/UI/Base/base.xml", false) ||
        !loader->LoadUI("./Localization/zh_cn/UI/Base/template.xml", false)) {
        state.SkipWithError("the content's texts or base layouts do not load");
    } else {
        for (WindowPhase phase : kGamePhases) MakeWindows(phase);
        ItemBase sword{};
        sword.id = 1001;
        ItemRecord held{};
        held.base = &sword;
        HandUI* hand = HandUI::Find();
        if (hand) hand->PickItem(5, HandUI::BagItem, &held, 1);
        CMainModule& module = GetMainModule();
        using Clock = std::chrono::steady_clock;
        Clock::duration services{}, gui{};
        int32_t step = 0;
        for (auto _ : state) {
            const Clock::time_point start = Clock::now();
            for (int i = 0; i < kMovesPerBatch; ++i) {
                UI::GUIEvent move = MouseMoveAt(step + i);
                benchmark::DoNotOptimize(module.OnEvent(&move));
            }
            const Clock::time_point offered = Clock::now();
            for (int i = 0; i < kMovesPerBatch; ++i) {
                UI::GUIEvent move = MouseMoveAt(step + i);
                benchmark::DoNotOptimize(screen.gui->PostEvent(&move));
            }
            gui += Clock::now() - offered;
            services += offered - start;
            step += kMovesPerBatch;
        }
        if (!hand || !hand->IsHolding() || !hand->GetPicture())
            state.SkipWithError("the cursor item holds nothing or has no picture");
        const double moves = static_cast<double>(state.iterations()) * kMovesPerBatch;
        const double servicesNs = std::chrono::duration<double, std::nano>(services).count() / moves;
        const double guiNs = std::chrono::duration<double, std::nano>(gui).count() / moves;
        state.counters["services_ns"] = servicesNs;
        state.counters["gui_ns"] = guiNs;
        state.counters["services_per_gui"] = guiNs > 0 ? servicesNs / guiNs : 0;
        for (const WindowRow& row : WindowTable()) row.destroy();
    }
    InterfaceMgr::Release();
    delete TextTable::Instance();
    LuaSystem::Release();
    g_pGUIManager = nullptr;
}
BENCHMARK(BM_MouseMoveServicesAgainstTheGUI)->Unit(benchmark::kMicrosecond);

constexpr int kCharacters = 100;

// A scene of characters in view of the window's camera, as the game screen draws one, each
// drawn by the skinning shader with one texture.
struct CharacterLook {
    v3d::TextureState skin;
    v3d::RenderPass pass;
};

void BuildCharacterScene(v3d::vela3DLib* root, v3d::D3D9RenderSystem* system, CharacterLook& look) {
    auto* scene = static_cast<v3d::OctreeSceneManager*>(root->create_scene_manager("main"));
    scene->set_ambient_light(1, 1, 1);
    scene->set_render_system(system);
    v3d::Camera* camera = scene->create_camera("mcamera");
    scene->build_partitions(v3d::AxisBox(v3d::Vector3(-512, -512, -512), v3d::Vector3(512, 512, 512)), 8, 8);
    camera->set_position(0, 20, -40);
    camera->look_at(0, 0, 8);
    system->get_render_window()->add_viewport(camera, 0, 0, 1024, 768, 0);
    v3d::Texture* texture =
        v3d::TextureManager::get_singleton()->create_texture("skin", 1, 32, 32, 0, 0, 12, 0);
    std::vector<uint32_t> pixels(32 * 32);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010307);
    texture->blt_from(pixels.data(), 0, 0, 32, 32);
    look.skin.set_texture_name("skin");
    look.pass.vertex_shader = 1;
    look.pass.culling_mode = 3;
    look.pass.texture_states = {&look.skin};
    for (int i = 0; i < kCharacters; ++i) {
        const std::string name = "hero" + std::to_string(i);
        v3d::Entity* hero = scene->create_entity(name, "Characters/sample/character.tms");
        if (hero == nullptr) break;
        hero->set_render_pass(&look.pass);
        hero->get_skeleton()->set_time(0.05f * static_cast<float>(i % 20));
        v3d::OctreeSceneNode* node = scene->get_root_node()->create_child(name);
        node->attach_object(hero);
        node->set_position(
            v3d::Vector3(-19.0f + 2.0f * static_cast<float>(i % 20), 0, 2.0f * static_cast<float>(i / 20)));
    }
}

void BM_ScreenshotAgainstASceneFrame(benchmark::State& state) {
    platform::MessageBoxRecorder boxes;
    platform::SetMessageBoxService(&boxes);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Gl);
    if (!std::filesystem::exists("gpu_vs_sm.code") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("run from the content folder with a video driver");
        platform::SetMessageBoxService(nullptr);
        return;
    }
    SDL_Window* sdl_window =
        SDL_CreateWindow("bench", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    v3d::EngineInitParams params;
    params.window = sdl_window;
    const std::filesystem::path content = std::filesystem::current_path();
    std::string folder = (std::filesystem::temp_directory_path() / "bench-screens-XXXXXX").string();
    if (!v3d::initialise_engine(&params)) {
        state.SkipWithError("no engine");
    } else if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
    } else {
        v3d::vela3DLib* root = v3d::get_root();
        auto* system = static_cast<v3d::D3D9RenderSystem*>(root->get_render_system());
        CharacterLook look;
        BuildCharacterScene(root, system, look);
        std::filesystem::current_path(folder);
        using Clock = std::chrono::steady_clock;
        Clock::duration frames{}, shots{};
        float time = 0.0f;
        for (auto _ : state) {
            const Clock::time_point start = Clock::now();
            time += 0.016f;
            root->update(time);
            const Clock::time_point drawn = Clock::now();
            if (!SaveScreenshot(system->get_device(), 1024, 768)) {
                state.SkipWithError("the screenshot failed");
                break;
            }
            frames += drawn - start;
            shots += Clock::now() - drawn;
        }
        std::filesystem::current_path(content);
        std::filesystem::remove_all(folder);
        const double count = static_cast<double>(state.iterations());
        const double frameMs = std::chrono::duration<double, std::milli>(frames).count() / count;
        const double shotMs = std::chrono::duration<double, std::milli>(shots).count() / count;
        state.counters["frame_ms"] = frameMs;
        state.counters["screenshot_ms"] = shotMs;
        state.counters["screenshot_in_frames"] = frameMs > 0 ? shotMs / frameMs : 0;
        if (!boxes.boxes.empty()) state.SkipWithError(boxes.boxes.front().text.c_str());
    }
    v3d::shutdown_engine();
    SDL_DestroyWindow(sdl_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    platform::SetMessageBoxService(nullptr);
}
BENCHMARK(BM_ScreenshotAgainstASceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
