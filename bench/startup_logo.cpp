// Start-up to the first logo frame: InitApplication from the content folder's config.ini,
// the logo module requested, one tick that switches to it and one that draws it, on the null
// device and on OpenGL. The shutdown after each run (with its fixed 200 ms pause) is not timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/application.h"
#include "app/frame_tick.h"
#include "app/module_switch.h"
#include "platform/d3d9/device/device_control.h"
#include "platform/win/message_box.h"

namespace {

void StartToLogoFrame(benchmark::State& state, platform::d3d9::GraphicsBackend backend) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::MessageBoxRecorder boxes;
    platform::SetMessageBoxService(&boxes);
    platform::d3d9::SetGraphicsBackend(backend);
    if (!std::filesystem::exists("config.ini")) {
        state.SkipWithError("run from the content folder");
        return;
    }
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!InitApplication()) {
            state.SkipWithError("start-up failed");
            break;
        }
        RequestModule(MODULE_LOGO);
        RunFrame();
        RunFrame();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        ReleaseApplication();
    }
    state.counters["boxes"] = static_cast<double>(boxes.boxes.size());
    platform::SetMessageBoxService(nullptr);
}

}  // namespace

BENCHMARK_CAPTURE(StartToLogoFrame, null, platform::d3d9::GraphicsBackend::Null)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(StartToLogoFrame, gl, platform::d3d9::GraphicsBackend::Gl)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
