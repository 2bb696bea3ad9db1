#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/d3d9/device/device_control.h"
#include "platform/win/message_box.h"
#include "v3d/core/camera.h"
#include "v3d/core/render_window.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/core/viewport.h"
#include "v3d/d3d9/render_system.h"
#include "v3d/scene/scene_manager.h"

namespace {

// One engine frame of an empty scene on the null device: what the root, the render window,
// the viewport and the scene manager cost before anything is drawn. With the argument 0 the
// viewport is inactive, so the frame skips the clear and only the engine's own path remains.
void BM_EngineFrameEmptyScene(benchmark::State& state) {
    platform::MessageBoxRecorder boxes;
    platform::SetMessageBoxService(&boxes);
    platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Null);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1024, 768, SDL_WINDOW_HIDDEN);
    v3d::EngineInitParams params;
    params.window = window;
    if (!std::filesystem::exists("gpu_vs_sm.code") || !v3d::initialise_engine(&params)) {
        state.SkipWithError("engine did not start (run from the content folder)");
    } else {
        v3d::vela3DLib* root = v3d::get_root();
        v3d::SceneManager* scene = root->create_scene_manager("main");
        scene->set_render_system(root->get_render_system());
        v3d::Camera* camera = scene->create_camera("mcamera");
        root->get_render_system()
            ->get_render_window()
            ->add_viewport(camera, 0, 0, 1024, 768, 0)
            ->set_active(static_cast<uint8_t>(state.range(0)));
        for (auto _ : state) root->update(0.016f);
        state.SetItemsProcessed(state.iterations());
        v3d::shutdown_engine();
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    platform::SetMessageBoxService(nullptr);
}
BENCHMARK(BM_EngineFrameEmptyScene)->Arg(1)->Arg(0);

}  // namespace
