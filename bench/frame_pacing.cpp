// The client's frame on OpenGL when the swap does not wait for the display, so the device paces
// Present itself: the start-up screen alone (the window, the engine and the GUI with its main
// font, no module) and the login page as the player meets it, the client started from the
// content folder as main() starts it. Counters: the process's CPU time per presented frame
// (every thread, llvmpipe's included), the share of one core that comes to (target: at most
// 0.25 at 60 frames a second), frames presented per second, and the share of presents after
// which the device slept. Run from the content folder under SDL's offscreen driver, whose swap
// returns at once.
#include <benchmark/benchmark.h>

#include <ctime>

#include "app/frame_tick.h"
#include "client_start.h"
#include "support/bench_report.h"

namespace {

double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Frame ticks as the loop runs them, once the frames that show the device whether its swap
// waits have passed.
void MeasurePacedFrames(benchmark::State& state, IDirect3DDevice9* device) {
    for (int i = 0; i < 30; ++i) RunFrame();
    platform::d3d9::ResetDeviceStats(device);

    const double wallStart = Seconds(CLOCK_MONOTONIC);
    const double cpuStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) RunFrame();
    const double wall = Seconds(CLOCK_MONOTONIC) - wallStart;
    const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;

    const platform::d3d9::DeviceStats* stats = platform::d3d9::GetDeviceStats(device);
    const double presents = static_cast<double>(stats->presents);
    state.counters["cpu_ms_per_frame"] = presents > 0 ? cpu * 1000.0 / presents : 0.0;
    state.counters["core_share"] = cpu / wall;
    benchsupport::SetTarget(state, "core_share", benchsupport::Bound::kAtMost, 0.25);
    state.counters["frames_per_s"] = presents / wall;
    state.counters["paced_share"] = presents > 0 ? static_cast<double>(stats->presentSleeps) / presents : 0.0;
}

void BM_PacedStartupFrame(benchmark::State& state) {
    platform::MessageBoxRecorder boxes;
    platform::SetMessageBoxService(&boxes);
    platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Gl);
    if (!InitApplication()) {
        state.SkipWithError("run from the content folder with a video driver");
    } else {
        MeasurePacedFrames(
            state, static_cast<v3d::D3D9RenderSystem*>(v3d::get_root()->get_render_system())->get_device());
    }
    ReleaseApplication();
    platform::SetMessageBoxService(nullptr);
}
BENCHMARK(BM_PacedStartupFrame)->Iterations(300)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PacedLoginPageFrame(benchmark::State& state) {
    benchsupport::ClientRun client;
    if (!client.Started() || !client.RunToLoginPage()) {
        state.SkipWithError("run from the content folder with a video driver; the login page must show");
        return;
    }
    MeasurePacedFrames(state, client.Device());
}
BENCHMARK(BM_PacedLoginPageFrame)->Iterations(300)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
