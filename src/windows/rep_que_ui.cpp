/*
 * Maps the queue state to a window or, once collapsed, to an icon. Callers set queueState before
 * SetState; the collapse lasts until SetState runs with kNone.
 */
#include "windows/rep_que_ui.h"

#include "platform/win/clock.h"
#include "platform/win/code_page.h"

namespace {

// The invitation's text keeps at most this many characters.
constexpr size_t kWaitTextLimit = 1024;

}  // namespace

void CRepQueUI::SetState() {
    if (queueState == kNone) {
        shownWindow_ = kNone;
        iconWindow_ = false;
        collapsed_ = false;
        return;
    }
    if (collapsed_) {
        // State 1 gives the wait icon, states 2 to 5 the enter icon.
        icon_ = queueState == kWaiting ? Icon::kWait : Icon::kEnter;
        return;
    }
    shownWindow_ = queueState;
}

void CRepQueUI::ShowIcon() {
    if (queueState == kNone) return;
    shownWindow_ = kNone;
    iconWindow_ = true;
    collapsed_ = true;
}

void CRepQueUI::HideIcon() {
    if (queueState != kNone) {
        shownWindow_ = kNone;
        collapsed_ = true;
    }
    iconWindow_ = false;
}

void CRepQueUI::StartTimer(int32_t seconds) {
    timer_.seconds = seconds;
    timer_.start = platform::CalendarTime();
}

void CRepQueUI::SetWaitText(const char* text) {
    waitText_ = platform::AnsiToWideText(text != nullptr ? text : "");
    // Cut after conversion, so the limit counts wide characters, not bytes.
    if (waitText_.size() > kWaitTextLimit) waitText_.resize(kWaitTextLimit);
}
