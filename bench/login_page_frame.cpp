// The login page's frame at 1024 x 768 on OpenGL (llvmpipe under SDL's offscreen driver): the
// client started from the content folder as main() starts it, its loop run until the login page
// shows, then one frame tick per iteration. The device's pacing sleeps are skipped (the clock
// reads real time but does not sleep), so the time is the frame's own work; the target is a
// frame within 16.7 ms. Counters: draw calls per frame against the draws that follow a texture
// or clip change (draw_calls_per_change is 1 when a batch ends only at such a change), the GL
// calls per frame, the share of the frames that presented and the presents that copied the back
// buffer onto the window.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/frame_tick.h"
#include "client_start.h"
#include "platform/win/clock.h"
#include "support/bench_report.h"

namespace {

class UnsleptClock : public platform::ClockSource {
public:
    uint64_t NowMs() override {
        using namespace std::chrono;
        return static_cast<uint64_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void Sleep(uint32_t) override {}
};

void BM_LoginPageFrame(benchmark::State& state) {
    UnsleptClock clock;
    platform::SetClockSource(&clock);
    {
        benchsupport::ClientRun client;
        if (!client.Started() || !client.RunToLoginPage()) {
            state.SkipWithError("run from the content folder with a video driver; the login page must show");
        } else {
            IDirect3DDevice9* device = client.Device();
            const platform::d3d9::DeviceStats* stats = platform::d3d9::GetDeviceStats(device);
            platform::d3d9::ResetDeviceStats(device);
            for (auto _ : state) RunFrame();
            const double frames = static_cast<double>(state.iterations());
            const double draws = static_cast<double>(stats->drawCalls);
            state.counters["frame_ms"] =
                benchmark::Counter(frames * 1e-3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
            benchsupport::SetTarget(state, "frame_ms", benchsupport::Bound::kAtMost, 1000.0 / 60.0);
            state.counters["draw_calls_per_frame"] = draws / frames;
            state.counters["changes_per_frame"] = static_cast<double>(stats->drawChanges) / frames;
            state.counters["draw_calls_per_change"] =
                stats->drawChanges ? draws / static_cast<double>(stats->drawChanges) : 0.0;
            state.counters["gl_calls_per_frame"] = static_cast<double>(stats->glCalls) / frames;
            state.counters["presented_share"] = static_cast<double>(stats->presents) / frames;
            // Presents of an unchanged frame, which reached neither OpenGL nor the window.
            state.counters["unchanged_share"] =
                stats->presents
                    ? static_cast<double>(stats->presentsUnchanged) / static_cast<double>(stats->presents)
                    : 0.0;
            // 0 when the back buffer is the window's own framebuffer, 1 when each frame is copied.
            state.counters["copies_per_present"] =
                stats->presents
                    ? static_cast<double>(stats->presentCopies) / static_cast<double>(stats->presents)
                    : 0.0;
        }
    }
    platform::SetClockSource(nullptr);
}
BENCHMARK(BM_LoginPageFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
