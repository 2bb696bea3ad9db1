// One lap of the play-through's road, as `make soak` plays it over and over: a fresh client
// session from the login page to the quit against the peer's full world, on llvmpipe with its
// own threads, the windows' pictures not compared. Each lap runs in a process of its own, so that
// the allocator starts as a player's client finds it: `ClientHeap` makes the heap settings the
// client makes at its start, `PlainHeap` leaves the allocator's defaults. A lap's figures are the
// whole process's (the driver's threads too) from before the client starts to after it ends:
// page faults (minor and major), system and user time. Target: the client's heap settings fault
// at most 20% more than the plain allocator (`faults_vs_plain` beside its target,
// when both cases run). Run from the content folder.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "e2e/play_road.h"
#include "platform/win/heap_headroom.h"
#include "support/bench_report.h"

namespace {

constexpr double kMostFaultsVsPlain = 1.2;

struct LapFigures {
    double minorFaults = 0;
    double majorFaults = 0;
    double systemSeconds = 0;
    double userSeconds = 0;
    double wallSeconds = 0;
    bool passed = false;
};

class Lap : public e2e::PlayRoad {
public:
    void TestBody() override {}
    void End() { TearDown(); }
};

double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
}

// Plays the lap in this process; what it cost.
LapFigures PlayOneLap() {
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    {
        Lap lap;
        lap.ComparePictures(false);
        lap.Play(lap.Steps());
        lap.End();
    }
    const auto end = std::chrono::steady_clock::now();
    getrusage(RUSAGE_SELF, &after);
    LapFigures figures;
    figures.minorFaults = static_cast<double>(after.ru_minflt - before.ru_minflt);
    figures.majorFaults = static_cast<double>(after.ru_majflt - before.ru_majflt);
    figures.systemSeconds = Seconds(after.ru_stime) - Seconds(before.ru_stime);
    figures.userSeconds = Seconds(after.ru_utime) - Seconds(before.ru_utime);
    figures.wallSeconds = std::chrono::duration<double>(end - start).count();
    figures.passed = !::testing::Test::HasFailure();
    return figures;
}

// Prints what the child wrote, when its lap failed: the checks that failed are among it.
void ShowChildOutput(int file) {
    char chunk[4096];
    lseek(file, 0, SEEK_SET);
    for (ssize_t got; (got = ::read(file, chunk, sizeof chunk)) > 0;)
        fwrite(chunk, 1, static_cast<size_t>(got), stderr);
}

// The lap in a child process, with the client's heap settings or without; false when the lap
// failed or the child could not be run. What the child writes (the client's trace, the checks'
// reports) goes to a file, shown only when the lap failed.
bool LapInAChild(bool clientHeap, LapFigures* figures) {
    char outputName[] = "/tmp/bench_play_lap_XXXXXX";
    const int output = mkstemp(outputName);
    if (output < 0) return false;
    unlink(outputName);
    int channel[2];
    if (pipe(channel) != 0) {
        close(output);
        return false;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        close(output);
        return false;
    }
    if (child == 0) {
        close(channel[0]);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        if (clientHeap) platform::KeepHeapHeadroom();
        const LapFigures played = PlayOneLap();
        const bool sent = write(channel[1], &played, sizeof played) == static_cast<ssize_t>(sizeof played);
        std::fflush(nullptr);
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    const bool read = ::read(channel[0], figures, sizeof *figures) == static_cast<ssize_t>(sizeof *figures);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const bool passed = read && WIFEXITED(status) && WEXITSTATUS(status) == 0 && figures->passed;
    if (!passed) ShowChildOutput(output);
    close(output);
    return passed;
}

double g_plainFaults = 0;

void Laps(benchmark::State& state, bool clientHeap) {
    LapFigures sum;
    for (auto _ : state) {
        LapFigures lap;
        if (!LapInAChild(clientHeap, &lap)) {
            state.SkipWithError("the lap failed");
            return;
        }
        state.SetIterationTime(lap.wallSeconds);
        sum.minorFaults += lap.minorFaults;
        sum.majorFaults += lap.majorFaults;
        sum.systemSeconds += lap.systemSeconds;
        sum.userSeconds += lap.userSeconds;
    }
    const double laps = static_cast<double>(state.iterations());
    const double faults = (sum.minorFaults + sum.majorFaults) / laps;
    state.counters["page_faults"] = faults;
    state.counters["major_faults"] = sum.majorFaults / laps;
    state.counters["system_ms"] = sum.systemSeconds / laps * 1e3;
    state.counters["user_ms"] = sum.userSeconds / laps * 1e3;
    if (!clientHeap) {
        g_plainFaults = faults;
    } else if (g_plainFaults > 0) {
        state.counters["faults_vs_plain"] = faults / g_plainFaults;
        benchsupport::SetTarget(state, "faults_vs_plain", benchsupport::Bound::kAtMost, kMostFaultsVsPlain);
    }
}

void BM_PlainHeap(benchmark::State& state) { Laps(state, false); }
BENCHMARK(BM_PlainHeap)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

void BM_ClientHeap(benchmark::State& state) { Laps(state, true); }
BENCHMARK(BM_ClientHeap)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
