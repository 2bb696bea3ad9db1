// The client's frame as it stands today (the start-up screen: the window, the engine and the
// GUI with its main font; the login page does not exist yet) on OpenGL, when the swap does not
// wait for the display: the device paces Present itself. Counters: the process's CPU time per
// presented frame (every thread, llvmpipe's included), the share of one core that comes to,
// frames presented per second, and the share of presents after which the device slept. Run
// from the content folder under SDL's offscreen driver, whose swap returns at once.
#include <benchmark/benchmark.h>

#include <ctime>

#include "core/application.h"
#include "core/frame_tick.h"
#include "platform/d3d9/device/device_control.h"
#include "platform/win/message_box.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/d3d9/d3d9_render_system.h"

namespace {

double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_PacedClientFrame(benchmark::State& state) {
    platform::MessageBoxRecorder boxes;
    platform::SetMessageBoxService(&boxes);
    platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Gl);
    if (!InitApplication()) {
        ReleaseApplication();
        platform::SetMessageBoxService(nullptr);
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    IDirect3DDevice9* device =
        static_cast<v3d::D3D9RenderSystem*>(v3d::get_root()->get_render_system())->get_device();
    // The frames that show the device whether its swap waits.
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
    state.counters["frames_per_s"] = presents / wall;
    state.counters["paced_share"] = presents > 0 ? static_cast<double>(stats->presentSleeps) / presents : 0.0;
    ReleaseApplication();
    platform::SetMessageBoxService(nullptr);
}
BENCHMARK(BM_PacedClientFrame)->Iterations(300)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
