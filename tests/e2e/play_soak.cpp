// The play-through's road played over and over against the peer's full world for SOAK_MINUTES
// (60 unless the environment says otherwise), each lap a fresh client session and a fresh peer
// in one process, as a player's evening of logins and quits. Every minute it writes the resident
// memory and the client's own heap; it fails on a fault line of either side or a refused request
// (the road's own checks), on a frame of the game screen that took more than 100 ms (less the
// time the game loop's thread waited for a processor: a busy machine's share, which the run
// reports beside it), and on
// resident memory grown by more than 2% between the lap that ends first after the 10th minute
// (a third of the run when it is shorter) and the last lap. SOAK_FRAME_LIMIT_MS sets the frame
// limit, 0 to report the slowest frames without failing on them: a machine whose speed is not
// ours (CI's) still checks everything else. Not one of the tests: `make soak` runs it, and a
// sanitizer report ends it as a failure.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/play_road.h"
#include "platform/d3d9/gl/gl_context_keeper.h"

#if defined(__SANITIZE_ADDRESS__)
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// The address sanitizer's runtime as g++ ships it, without its interface headers.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" void __sanitizer_purge_allocator();
#endif
#endif

namespace {

constexpr double kLongestFrameMs = 100.0;

// The software renderer draws on the game loop's own thread, not on workers of its own: a frame
// then counts all of its drawing, and the time its one thread waits for a processor on a busy
// machine, which the kernel counts, is all of the load's share. With workers the loop would also
// wait for them while they wait for a processor, a wait nothing counts.
struct RendererOnTheLoopsThread {
    RendererOnTheLoopsThread() { setenv("LP_NUM_THREADS", "0", 1); }
} g_rendererOnTheLoopsThread;
constexpr double kMostGrowth = 0.02;
constexpr double kSettledMinute = 10.0;

// One lap: a play-through fixture made and ended by hand, many in one test.
class Lap : public e2e::PlayRoad {
public:
    void TestBody() override {}
    void End() { TearDown(); }
    using ClientFixture::LongestFrame;
    using ClientFixture::TakeLongestFrame;
};

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What the client's allocations hold now, as the allocator in use counts it.
size_t HeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// The longest a frame of the game screen may take, in milliseconds; 0 when frames are only
// reported. Fails the test for text that is not a number of milliseconds.
double FrameLimitMs() {
    const char* text = std::getenv("SOAK_FRAME_LIMIT_MS");
    if (text == nullptr || *text == '\0') return kLongestFrameMs;
    char* end = nullptr;
    const double limit = std::strtod(text, &end);
    if (*end != '\0' || !(limit >= 0)) {
        ADD_FAILURE() << "SOAK_FRAME_LIMIT_MS=" << text << " is not a number of milliseconds";
        return kLongestFrameMs;
    }
    return limit;
}

// What the allocator keeps for reuse after a lap follows that lap's peak, a few percent either
// way: given back first, what is read is what the process holds. The address sanitizer keeps
// freed blocks in its quarantine on top, which would read as growth.
void GiveBackFreedMemory() {
    malloc_trim(0);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_purge_allocator();
#endif
}

double Minutes() {
    const char* text = std::getenv("SOAK_MINUTES");
    const double minutes = text != nullptr ? std::atof(text) : 60.0;
    return minutes > 0 ? minutes : 60.0;
}

// A slow frame and where in the road it came: what to look at when the longest is too long.
struct SlowFrame {
    Lap::LongestFrame frame;
    int lap;
    std::string step;
};
constexpr size_t kSlowestKept = 5;

struct LapEnd {
    double minute;
    long residentKb;
};

TEST(Soak, TheRoadOverAndOver) {
    // Every lap starts the client afresh, where a player's client makes one GL context in its
    // life: the laps share one, so that what the driver keeps of each context made and deleted
    // does not read as the client's growth.
    platform::d3d9::KeepContextsBetweenDevices(true);
    const double minutes = Minutes();
    const double frameLimitMs = FrameLimitMs();
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double, std::ratio<60>>(std::chrono::steady_clock::now() - start)
            .count();
    };
    std::vector<LapEnd> ends;
    std::vector<SlowFrame> slowest;
    int laps = 0;
    int nextSample = 0;
    std::printf("soak: %.1f minutes\n", minutes);
    if (frameLimitMs > 0)
        std::printf("soak: a frame of the game screen may take %.0f ms\n", frameLimitMs);
    else
        std::printf("soak: the slowest frames are reported, not limited\n");
    std::printf("soak: minute  laps  resident_kb  heap_bytes\n");
    const auto sample = [&] {
        if (elapsed() < nextSample) return;
        std::printf("soak: %6d  %4d  %11ld  %10zu\n", nextSample, laps, ResidentKb(), HeapBytes());
        std::fflush(stdout);
        ++nextSample;
    };
    while (elapsed() < minutes && !::testing::Test::HasFailure()) {
        Lap lap;
        lap.ComparePictures(false);
        const std::vector<Lap::Step> steps = lap.Steps();
        size_t step = 0;
        lap.Play(steps, [&] {
            const Lap::LongestFrame longest = lap.TakeLongestFrame();
            slowest.push_back({longest, laps + 1, steps[step].name});
            std::sort(slowest.begin(), slowest.end(), [](const SlowFrame& a, const SlowFrame& b) {
                return a.frame.OwnMs() > b.frame.OwnMs();
            });
            if (slowest.size() > kSlowestKept) slowest.pop_back();
            ++step;
            sample();
        });
        lap.End();
        ++laps;
        GiveBackFreedMemory();
        ends.push_back({elapsed(), ResidentKb()});
        std::printf("soak: lap %d ended at minute %.1f, resident %ld kB\n", laps, ends.back().minute,
                    ends.back().residentKb);
    }
    platform::d3d9::KeepContextsBetweenDevices(false);
    ASSERT_FALSE(::testing::Test::HasFailure()) << "lap " << laps << " failed";
    std::printf("soak: %d laps; the slowest frames of the game screen:\n", laps);
    for (const SlowFrame& slow : slowest)
        std::printf(
            "soak:   %.1f ms: %.1f ms wall-clock, %.1f ms of it waiting for a processor, %.1f ms of "
            "processor time; lap %d, step \"%s\", its frame %d\n",
            slow.frame.OwnMs(), slow.frame.ms, slow.frame.runQueueMs, slow.frame.cpuMs, slow.lap,
            slow.step.c_str(), slow.frame.frame);
    ASSERT_FALSE(slowest.empty());
    if (frameLimitMs > 0) {
        EXPECT_LE(slowest.front().frame.OwnMs(), frameLimitMs) << "a frame of the game screen took too long";
    }

    const double settled = std::min(kSettledMinute, minutes / 3);
    const auto first =
        std::find_if(ends.begin(), ends.end(), [&](const LapEnd& end) { return end.minute >= settled; });
    ASSERT_NE(first, ends.end());
    const LapEnd last = ends.back();
    const double growth =
        static_cast<double>(last.residentKb - first->residentKb) / static_cast<double>(first->residentKb);
    std::printf(
        "soak: resident %ld kB after lap %td (minute %.1f), %ld kB after the last (minute %.1f): %+.2f%%\n",
        first->residentKb, first - ends.begin() + 1, first->minute, last.residentKb, last.minute,
        100 * growth);
    EXPECT_LE(growth, kMostGrowth) << "resident memory grew";
}

}  // namespace
