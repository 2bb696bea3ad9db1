#include "platform/d3d9/device/present_pacer.h"

#include "platform/win/clock.h"

namespace platform::d3d9 {

void PresentPacer::Start(int refreshHz, bool swapIntervalAccepted) {
    enabled_ = true;
    hz_ = refreshHz > 0 ? static_cast<uint64_t>(refreshHz) : 60;
    pacing_ = !swapIntervalAccepted;
    probeFrames_ = 0;
    origin_ = platform::GetClockNowMs();
    frames_ = 0;
}

void PresentPacer::Stop() {
    enabled_ = false;
    pacing_ = false;
}

bool PresentPacer::AfterSwap() {
    if (!enabled_) return false;
    const uint64_t now = platform::GetClockNowMs();
    if (!pacing_) {
        // Measured continually: a swap that waited at first may stop waiting later (a window
        // that is hidden or minimised, a changed driver setting).
        if (probeFrames_ == 0) probeStart_ = now;
        if (++probeFrames_ <= kProbeFrames) return false;
        probeFrames_ = 0;
        // A swap that waits makes every frame take its refresh period, so frames that came
        // faster than nine tenths of their periods show a swap that does not wait, however much
        // work each of them took (a slow renderer must not be taken for a waiting swap).
        if ((now - probeStart_) * hz_ * 10 >= kProbeFrames * 1000 * 9) return false;
        pacing_ = true;
        origin_ = now;
        frames_ = 0;
        return false;
    }
    const uint64_t due = RefreshTime(++frames_);
    if (now < due) {
        platform::Sleep(static_cast<uint32_t>(due - now));
        return true;
    }
    // More than a frame late (a slow frame, a stop in a debugger): the schedule starts again
    // instead of rushing frames out to catch up.
    if ((now - due) * hz_ > 1000) {
        origin_ = now;
        frames_ = 0;
    }
    return false;
}

}  // namespace platform::d3d9
