// The Print Screen key's picture on the OpenGL backend: a 1024 x 768 frame of the scene (100
// skinned characters) read back through the device, written as a 24-bit bitmap, against the
// frame itself, in the same run. Counters: the frame's and the screenshot's milliseconds and
// the screenshot in frames. Run from the content folder (the skinning shader and the sample
// character are read from there); the pictures go to a temporary folder.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/win/message_box.h"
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
#include "windows/screenshot.h"

namespace {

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
