/*
 * Serves the game's millisecond clocks from one replaceable source, steady_clock by default.
 * Calendar time follows that source only while a different one is installed, and the performance
 * counter reads steady_clock directly, so an installed source does not move it.
 */
#include "platform/win/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace platform {
namespace {

class MonotonicClock : public ClockSource {
public:
    uint64_t NowMs() override {
        using namespace std::chrono;
        return static_cast<uint64_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
};

// Must stay above g_startMs, whose initializer calls it: globals in one file are initialized in
// order of definition.
MonotonicClock g_monotonic;
ClockSource* g_source = &g_monotonic;
// The process start as the current source saw it, for WinClock.
uint64_t g_startMs = g_monotonic.NowMs();

}  // namespace

void ClockSource::Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void Sleep(uint32_t ms) { g_source->Sleep(ms); }

uint64_t GetClockNowMs() { return g_source->NowMs(); }

void SetClockSource(ClockSource* source) {
    g_source = source ? source : &g_monotonic;
    g_startMs = source ? 0 : g_startMs;
}

// The cast keeps the low 32 bits, so 4294967301 ms reads as 5.
uint32_t timeGetTime() { return static_cast<uint32_t>(g_source->NowMs()); }

uint32_t GetTickCount() { return static_cast<uint32_t>(g_source->NowMs()); }

int32_t WinClock() { return static_cast<int32_t>(g_source->NowMs() - g_startMs); }

int64_t CalendarTime() {
    if (g_source == &g_monotonic) return static_cast<int64_t>(std::time(nullptr));
    return static_cast<int64_t>(g_source->NowMs() / 1000);
}

int64_t QueryPerformanceCounter() {
    using namespace std::chrono;
    // Counts are nanoseconds, which the frequency of 1000000000 per second has to match.
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t QueryPerformanceFrequency() { return 1000000000; }

}  // namespace platform
