#pragma once
#include <cstdint>

namespace UI {

// A periodic callback driven by its owner's updates (the edit boxes' caret). Time comes from
// the platform clock in milliseconds; a late tick catches up one interval per call.
class GUITimer {
public:
    GUITimer() = default;
    virtual ~GUITimer() = default;
    virtual void OnTimer() {}

    void Start(bool run);
    void SetInterval(int64_t milliseconds) { interval_ = milliseconds; }
    // Fires OnTimer when more than one interval has passed since the last firing.
    void Tick();

    bool IsRunning() const { return running_; }
    int64_t GetLastTick() const { return lastTick_; }

private:
    bool running_ = false;
    int64_t interval_ = 0;
    int64_t lastTick_ = 0;
};

}  // namespace UI
