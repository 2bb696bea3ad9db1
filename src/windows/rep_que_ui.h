#pragma once
#include <cstdint>
#include <string>

#include "core/seconds_interval.h"
#include "windows/game_window_base.h"

// The battle queue window. Its layout, drawing and buttons come with the window's own work; until
// then it keeps the queue state, which window or icon that state shows, the countdown and the
// texts the queue messages set.
class CRepQueUI : public GameWindowOf<CRepQueUI> {
public:
    // The queue states: none, waiting in the queue, entry offered, scores, invitation, reset.
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kWaiting = 1;
    static constexpr int32_t kEntryOffered = 2;
    static constexpr int32_t kScores = 3;
    static constexpr int32_t kInvited = 4;
    static constexpr int32_t kReset = 5;
    // The icon of the icon window a collapsed state shows.
    enum class Icon : uint8_t { kNone, kWait, kEnter };

    // The handlers store the new state first, then SetState shows it: state 0 hides everything and
    // forgets the collapse; a collapsed window shows the wait icon (state 1) or the enter icon;
    // otherwise the state's own window shows.
    int32_t queueState = kNone;
    void SetState();
    // Collapses the current state's window to the icon window (not in state 0).
    void ShowIcon();
    // Hides the state's window (keeping it collapsed) and, in any state, the icon window.
    void HideIcon();
    // The countdown of the entry offer, the invitation or the reset, from now.
    void StartTimer(int32_t seconds);
    // The dungeon the waiting, entry and score windows name.
    void SetRegionName(int32_t regionId) { regionId_ = regionId; }
    // The invitation's text, in the system code page.
    void SetWaitText(const char* text);
    // The queue's count of players waiting, shown in decimal.
    void SetCountText(int32_t number) { countText_ = std::to_wstring(number); }
    // The score window's time and counts, by kind (1 the single score window, 2 the full one).
    struct QueueTime {
        int32_t seconds = 0;
        int32_t first = 0;
        int32_t kind = 0;
        int32_t second = 0;
        int32_t third = 0;
        int32_t fourth = 0;
    };
    void ShowQueueTime(const QueueTime& time) { queueTime_ = time; }
    // The countdown texts redrawn while the battle queue's icon is over the game screen.
    void Refresh() { ++refreshes_; }

    // The state shown: the window of a state (0 none), the icon window and its icon, and whether
    // the window collapsed.
    int32_t GetShownWindow() const { return shownWindow_; }
    bool IsIconWindowShown() const { return iconWindow_; }
    Icon GetIcon() const { return icon_; }
    bool IsCollapsed() const { return collapsed_; }
    const SecondsInterval& GetTimer() const { return timer_; }
    int32_t GetRegionId() const { return regionId_; }
    const std::wstring& GetWaitText() const { return waitText_; }
    const std::wstring& GetCountText() const { return countText_; }
    const QueueTime& GetQueueTime() const { return queueTime_; }
    int32_t GetRefreshes() const { return refreshes_; }

private:
    friend class GameWindowOf<CRepQueUI>;
    CRepQueUI() = default;

    int32_t shownWindow_ = kNone;
    bool iconWindow_ = false;
    Icon icon_ = Icon::kNone;
    bool collapsed_ = false;
    SecondsInterval timer_;
    int32_t regionId_ = 0;
    std::wstring waitText_;
    std::wstring countText_;
    QueueTime queueTime_;
    int32_t refreshes_ = 0;
};
