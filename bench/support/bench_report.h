#pragma once
// What a benchmark program prints, and where the client's trace and log go meanwhile.
//
// Both keep their full cost and neither is printed. Before the first benchmark runs, standard
// output, where the client writes its trace, is pointed at /dev/null, and the trace and the log
// are routed as wWinMain routes them (RouteClientOutput): every trace line is still formatted and
// written to standard output, and every log line to the client's log file under ./Log in the
// working folder, held and flushed as the client's, not copied to standard error. The report goes
// to the standard output the program was started with (ReportFile).
//
// A figure with a target is a counter X with a counter at_most_X or at_least_X beside it in the
// same run (a reporter may add figures it works out across runs with AddFigure). After its report
// a program lists each figure beside its target, met or not; when BENCH_FIGURES names a file it
// appends them there instead, one tab-separated line each (program, figure, value, bound, target),
// for scripts/run-benchmarks' closing table of every program.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace benchsupport {

enum class Bound { kAtMost, kAtLeast };

// The report's stream, the standard output the program started with.
FILE* ReportFile();

// The figure X is held to `target` by its counter at_most_X or at_least_X.
void SetTarget(benchmark::State& state, const std::string& figure, Bound bound, double target);

class FigureReporter : public benchmark::ConsoleReporter {
public:
    FigureReporter();
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;
    // A figure worked out across runs, listed with those the counters give.
    void AddFigure(const std::string& name, double value, Bound bound, double target);

    // The runs whose figures count: each run of a single repetition, or the median of several.
    static bool Counts(const Run& run);

private:
    struct Figure {
        std::string name;
        double value;
        Bound bound;
        double target;
    };
    std::vector<Figure> figures_;
};

// The program's benchmarks through `reporter` (a FigureReporter of its own when null), the trace
// and the log routed first.
int RunBenchmarks(int argc, char** argv, FigureReporter* reporter = nullptr);

}  // namespace benchsupport
