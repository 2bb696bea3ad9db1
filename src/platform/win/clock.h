#pragma once
#include <cstdint>

// The millisecond clocks the game compares stored start times against. All of them read one
// source that tests can replace, so time-dependent behaviour is tested without sleeping.
namespace platform {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    // Milliseconds since an arbitrary fixed origin; never goes backwards.
    virtual uint64_t NowMs() = 0;
    // Gives the processor away for about `ms` milliseconds.
    virtual void Sleep(uint32_t ms);
};

// Installs a clock for tests; null restores the monotonic system clock.
void SetClockSource(ClockSource* source);

// A clock that tests set by hand.
class ManualClock : public ClockSource {
public:
    uint64_t NowMs() override { return now_; }
    // Sleeping takes no real time: the clock moves on by the time slept.
    void Sleep(uint32_t ms) override {
        now_ += ms;
        ++sleeps_;
    }
    void Set(uint64_t ms) { now_ = ms; }
    void Advance(uint64_t ms) { now_ += ms; }
    uint64_t Sleeps() const { return sleeps_; }

private:
    uint64_t now_ = 0;
    uint64_t sleeps_ = 0;
};

// The current clock source's milliseconds, unwrapped.
uint64_t GetClockNowMs();
// Sleeps on the current clock source.
void Sleep(uint32_t ms);

// The multimedia timer: 32-bit milliseconds that wrap after about 49.7 days.
uint32_t timeGetTime();
// The tick count: the same 32-bit wrapping milliseconds.
uint32_t GetTickCount();
// The Windows C library's clock(): wall milliseconds since the process started (glibc's
// clock() is CPU time, which stands still while the game sleeps between frames).
int32_t WinClock();
// The C calendar clock, time(): seconds since the epoch. Under a test clock it counts the test
// clock's whole seconds instead, since callers only compare it with times they stored from it.
int64_t CalendarTime();
// The high-resolution counter and its frequency (counts per second).
int64_t QueryPerformanceCounter();
int64_t QueryPerformanceFrequency();

}  // namespace platform
