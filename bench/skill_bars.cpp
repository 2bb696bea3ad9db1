// The skill bar on the null device, built from the content tree's layout (run from the content
// folder): an interface step of all 122 cool-down icons the game owns (bar 16, bags 96,
// automatic fighting 9, god skill 1) sweeping at once, which should stay within 2 % of the
// 40-ms step; and the bar's frame with its 16 slots sweeping, whose draw calls should be no more
// than its texture and clip changes.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "core/application.h"
#include "core/scene_registry.h"
#include "data/text_table.h"
#include "gui_screen.h"
#include "platform/win/clock.h"
#include "sbase/data_root.h"
#include "ui/gui_button.h"
#include "ui/interface_mgr.h"
#include "windows/cool_down_icon.h"
#include "windows/new_skill_ui.h"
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
        sbase::SetLocalizationRoot("./Localization/zh_cn");
        g_pGUIManager = screen.gui;
        if (!TextTable::Instance()->Load()) return false;
        InterfaceMgr* loader = InterfaceMgr::GetInstance();
        if (!loader->LoadUI("./Localization/zh_cn/UI/Base/base.xml", false) ||
            !loader->LoadUI("./Localization/zh_cn/UI/Base/template.xml", false))
            return false;
        MainPlayer = &player_;
        bar = NewSkillUI::GetInstance();
        if (!bar->Init()) return false;
        bar->ToggleSecondRow();
        return true;
    }
    ~SkillBarScreen() {
        NewSkillUI::DestroyInstance();
        InterfaceMgr::Release();
        delete TextTable::Instance();
        platform::SetClockSource(nullptr);
        MainPlayer = nullptr;
        g_pGUIManager = nullptr;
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
    state.counters["limit_percent"] = 2.0;
}
BENCHMARK(BM_StepAllCoolDownIcons)->Unit(benchmark::kMicrosecond);

void BM_SkillBarFrameDrawCalls(benchmark::State& state) {
    SkillBarScreen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    for (CoolDownIcon& icon : screen.bar->coolDowns) SkillBarScreen::Sweep(icon);
    uint64_t draws = 0;
    uint64_t changes = 0;
    for (auto _ : state) {
        screen.Advance();
        screen.bar->UpdateCoolDowns();
        const benchsupport::GuiScreen::FrameCounts frame = screen.screen.RenderFrame();
        changes += frame.changes;
        draws += frame.draws;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["draw_calls_per_frame"] = static_cast<double>(draws) / frames;
    state.counters["texture_changes_per_frame"] = static_cast<double>(changes) / frames;
    state.counters["draw_calls_per_change"] = static_cast<double>(draws) / static_cast<double>(changes);
}
BENCHMARK(BM_SkillBarFrameDrawCalls)->Unit(benchmark::kMicrosecond);

}  // namespace
