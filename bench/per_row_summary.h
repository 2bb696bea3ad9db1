#pragma once
// The list benchmarks' closing summary. Each list is filled at several sizes under the argument
// name "rows" and reports its cost a row as the counter ns_per_row; after the usual report the
// summary gives, per list, the cost a row at each size and how much a fill of 1,000 rows costs
// against one of 100 (10 when the fill is linear; the target is at most 12, a figure of the closing
// table). With repetitions the medians are used.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "support/bench_report.h"

namespace benchsupport {

// The cost a row of the fill just measured, as the counter the summary reads.
inline void ReportPerRow(benchmark::State& state, int rows) {
    state.counters["ns_per_row"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * rows * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

constexpr double kLinearTarget = 12.0;

class PerRowSummary : public FigureReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        FigureReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto perRow = run.counters.find("ns_per_row");
            const std::string& args = run.run_name.args;
            if (!Counts(run) || perRow == run.counters.end() || args.rfind("rows:", 0) != 0) continue;
            lists_[run.run_name.function_name][std::stoi(args.substr(5))] = perRow->second.value;
        }
    }

    void Finalize() override {
        FILE* out = ReportFile();
        if (!lists_.empty())
            std::fprintf(out,
                         "\nCost a row (us) by rows filled; fill of 1,000 rows against 100 (linear 10, "
                         "target <= %.0f)\n",
                         kLinearTarget);
        for (const auto& [name, sizes] : lists_) {
            std::fprintf(out, "%-34s", name.c_str());
            for (const auto& [rows, ns] : sizes) std::fprintf(out, "  %6d: %8.2f", rows, ns / 1000.0);
            const auto hundred = sizes.find(100);
            const auto thousand = sizes.find(1000);
            if (hundred != sizes.end() && thousand != sizes.end() && hundred->second > 0.0) {
                const double ratio = 10.0 * thousand->second / hundred->second;
                std::fprintf(out, "   ratio %5.1f", ratio);
                AddFigure(name + " fill of 1,000 rows against 100", ratio, Bound::kAtMost, kLinearTarget);
            }
            std::fprintf(out, "\n");
        }
        FigureReporter::Finalize();
    }

private:
    std::map<std::string, std::map<int, double>> lists_;
};

// The benchmark program's main: its benchmarks as usual, then the summary.
inline int RunWithPerRowSummary(int argc, char** argv) {
    PerRowSummary reporter;
    return RunBenchmarks(argc, argv, &reporter);
}

}  // namespace benchsupport
