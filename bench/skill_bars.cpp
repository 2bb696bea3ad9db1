// The skill bar on the null device, built from the content tree's layout (run from the content
// folder): an interface step of all 122 cool-down icons the game owns (bar 16, bags 96,
// automatic fighting 9, god skill 1) sweeping at once, which should stay within 2 % of the
// 40-ms step; and the bar's frame with its 16 slots sweeping, whose draw calls should be no more
// than its texture and clip changes.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "gui_figures.h"
#include "platform/win/clock.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "support/bench_report.h"
#include "ui/gui_button.h"
#include "windows/services/cool_down_icon.h"
#include "windows/skills/new_skill_ui.h"
#include "world/player.h"

namespace {

constexpr double kStepMs = 40.0;
constexpr size_t kGameIcons = 122;
constexpr uint32_t kStepTicks = 40;

class SkillBarScreen {
public:
    bool Start() {
        if (!screen.Start()) return false;
        clock_.Set(1000000);
        platform::SetClockSource(&clock_);
        screen.UseGameData();
        if (!screen.LoadBaseLayouts()) return false;
        MainPlayer = &player_;
        bar = NewSkillUI::GetInstance();
        if (!bar->Init()) return false;
        bar->ToggleSecondRow();
        return true;
    }
    ~SkillBarScreen() {
        NewSkillUI::DestroyInstance();
        platform::SetClockSource(nullptr);
        MainPlayer = nullptr;
    }
    // Every icon sweeps a long cool-down from its start.
    static void Sweep(CoolDownIcon& icon) {
        icon.SetDuration(3600.0f);
        icon.Start(0);
        icon.Show();
    }
    void Advance() { clock_.Advance(kStepTicks); }

    benchsupport::GuiScreen screen;
    NewSkillUI* bar = nullptr;

private:
    platform::ManualClock clock_;
    CPlayer player_;
};

void BM_StepAllCoolDownIcons(benchmark::State& state) {
    SkillBarScreen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    // The bar's own sixteen and the rest of the game's, made on the bar's slots.
    std::array<CoolDownIcon, kGameIcons - NewSkillUI::kSlotCount> others;
    for (size_t n = 0; n < others.size(); ++n)
        others[n].Create(screen.bar->GetSlotButton(n % NewSkillUI::kSlotCount));
    for (CoolDownIcon& icon : screen.bar->coolDowns) SkillBarScreen::Sweep(icon);
    for (CoolDownIcon& icon : others) SkillBarScreen::Sweep(icon);
    for (auto _ : state) {
        screen.Advance();
        screen.bar->UpdateCoolDowns();
        for (CoolDownIcon& icon : others) icon.Update();
    }
    state.counters["step_share_percent"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kStepMs / 1.0e5,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchsupport::SetTarget(state, "step_share_percent", benchsupport::Bound::kAtMost, 2.0);
}
BENCHMARK(BM_StepAllCoolDownIcons)->Unit(benchmark::kMicrosecond);

void BM_SkillBarFrameDrawCalls(benchmark::State& state) {
    SkillBarScreen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    for (CoolDownIcon& icon : screen.bar->coolDowns) SkillBarScreen::Sweep(icon);
    benchsupport::FrameTally tally;
    for (auto _ : state) {
        screen.Advance();
        screen.bar->UpdateCoolDowns();
        tally.Add(screen.screen.RenderFrame());
    }
    tally.Report(state);
}
BENCHMARK(BM_SkillBarFrameDrawCalls)->Unit(benchmark::kMicrosecond);

}  // namespace
