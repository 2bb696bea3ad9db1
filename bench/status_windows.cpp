// The status windows on the null device, built from the content tree's layouts and status file
// (run from the content folder): a frame's updates of the portrait frame, the experience bar and
// the buff icons with 16 states shown (eight a row) and unchanged gauges, against the same
// windows with no states, in the same run. A frame should read nothing of the status file, lay
// out no text and cost at most 1.2 times the frame without states.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "gui_screen.h"
#include "sbase/ini.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "support/bench_report.h"
#include "ui/gui_text.h"
#include "windows/status/level_exp.h"
#include "windows/status/player_states.h"
#include "windows/status/state_info.h"
#include "windows/status/status_ui.h"
#include "world/player.h"

namespace {

// Eight beneficial and eight harmful states of the sample status file, each of a kind of its
// own, lasting long past the measure.
const std::vector<int32_t> kSixteenStates = {1, 10, 12, 13, 14, 15, 16, 17, 0, 2, 3, 25, 26, 27, 28, 29};

class StatusScreen {
public:
    bool Start() {
        if (!screen_.Start()) return false;
        screen_.OpenScripts();
        if (!screen_.LoadBaseLayouts()) return false;
        statusFile_ = std::make_unique<sbase::CIni>("./Localization/zh_cn/Settings/Sys/Status.ini", false);
        g_pStatusIni = statusFile_.get();
        player_.SetName("Hero");
        player_.level = 30;
        player_.hp = 640;
        player_.maxHp = 900;
        player_.mp = 120;
        player_.maxMp = 400;
        player_.skillExperience = 42;
        MainPlayer = &player_;
        status = CStatusUI::GetInstance();
        exp = CLevelExp::GetInstance();
        states = CPlayerStates::GetInstance();
        if (!status->Init() || !exp->Init() || !states->Init()) return false;
        status->Setup(&player_);
        exp->SetExp(1234, 5000);
        return true;
    }
    ~StatusScreen() {
        CStatusUI::DestroyInstance();
        CLevelExp::DestroyInstance();
        CPlayerStates::DestroyInstance();
        g_pStatusIni = nullptr;
        MainPlayer = nullptr;
    }
    void ShowStates(const std::vector<int32_t>& ids) {
        std::vector<uint16_t> seconds(ids.size(), 60000);
        states->SetStates(0, nullptr, nullptr);
        states->SetStates(static_cast<int32_t>(ids.size()), ids.data(), seconds.data());
    }
    // One rendered frame's updates of the three windows, in the game's order.
    void Frame() {
        states->Update();
        status->Update();
    }

    CStatusUI* status = nullptr;
    CLevelExp* exp = nullptr;
    CPlayerStates* states = nullptr;

private:
    benchsupport::GuiScreen screen_;
    std::unique_ptr<sbase::CIni> statusFile_;
    CPlayer player_;
};

double FrameSeconds(StatusScreen& screen, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) screen.Frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_StatusFrameWithSixteenStates(benchmark::State& state) {
    StatusScreen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    screen.ShowStates(kSixteenStates);
    if (screen.states->GetStates().size() != kSixteenStates.size()) {
        state.SkipWithError("the sample status file lacks some of the sixteen states");
        return;
    }
    screen.Frame();
    const uint64_t reads = StateInfoReads();
    const uint64_t layouts = UI::GUIText::LayoutCount();
    for (auto _ : state) screen.Frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["status_reads_per_frame"] = static_cast<double>(StateInfoReads() - reads) / frames;
    state.counters["text_layouts_per_frame"] =
        static_cast<double>(UI::GUIText::LayoutCount() - layouts) / frames;
}
BENCHMARK(BM_StatusFrameWithSixteenStates)->Unit(benchmark::kMicrosecond);

// The frame with sixteen states over the frame with none, measured alternately in one run.
void BM_StatusFrameStatesOverBare(benchmark::State& state) {
    StatusScreen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    constexpr int kFrames = 2000;
    double loaded = 0.0;
    double bare = 0.0;
    for (auto _ : state) {
        screen.ShowStates({});
        bare += FrameSeconds(screen, kFrames);
        screen.ShowStates(kSixteenStates);
        loaded += FrameSeconds(screen, kFrames);
    }
    state.counters["states_over_bare"] = bare > 0.0 ? loaded / bare : 0.0;
    benchsupport::SetTarget(state, "states_over_bare", benchsupport::Bound::kAtMost, 1.2);
}
BENCHMARK(BM_StatusFrameStatesOverBare)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
