#pragma once
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "windows/social/special_msg_ui.h"

// The notice window as the game screen's entry makes it: built from the content's layout, on the
// GUI that is up or, while none is, on one of its own over the fake render engine. Handler and
// window tests read the notices they caused from its lines.
namespace worldtest {

void MakeNoticeFeed();
// Drops the window, and the GUI when it made one.
void DropNoticeFeed();
// The feed's lines, oldest first; none without the window.
std::vector<std::wstring> NoticeLines();
// Only notices of `kind` show from now on: a test tells a notice's kind by the filter.
void ShowOnlyNoticeKind(int kind);

// The game clock of a test whose cases post the same notice one after another: the feed leaves out
// a notice repeated within a second, so each case starts a second after the last, as a player's
// tries would. Installed while the object lives.
class NoticeClock {
public:
    NoticeClock() {
        clock_.Set(1000000);
        platform::SetClockSource(&clock_);
    }
    ~NoticeClock() { platform::SetClockSource(nullptr); }
    NoticeClock(const NoticeClock&) = delete;
    NoticeClock& operator=(const NoticeClock&) = delete;
    void NextCase() { clock_.Advance(CSpecialMsgUI::kRepeatMs); }

private:
    platform::ManualClock clock_;
};

// The chat as the game screen's entry makes it, from the content's layout, on the same GUI.
void MakeChat();
void DropChat();
// The chat's lines that the test caused, oldest first (the welcome lines left out).
std::vector<std::wstring> ChatLines();
// The system strip's lines, oldest first.
std::vector<std::wstring> SystemLines();

}  // namespace worldtest
