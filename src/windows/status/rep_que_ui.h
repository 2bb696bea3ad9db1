#pragma once
#include <cstdint>
#include <string>

#include "state/seconds_interval.h"
#include "ui/element_ref.h"
#include "windows/services/game_window_base.h"
#include "world/world_events.h"

namespace UI {
class IScriptQueue;
}

// The battle queue: while the player waits for an instanced battlefield, a small icon or the
// window of the queue's state (waiting, entry offered, scores, invitation, reset), each with its
// countdown and buttons.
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

    // "/UI/XML/BattleUI.xml": the icon window and the six state windows, all hidden.
    bool Init() override;
    void UpdatePerStep() override { Update(); }
    // The countdowns of the entry offer, the invitation and the reset.
    void Update();

    // The handlers store the new state first, then SetState shows it: state 0 hides everything and
    // forgets the collapse; a collapsed window shows the wait icon (state 1) or the enter icon;
    // otherwise the state's own window shows.
    int32_t queueState = kNone;
    void SetState();
    // Collapses the current state's window to the icon window (not in state 0).
    void ShowIcon();
    // Hides the state's window (keeping it collapsed) and, in any state, the icon window.
    void HideIcon();
    // The window of the current state (by the score kind for the scores); null in state 0.
    UI::IGUIElement* CurrentIcon() const;
    // The countdown of the entry offer, the invitation or the reset, from now.
    void StartTimer(int32_t seconds);
    // The dungeon the waiting, entry, score and invitation windows name.
    void SetRegionName(int32_t regionId);
    // The invitation's text, in the system code page.
    void SetInviteText(const char* text);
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
    void ShowScore(const QueueTime& time);
    // The countdown texts redrawn while the battle queue's icon is over the game screen.
    void Refresh() { ++refreshes_; }
    // Whole seconds left of the countdown, 0 to its length; 0 when none was started.
    int32_t RemainingSeconds() const;

    // The state shown: the window of a state (0 none), the icon window and its icon, and whether
    // the window collapsed.
    int32_t GetShownWindow() const { return shownWindow_; }
    bool IsIconWindowShown() const { return iconWindow_; }
    Icon GetIcon() const { return icon_; }
    bool IsCollapsed() const { return collapsed_; }
    const SecondsInterval& GetTimer() const { return timer_; }
    int32_t GetRegionId() const { return regionId_; }
    const std::wstring& GetRegionName() const { return regionName_; }
    const std::wstring& GetWaitText() const { return waitText_; }
    const std::wstring& GetCountText() const { return countText_; }
    const QueueTime& GetQueueTime() const { return queueTime_; }
    int32_t GetScoreKind() const { return scoreKind_; }
    int32_t GetRefreshes() const { return refreshes_; }

private:
    friend class GameWindowOf<CRepQueUI>;
    CRepQueUI();

    enum Window { kWaitWin, kEnterWin, kScoreSigWin, kScoreWin, kInviteWin, kResetWin, kWindows };
    enum Part {
        kWaitIcon,
        kEnterIcon,
        kWaitRegion,
        kLeaveQueue,
        kEnterRegion,
        kEnterSeconds,
        kEnterButton,
        kEnterRefuse,
        kSigRegion,
        kSigMinutes,
        kSigSeconds,
        kSigFirst,
        kSigSecond,
        kRegion,
        kMinutes,
        kSeconds,
        kFirst,
        kFourth,
        kSecond,
        kThird,
        kInviteText,
        kInviteRegion,
        kInviteSeconds,
        kInviteEnter,
        kInviteRefuse,
        kResetSeconds,
        kResetButton,
        kParts
    };

    UI::IGUIElement* WindowOf(int32_t state) const;
    void SetWindowVisible(int32_t state, bool show);
    void SetIconWindowVisible(bool show);
    // A collapsed window opened again from its icon.
    void Expand();
    // Clicks on the icons and the windows' buttons; every event climbs on.
    void AnswerClicks();
    void SetPartText(Part part, const std::wstring& text);
    // Once a second, the seconds left in the countdown's text.
    void TickSeconds(Part part);
    void Leave();

    UI::ElementRef<UI::IGUIElement> windows_[kWindows];
    UI::ElementRef<UI::IGUIElement> parts_[kParts];
    int32_t shownWindow_ = kNone;
    bool iconWindow_ = false;
    Icon icon_ = Icon::kNone;
    bool collapsed_ = false;
    SecondsInterval timer_;
    SecondsInterval secondTimer_;
    int32_t regionId_ = 0;
    std::wstring regionName_;
    std::wstring waitText_;
    std::wstring countText_;
    QueueTime queueTime_;
    int32_t scoreKind_ = 0;
    int32_t refreshes_ = 0;
    // The queue icon's period and end, as the world tells them.
    Subscription iconTold_;
};

// The script side's queue (GameAPI.SetIconVisible): collapses the queue's window to its icon.
UI::IScriptQueue* QueueScriptPiece();
