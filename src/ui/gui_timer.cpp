#include "ui/gui_timer.h"

#include "platform/win/clock.h"

namespace UI {

namespace {

// The clock's 32-bit milliseconds, widened so that differences stay right across its wrap.
int64_t Now(int64_t reference) {
    uint32_t now = platform::timeGetTime();
    return reference + static_cast<int32_t>(now - static_cast<uint32_t>(reference));
}

}  // namespace

void GUITimer::Start(bool run) {
    running_ = run;
    lastTick_ = platform::timeGetTime();
}

void GUITimer::Tick() {
    if (!running_) return;
    if (Now(lastTick_) - lastTick_ > interval_) {
        OnTimer();
        lastTick_ += interval_;
    }
}

}  // namespace UI
