#pragma once
// Figures the GUI's benchmark programs report alike.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "gui_screen.h"
#include "support/bench_report.h"

namespace benchsupport {

constexpr double kFrameMs = 1000.0 / 60.0;

// Seconds per iteration, as a percentage of the frame's milliseconds, held to the share allowed.
inline void ReportFrameShare(benchmark::State& state, double limitPercent) {
    state.counters["frame_share_percent"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrameMs / 1.0e5,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    SetTarget(state, "frame_share_percent", Bound::kAtMost, limitPercent);
}

// The draw calls and the texture changes of the measured frames, reported per frame; the draw
// calls are held to no more than the changes.
class FrameTally {
public:
    void Add(const GuiScreen::FrameCounts& frame) {
        changes_ += frame.changes;
        draws_ += frame.draws;
    }
    void Report(benchmark::State& state) const {
        const double frames = static_cast<double>(state.iterations());
        state.counters["draw_calls_per_frame"] = static_cast<double>(draws_) / frames;
        state.counters["texture_changes_per_frame"] = static_cast<double>(changes_) / frames;
        state.counters["draw_calls_per_change"] = static_cast<double>(draws_) / static_cast<double>(changes_);
        SetTarget(state, "draw_calls_per_change", Bound::kAtMost, 1.0);
    }

private:
    uint64_t draws_ = 0;
    uint64_t changes_ = 0;
};

}  // namespace benchsupport
