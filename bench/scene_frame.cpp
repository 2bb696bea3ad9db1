// A frame of the scene manager "main" through its camera "mcamera": 200 skinned characters in
// view, each a textured instance of the sample character drawn by the skinning shader, on the
// null and the OpenGL backend. Counters: the sub-meshes drawn per frame, GL calls per frame and
// per drawn sub-mesh (the state caches keep repeated states off the device) and frames per
// second. Run from the content folder (the skinning shader is read from there).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/device/device_control.h"
#include "platform/win/message_box.h"
#include "v3d/core/camera.h"
#include "v3d/core/render_window.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/core/viewport.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/d3d9/skeleton.h"
#include "v3d/d3d9/texture.h"
#include "v3d/d3d9/texture_manager.h"
#include "v3d/d3d9/texture_state.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"

namespace {

// The grid gives 20 * 10 = 200 characters; kColumns also splits the index into column and row when
// they are placed.
constexpr int kColumns = 20;
constexpr int kRows = 10;

// Only the loop over state is timed; engine start, loading and placement come before it. Once the
// window exists, failures skip the measuring but still run the teardown at the end.
void BM_SkinnedCharactersFrame(benchmark::State& state) {
    const auto backend =
        state.range(0) ? platform::d3d9::GraphicsBackend::Gl : platform::d3d9::GraphicsBackend::Null;
    // Message boxes raised during the run are recorded here instead, and the first one becomes the
    // benchmark's error after the loop.
    platform::MessageBoxRecorder boxes;
    platform::SetMessageBoxService(&boxes);
    // The last argument 0 keeps a video driver the caller has already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::d3d9::SetGraphicsBackend(backend);
    // The file is tested first, so a wrong folder returns before SDL video is started and leaves
    // nothing to quit.
    if (!std::filesystem::exists("gpu_vs_sm.code") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    SDL_Window* sdl_window =
        SDL_CreateWindow("bench", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    v3d::EngineInitParams params;
    params.window = sdl_window;
    if (!v3d::initialise_engine(&params)) {
        state.SkipWithError("no engine");
    } else {
        v3d::vela3DLib* root = v3d::get_root();
        auto* system = static_cast<v3d::D3D9RenderSystem*>(root->get_render_system());
        auto* scene = static_cast<v3d::OctreeSceneManager*>(root->create_scene_manager("main"));
        scene->set_ambient_light(1, 1, 1);
        scene->set_render_system(system);
        v3d::Camera* camera = scene->create_camera("mcamera");
        // 1024 units over 8 cells makes each cell 128 wide, so the whole crowd stands in the few
        // cells next to the origin.
        scene->build_partitions(v3d::AxisBox(v3d::Vector3(-512, -512, -512), v3d::Vector3(512, 512, 512)), 8,
                                8);
        camera->set_position(0, 20, -40);
        camera->look_at(0, 0, 8);
        system->get_render_window()->add_viewport(camera, 0, 0, 1024, 768, 0);

        v3d::Texture* texture =
            v3d::TextureManager::get_singleton()->create_texture("skin", 1, 32, 32, 0, 0, 12, 0);
        std::vector<uint32_t> pixels(32 * 32);
        // From i = 254 the product runs past 24 bits, but the OR holds the top byte at 0xFF. Pixel
        // 1 is 0xFF010307.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010307);
        texture->blt_from(pixels.data(), 0, 0, 32, 32);
        v3d::TextureState skin;
        // The name must match the one given to create_texture above.
        skin.set_texture_name("skin");
        // All characters share this one pass, so each asks for the same shader, culling and
        // texture: the repeated state that the caches can drop.
        v3d::RenderPass pass;
        pass.vertex_shader = 1;
        pass.culling_mode = 3;
        pass.texture_states = {&skin};
        v3d::AxisBox box;
        for (int i = 0; i < kColumns * kRows; ++i) {
            const std::string name = "hero" + std::to_string(i);
            v3d::Entity* hero = scene->create_entity(name, "Characters/sample/character.tms");
            // A failed load ends the crowd early; the frames still run and characters_drawn shows
            // the smaller number.
            if (hero == nullptr) break;
            hero->set_render_pass(&pass);
            hero->get_bounding_box(box, true);
            // Staggers the poses from 0 to 0.95. Character 47 starts at 7 * 0.05 = 0.35, as do the
            // others in its column.
            hero->get_skeleton()->set_time(0.05f * static_cast<float>(i % 20));
            v3d::OctreeSceneNode* node = scene->get_root_node()->create_child(name);
            node->attach_object(hero);
            // Columns run from x = -19 to 19 and rows from z = 0 to 18, 2 units apart. Character
            // 47 is column 7, row 2, so it stands at (-5, 0, 4).
            node->set_position(v3d::Vector3(-19.0f + 2.0f * static_cast<float>(i % kColumns), 0,
                                            2.0f * static_cast<float>(i / kColumns)));
        }
        uint64_t draws = 0, gl_calls = 0, queued = 0;
        for (auto _ : state) {
            // Resetting before each update makes the figures read after it belong to this frame
            // alone, so they can be summed.
            platform::d3d9::ResetDeviceStats(system->get_device());
            root->update(0.016f);
            draws += platform::d3d9::GetDeviceStats(system->get_device())->drawCalls;
            gl_calls += platform::d3d9::GetDeviceStats(system->get_device())->glCalls;
            queued += scene->get_render_queue().get_opaque_count();
        }
        const double frames = static_cast<double>(state.iterations());
        state.counters["characters_drawn"] = static_cast<double>(queued) / frames;
        state.counters["submeshes_per_frame"] = static_cast<double>(draws) / frames;
        state.counters["gl_calls_per_frame"] = static_cast<double>(gl_calls) / frames;
        // With nothing drawn the ratio is reported as 0 rather than dividing by zero.
        state.counters["gl_calls_per_submesh"] =
            draws ? static_cast<double>(gl_calls) / static_cast<double>(draws) : 0;
        // kIsRate divides the frame count by the elapsed time, which is wall time because of
        // UseRealTime below.
        state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
        if (!boxes.boxes.empty()) state.SkipWithError(boxes.boxes.front().text.c_str());
    }
    // The order matters: the engine goes before the window it was given, the window before SDL
    // video, and the recorder is unhooked before boxes leaves scope.
    v3d::shutdown_engine();
    SDL_DestroyWindow(sdl_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    platform::SetMessageBoxService(nullptr);
}
// Argument 0 runs the null backend and 1 the OpenGL one.
BENCHMARK(BM_SkinnedCharactersFrame)
    ->ArgName("gl")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
