#pragma once
#include <cstdint>
#include <string>

#include "state/seconds_interval.h"
#include "ui/element_ref.h"
#include "windows/services/game_window_base.h"
#include "world/dungeon_queue.h"
#include "world/world_events.h"

namespace UI {
class IScriptQueue;
}

// The battle queue: while the player waits for an instanced battlefield, a small icon or the
// window of the queue's state (waiting, entry offered, scores, invitation, reset), each with its
// countdown and buttons.
class CRepQueUI : public GameWindowOf<CRepQueUI> {
public:
    // The icon of the icon window a collapsed state shows.
    enum class Icon : uint8_t { kNone, kWait, kEnter };

    // "/UI/XML/BattleUI.xml": the icon window and the six state windows, all hidden.
    bool Init() override;
    void UpdatePerStep() override { Update(); }
    // The countdowns of the entry offer, the invitation and the reset.
    void Update();

    // Shows the main player's queue state (DungeonQueue): state 0 hides everything and forgets
    // the collapse; a collapsed window shows the wait icon (state 1) or the enter icon; otherwise
    // the state's own window shows.
    void SetState();
    // Collapses the current state's window to the icon window (not in state 0).
    void ShowIcon();
    // Hides the state's window (keeping it collapsed) and, in any state, the icon window.
    void HideIcon();
    // The window of the current state (by the score kind for the scores); null in state 0.
    UI::IGUIElement* CurrentIcon() const;
    // The dungeon the waiting, entry, score and invitation windows name.
    void SetRegionName(int32_t regionId);
    // The score window's time and counts, by kind (1 the single score window, 2 the full one).
    void ShowScore(const DungeonQueue::Score& score);
    // The countdown texts redrawn while the battle queue's icon is over the game screen.
    void Refresh() { ++refreshes_; }

    // The state shown: the window of a state (0 none), the icon window and its icon, and whether
    // the window collapsed.
    int32_t GetShownWindow() const { return shownWindow_; }
    bool IsIconWindowShown() const { return iconWindow_; }
    Icon GetIcon() const { return icon_; }
    bool IsCollapsed() const { return collapsed_; }
    const std::wstring& GetRegionName() const { return regionName_; }
    const std::wstring& GetWaitText() const { return waitText_; }
    const std::wstring& GetCountText() const { return countText_; }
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

    // The main player's queue, or null without a main player.
    static DungeonQueue* Queue();
    static int32_t State();
    // The queue messages' cases, each shown as the queue now stands.
    void OnQueueChanged(const QueueJoined& change);
    void OnQueueChanged(const QueueLeft& change);
    void OnQueueChanged(const QueueCounted& change);
    void OnQueueChanged(const EntryOffered& change);
    void OnQueueChanged(const DungeonInvited& change);
    void OnQueueChanged(const ScoreTold& change);
    void OnQueueChanged(const ResetCounting& change);
    void OnQueueChanged(const QueueRestored& change);
    // ShowIcon and HideIcon for the window of the state given, which the queue may have left.
    void Collapse(int32_t shown);
    void Hide(int32_t shown);
    // The per-second tick of the countdown's text, from now.
    void StartTicking();
    void SetInviteText(const std::string& text);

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
    int32_t shownWindow_ = DungeonQueue::kNone;
    bool iconWindow_ = false;
    Icon icon_ = Icon::kNone;
    bool collapsed_ = false;
    SecondsInterval secondTimer_;
    std::wstring regionName_;
    std::wstring waitText_;
    std::wstring countText_;
    int32_t scoreKind_ = 0;
    int32_t refreshes_ = 0;
    // The queue icon's period and end, and the queue's changes, as the world tells them.
    Subscription iconTold_;
    Subscription queueTold_;
};

// The script side's queue (GameAPI.SetIconVisible): collapses the queue's window to its icon.
UI::IScriptQueue* QueueScriptPiece();
