#include "state/global_data.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/d3d9/device/device_control.h"
#include "platform/win/message_box.h"
#include "sbase/data_root.h"
#include "state/client_config.h"
#include "state/global_sound.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/scene/octree_scene_manager.h"

extern v3d::SceneManager* g_pSceneManager;

namespace {

// The last step of start-up on the null device over the sample content: with the argument 1
// sound is on and the 999 numbered sounds are probed, with 0 only the meshes, decals, textures
// and lists are made. Engine start and shutdown are outside the measured time.
void BM_CreateGlobalData(benchmark::State& state) {
    platform::MessageBoxRecorder boxes;
    platform::SetMessageBoxService(&boxes);
    platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Null);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (!std::filesystem::exists("gpu_vs_sm.code") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video, or not run from the content folder");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1024, 768, SDL_WINDOW_HIDDEN);
    v3d::EngineInitParams params;
    params.window = window;
    sbase::SetLocalizationRoot("./Localization/zh_cn");
    g_nSound = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        if (!v3d::initialise_engine(&params)) {
            state.SkipWithError("engine did not start");
            break;
        }
        auto* scene = static_cast<v3d::OctreeSceneManager*>(v3d::get_root()->create_scene_manager("main"));
        scene->set_render_system(v3d::get_root()->get_render_system());
        g_pSceneManager = scene;
        if (g_nSound == 1 && !InstallSound(window)) state.SkipWithError("no audio device");
        state.ResumeTiming();

        CreateGlobalData();

        state.PauseTiming();
        ReleaseGlobalData();
        UninstallSound();
        g_pSceneManager = nullptr;
        v3d::shutdown_engine();
        state.ResumeTiming();
    }
    g_nSound = 0;
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    platform::SetMessageBoxService(nullptr);
}
BENCHMARK(BM_CreateGlobalData)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
