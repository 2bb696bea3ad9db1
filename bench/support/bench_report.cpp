/*
 * Runs a program's benchmarks with the client's trace kept out of the report, then lists the
 * figures that carry a target. RunBenchmarks builds the one shared Report before it parses
 * arguments, so the streams are already split when the reporter is constructed and the first
 * benchmark starts. SetTarget leaves a target in the run as a prefixed counter; ReportRuns pairs
 * it with the figure it names, and Finalize writes out the collected pairs.
 */
#include "bench_report.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ext/stdio_sync_filebuf.h>
#include <memory>
#include <ostream>

#include "app/client_output.h"
#include "platform/win/data_file.h"

namespace benchsupport {

namespace {

constexpr const char* kAtMost = "at_most_";
constexpr const char* kAtLeast = "at_least_";

struct Report {
    FILE* file = stdout;
    std::unique_ptr<__gnu_cxx::stdio_sync_filebuf<char>> buffer;
    // Declared after the buffer it writes through, so it is destroyed first.
    std::unique_ptr<std::ostream> stream;
    std::string program = "bench";
};

// The report keeps the standard output the program started with; standard output itself becomes
// the trace's sink. The trace and the log are then routed as the client routes them, the log into
// ./Log, which the client's start-up makes.
Report& TheReport() {
    static Report report = [] {
        Report r;
        // Text already buffered must reach the original output before descriptor 1 is pointed
        // elsewhere.
        std::fflush(stdout);
        const int kept = dup(STDOUT_FILENO);
        const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
        FILE* file = kept >= 0 ? fdopen(kept, "w") : nullptr;
        // dup2 is tried last, so standard output is replaced only once its copy and the sink are
        // both open; on failure the report stays on stdout.
        if (file == nullptr || sink < 0 || dup2(sink, STDOUT_FILENO) < 0) {
            std::fputs("the trace cannot be moved aside: it is printed with the report\n", stderr);
        } else {
            r.file = file;
        }
        if (sink >= 0) close(sink);
        if (!platform::CreateDirectoryPath("./Log"))
            std::fputs("./Log cannot be made: the client's log lines are lost, at less than their cost\n",
                       stderr);
        RouteClientOutput();
        // This buffer holds nothing back itself, so the reporter's stream and the direct fprintf
        // calls on the same FILE keep their order.
        r.buffer = std::make_unique<__gnu_cxx::stdio_sync_filebuf<char>>(r.file);
        r.stream = std::make_unique<std::ostream>(r.buffer.get());
        return r;
    }();
    return report;
}

const char* BoundText(Bound bound) { return bound == Bound::kAtMost ? "<=" : ">="; }

// A value equal to its target meets it, whichever the bound.
bool Met(double value, Bound bound, double target) {
    return bound == Bound::kAtMost ? value <= target : value >= target;
}

benchmark::ConsoleReporter::OutputOptions ReportOptions() {
    // The kept stream is tested, since standard output is normally /dev/null by now.
    return isatty(fileno(ReportFile())) ? benchmark::ConsoleReporter::OO_ColorTabular
                                        : benchmark::ConsoleReporter::OO_Tabular;
}

}  // namespace

FILE* ReportFile() { return TheReport().file; }

void SetTarget(benchmark::State& state, const std::string& figure, Bound bound, double target) {
    // A figure states_over_bare held to at most 1.2 becomes the counter at_most_states_over_bare
    // with the value 1.2.
    state.counters[(bound == Bound::kAtMost ? kAtMost : kAtLeast) + figure] = target;
}

FigureReporter::FigureReporter() : ConsoleReporter(ReportOptions()) {
    SetOutputStream(TheReport().stream.get());
}

bool FigureReporter::Counts(const Run& run) {
    // A run ended by SkipWithError may have stopped before its counters were set.
    if (run.error_occurred) return false;
    if (run.run_type == Run::RT_Aggregate) return run.aggregate_name == "median";
    return run.repetitions <= 1;
}

void FigureReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (!Counts(run)) continue;
        for (const auto& [name, counter] : run.counters) {
            for (const Bound bound : {Bound::kAtMost, Bound::kAtLeast}) {
                const std::string prefix = bound == Bound::kAtMost ? kAtMost : kAtLeast;
                // A search from position 0 can match only at the start, so this is a prefix test.
                if (name.rfind(prefix, 0) != 0) continue;
                const auto figure = run.counters.find(name.substr(prefix.size()));
                // A target whose figure is absent from the same run is dropped silently.
                if (figure == run.counters.end()) continue;
                AddFigure(run.benchmark_name() + " " + figure->first, figure->second.value, bound,
                          counter.value);
            }
        }
    }
}

void FigureReporter::AddFigure(const std::string& name, double value, Bound bound, double target) {
    figures_.push_back({name, value, bound, target});
}

void FigureReporter::Finalize() {
    ConsoleReporter::Finalize();
    const char* path = std::getenv("BENCH_FIGURES");
    if (path != nullptr && *path != '\0') {
        // Appending lets several programs add to one file in turn; if it cannot be opened, the
        // table below is printed instead.
        if (FILE* out = std::fopen(path, "a")) {
            for (const Figure& f : figures_)
                std::fprintf(out, "%s\t%s\t%.4g\t%s\t%.4g\n", TheReport().program.c_str(), f.name.c_str(),
                             f.value, BoundText(f.bound), f.target);
            std::fclose(out);
            return;
        }
        std::fprintf(stderr, "cannot append the figures to %s\n", path);
    }
    if (figures_.empty()) return;
    FILE* out = ReportFile();
    std::fprintf(out, "\n%-64s %12s %12s\n", "figure", "value", "target");
    for (const Figure& f : figures_)
        std::fprintf(out, "%-64s %12.4g %s %9.4g  %s\n", f.name.c_str(), f.value, BoundText(f.bound),
                     f.target, Met(f.value, f.bound, f.target) ? "met" : "NOT MET");
    std::fflush(out);
}

int RunBenchmarks(int argc, char** argv, FigureReporter* reporter) {
    Report& report = TheReport();
    if (argc > 0) {
        const std::string path = argv[0];
        // Without a slash, npos + 1 wraps to 0 and the whole name is kept; "./out/social" gives
        // "social".
        report.program = path.substr(path.find_last_of('/') + 1);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FigureReporter own;
    benchmark::RunSpecifiedBenchmarks(reporter != nullptr ? reporter : &own);
    benchmark::Shutdown();
    std::fflush(stdout);
    std::fflush(report.file);
    return 0;
}

}  // namespace benchsupport
