#pragma once
#include <cstdint>

namespace platform::d3d9 {

// Keeps presentation at one frame per display refresh when the swap itself does not wait for
// it (the swap interval was refused, or a driver or virtual display ignores it): without this
// the frame loop would spin at whatever speed the machine manages. Time comes from the
// platform clock, and waiting is sleeping on it, never spinning.
class PresentPacer {
public:
    // Frames of one measurement: when they took less than nine tenths of their refresh periods,
    // the swap is taken not to wait.
    static constexpr int kProbeFrames = 10;

    // Paces at `refreshHz` (60 when the display reports none). With the swap interval accepted,
    // the swap is measured first and paced only once frames show that it does not wait.
    void Start(int refreshHz, bool swapIntervalAccepted);
    // No pacing at all (presentation asked to be immediate).
    void Stop();
    // Called after every swap; sleeps until the frame's refresh when pacing. Answers whether it
    // slept.
    bool AfterSwap();

    bool Pacing() const { return pacing_; }

private:
    // The clock time of the schedule's n-th refresh, to the millisecond above.
    uint64_t RefreshTime(uint64_t n) const { return origin_ + (n * 1000 + hz_ - 1) / hz_; }

    bool enabled_ = false;
    bool pacing_ = false;
    uint64_t hz_ = 60;
    uint64_t probeStart_ = 0;
    int probeFrames_ = 0;
    // The schedule: the n-th swap after `origin_` does not return before RefreshTime(n). Whole
    // numbers, so that rounding never gains or loses a frame over time.
    uint64_t origin_ = 0;
    uint64_t frames_ = 0;
};

}  // namespace platform::d3d9
