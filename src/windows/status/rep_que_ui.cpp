/*
 * Shows the main player's dungeon queue as a window for its present state or, folded up, as an
 * icon. A DungeonQueueChanged event reaches the OnQueueChanged overload for its kind, which fills
 * texts and calls on Collapse, Hide or SetState; clicks are answered by the handlers of
 * AnswerClicks, and Update runs the countdowns. The state itself lives in the player's
 * DungeonQueue, while collapsed_ decides whether SetState opens a window or only picks the icon. A
 * handler that wants the icon therefore has to collapse first and call SetState afterwards.
 */
#include "windows/status/rep_que_ui.h"

#include <string>
#include <variant>

#include "data/text_table.h"
#include "platform/win/clock.h"
#include "platform/win/code_page.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/gui_button.h"
#include "ui/gui_element.h"
#include "ui/gui_event.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "ui/script_game.h"
#include "windows/services/close_on_esc.h"
#include "world/player.h"

namespace {

// The invitation's text keeps at most this many characters.
constexpr size_t kWaitTextLimit = 1024;

constexpr const char* kQueueWindowNames[] = {"BattleWaitWin",  "BattleEnterWin", "BattleScoreWinSig",
                                             "BattleScoreWin", "BattleInvWin",   "BattleResetWin"};

// Each part by the window it lies in (-1 the icon window) and its name there; the entry and the
// invitation windows use the same names.
struct QueuePartName {
    int32_t window;
    const char* name;
};

// Entry p is stored in parts_[p], so the order has to be that of the Part values. The
// static_assert in Init catches a wrong length, not two entries swapped.
constexpr QueuePartName kQueuePartNames[] = {
    {-1, "RepWaitIcon"},  {-1, "RepEnterIcon"}, {0, "WaitText2"},       {0, "LeaveBtn1"},
    {1, "EnterText2"},    {1, "EnterText5"},    {1, "EnterBtn"},        {1, "LeaveBtn2"},
    {2, "ScoreTextSig1"}, {2, "ScoreTextSig3"}, {2, "ScoreTextSig3_2"}, {2, "ScoreTextSig5"},
    {2, "ScoreTextSig7"}, {3, "ScoreText1"},    {3, "ScoreText3"},      {3, "ScoreText3_2"},
    {3, "ScoreText5"},    {3, "ScoreText7"},    {3, "ScoreText9"},      {3, "ScoreText11"},
    {4, "EnterText1"},    {4, "EnterText3"},    {4, "EnterText5"},      {4, "EnterBtn"},
    {4, "LeaveBtn2"},     {5, "ResetText4"},    {5, "ResetBtn1"},
};

std::wstring QueueNumber(int32_t value) { return std::to_wstring(value); }

// Holds no window: each call asks CRepQueUI::Find and does nothing when there is none, so the
// piece does not depend on the window's lifetime.
class QueuePiece : public UI::IScriptQueue {
public:
    void ShowIcon() override {
        if (CRepQueUI* queue = CRepQueUI::Find()) queue->ShowIcon();
    }
};

}  // namespace

static_assert(std::size(kQueueWindowNames) == 6);

CRepQueUI::CRepQueUI()
    : iconTold_(WorldEvents().Subscribe<QueueIconChanged>([this](const QueueIconChanged& icon) {
          if (icon.ended)
              HideIcon();
          else
              Refresh();
      })),
      queueTold_(WorldEvents().Subscribe<DungeonQueueChanged>([this](const DungeonQueueChanged& change) {
          std::visit([this](const auto& told) { OnQueueChanged(told); }, change);
      })) {}

DungeonQueue* CRepQueUI::Queue() { return MainPlayer != nullptr ? &MainPlayer->dungeonTeam.queue : nullptr; }

int32_t CRepQueUI::State() {
    const DungeonQueue* queue = Queue();
    return queue != nullptr ? queue->state : DungeonQueue::kNone;
}

void CRepQueUI::OnQueueChanged(const QueueJoined& change) {
    SetRegionName(change.queue.regionId);
    ShowIcon();
}

// Works from the state before the change, because State() reads the queue as it is now and could
// lead WindowOf to another window.
void CRepQueUI::OnQueueChanged(const QueueLeft& change) { Hide(change.was); }

void CRepQueUI::OnQueueChanged(const QueueCounted& change) {
    countText_ = std::to_wstring(change.queue.waiting);
    SetState();
}

// A state shown before the offer collapses to the icon, which then offers the entry.
void CRepQueUI::OnQueueChanged(const EntryOffered& change) {
    Collapse(change.was);
    // After waiting, Collapse has set collapsed_, so this only switches to the enter icon. With a
    // former state of kNone, Collapse does nothing and the earlier collapsed_ decides.
    SetState();
    StartTicking();
}

void CRepQueUI::OnQueueChanged(const DungeonInvited& change) {
    SetRegionName(change.queue.regionId);
    SetInviteText(change.queue.inviteText);
    // Has to come before SetState: it sets collapsed_, so SetState picks the enter icon and leaves
    // the invitation itself for a click.
    ShowIcon();
    SetState();
    StartTicking();
}

void CRepQueUI::OnQueueChanged(const ScoreTold& change) {
    // Comes first because it sets scoreKind_, by which WindowOf tells SetState which of the two
    // score windows to open.
    ShowScore(change.queue.score);
    SetState();
}

void CRepQueUI::OnQueueChanged(const ResetCounting& change) {
    Collapse(change.was);
    SetState();
    StartTicking();
}

void CRepQueUI::OnQueueChanged(const QueueRestored&) { ShowIcon(); }

bool CRepQueUI::Init() {
    static_assert(std::size(kQueuePartNames) == kParts);
    if (!LoadLayout("BattleUI.xml", "RepIconWnd")) return false;
    UI::IGUIElement* icons = GetFrame();
    for (int32_t w = 0; w < kWindows; ++w) RequireTop(windows_[w], kQueueWindowNames[w]);
    for (int32_t p = 0; p < kParts; ++p) {
        const QueuePartName& part = kQueuePartNames[p];
        Require(parts_[p], part.window < 0 ? icons : windows_[part.window].Get(), part.name);
    }
    // From here on windows and parts are used without null checks, so a missing one has to stop
    // Init.
    if (IsInert()) return false;
    Listen(icons);
    for (const auto& window : windows_) {
        window.Get()->SetVisible(false);
        Listen(window.Get());
    }
    for (Part button : {kLeaveQueue, kEnterButton, kEnterRefuse, kInviteEnter, kInviteRefuse, kResetButton})
        Listen(parts_[button].Get());
    // The scores have no button of their own: their close button and Esc fold them back into the
    // icon, which opens them again, rather than leave them over the world for the whole fight.
    for (Window scores : {kScoreSigWin, kScoreWin}) CloseOnEsc(windows_[scores].Get());
    AnswerClicks();
    icons->UpdateRenderBuffer();
    return true;
}

UI::IGUIElement* CRepQueUI::WindowOf(int32_t state) const {
    switch (state) {
        case DungeonQueue::kWaiting:
            return windows_[kWaitWin].Get();
        case DungeonQueue::kEntryOffered:
            return windows_[kEnterWin].Get();
        case DungeonQueue::kScores:
            return windows_[scoreKind_ == 0 ? kScoreSigWin : kScoreWin].Get();
        case DungeonQueue::kInvited:
            return windows_[kInviteWin].Get();
        case DungeonQueue::kReset:
            return windows_[kResetWin].Get();
        default:
            return nullptr;
    }
}

UI::IGUIElement* CRepQueUI::CurrentIcon() const { return WindowOf(State()); }

void CRepQueUI::SetWindowVisible(int32_t state, bool show) {
    UI::IGUIElement* window = WindowOf(state);
    if (!window) return;
    window->SetVisible(show);
    if (show && g_pGUIManager) g_pGUIManager->BringToTop(window);
}

void CRepQueUI::SetIconWindowVisible(bool show) {
    iconWindow_ = show;
    if (UI::IGUIElement* icons = GetFrame()) icons->SetVisible(show);
}

// Brings the screen in line with the queue's state. With kNone it closes every window, since the
// state no longer says which was open, and clears collapsed_. While collapsed it only chooses the
// icon: waiting has its own, the other states share the enter icon. Otherwise it opens the state's
// window.
void CRepQueUI::SetState() {
    const int32_t state = State();
    if (state == DungeonQueue::kNone) {
        for (const auto& window : windows_)
            if (UI::IGUIElement* element = window.Get()) element->SetVisible(false);
        shownWindow_ = DungeonQueue::kNone;
        SetIconWindowVisible(false);
        collapsed_ = false;
        return;
    }
    if (collapsed_) {
        icon_ = state == DungeonQueue::kWaiting ? Icon::kWait : Icon::kEnter;
        if (UI::IGUIElement* wait = parts_[kWaitIcon].Get()) wait->SetVisible(icon_ == Icon::kWait);
        if (UI::IGUIElement* enter = parts_[kEnterIcon].Get()) enter->SetVisible(icon_ == Icon::kEnter);
        return;
    }
    shownWindow_ = state;
    SetWindowVisible(state, true);
}

void CRepQueUI::ShowIcon() { Collapse(State()); }

// Takes the state as an argument so that a handler can fold the window of the state just left. For
// kNone it returns before touching anything, so an empty queue brings up no icon here.
void CRepQueUI::Collapse(int32_t shown) {
    if (shown == DungeonQueue::kNone) return;
    SetWindowVisible(shown, false);
    shownWindow_ = DungeonQueue::kNone;
    SetIconWindowVisible(true);
    collapsed_ = true;
}

void CRepQueUI::HideIcon() { Hide(State()); }

void CRepQueUI::Hide(int32_t shown) {
    if (shown != DungeonQueue::kNone) {
        SetWindowVisible(shown, false);
        shownWindow_ = DungeonQueue::kNone;
        collapsed_ = true;
    }
    SetIconWindowVisible(false);
}

void CRepQueUI::Expand() {
    const int32_t state = State();
    shownWindow_ = state;
    SetWindowVisible(state, true);
    SetIconWindowVisible(false);
    collapsed_ = false;
}

// Starts the one-second wait anew, so the first number is written about a second after the change,
// not at once.
void CRepQueUI::StartTicking() { secondTimer_ = SecondsInterval{1, platform::CalendarTime()}; }

// Writes the name into all five windows that show it, so whichever opens later already has it. A
// null name becomes an empty text.
void CRepQueUI::SetRegionName(int32_t regionId) {
    const wchar_t* name = TextTable::Instance()->GetQuestRegion(regionId);
    regionName_ = name ? name : L"";
    for (Part part : {kWaitRegion, kEnterRegion, kSigRegion, kRegion, kInviteRegion})
        SetPartText(part, regionName_);
}

void CRepQueUI::SetInviteText(const std::string& text) {
    waitText_ = platform::AnsiToWideText(text);
    if (waitText_.size() > kWaitTextLimit) waitText_.resize(kWaitTextLimit);
    SetPartText(kInviteText, waitText_);
}

// Kind 1 fills the window with two numbers, kind 2 the one with four; another kind leaves the
// texts and scoreKind_ alone. The time is split without padding: 754 seconds become 12 and 34, 65
// become 1 and 5.
void CRepQueUI::ShowScore(const DungeonQueue::Score& time) {
    const std::wstring minutes = QueueNumber(time.seconds / 60);
    const std::wstring seconds = QueueNumber(time.seconds % 60);
    if (time.kind == 1) {
        SetPartText(kSigMinutes, minutes);
        SetPartText(kSigSeconds, seconds);
        SetPartText(kSigFirst, QueueNumber(time.first));
        SetPartText(kSigSecond, QueueNumber(time.second));
        scoreKind_ = 0;
    } else if (time.kind == 2) {
        SetPartText(kMinutes, minutes);
        SetPartText(kSeconds, seconds);
        SetPartText(kFirst, QueueNumber(time.first));
        SetPartText(kFourth, QueueNumber(time.fourth));
        SetPartText(kSecond, QueueNumber(time.second));
        SetPartText(kThird, QueueNumber(time.third));
        scoreKind_ = 1;
    }
}

void CRepQueUI::SetPartText(Part part, const std::wstring& text) {
    UI::IGUIElement* element = parts_[part].Get();
    // The same text again would only be laid out again.
    if (element && element->GetText() != text) element->SetText(text.c_str());
}

// Writes at most once a second. The wait restarts from now, not from the missed second: started at
// 100 and next called at 103, it writes once, then again at 104. The number stays right, as it
// comes from SecondsLeft each time.
void CRepQueUI::TickSeconds(Part part) {
    const int64_t now = platform::CalendarTime();
    if (now < secondTimer_.start + secondTimer_.seconds) return;
    secondTimer_.start = now;
    const DungeonQueue* queue = Queue();
    SetPartText(part, QueueNumber(queue != nullptr ? queue->SecondsLeft() : 0));
}

void CRepQueUI::Leave() {
    // Must run while the queue still has its state: HideIcon finds the window through State(), and
    // after kNone it would find none and leave the window open.
    HideIcon();
    if (DungeonQueue* queue = Queue()) queue->state = DungeonQueue::kNone;
}

void CRepQueUI::Update() {
    const DungeonQueue* queue = Queue();
    if (queue == nullptr) return;
    const int32_t state = queue->state;
    if (state != DungeonQueue::kEntryOffered && state != DungeonQueue::kInvited &&
        state != DungeonQueue::kReset)
        return;
    const bool passed = IsIntervalElapsed(queue->countdown);
    // A finished reset keeps its state and shows a wait text instead of the count; only offers and
    // invitations lapse through Leave below.
    if (state == DungeonQueue::kReset) {
        if (passed)
            SetPartText(kResetSeconds, TextTable::Instance()->GetMessage("PleaseWait"));
        else
            TickSeconds(kResetSeconds);
        return;
    }
    // An offer or invitation left alone lapses without an answer: the server times it out too.
    if (passed) {
        Leave();
        return;
    }
    TickSeconds(state == DungeonQueue::kEntryOffered ? kEnterSeconds : kInviteSeconds);
}

void CRepQueUI::AnswerClicks() {
    // Every click climbs on. The icons expand a collapsed state; a button acts in its own state.
    for (Part icon : {kWaitIcon, kEnterIcon})
        OnElement(parts_[icon].Get(), UI::Clicked, [this](UI::GUIEvent&) {
            if (collapsed_) Expand();
            return false;
        });
    // Builds the accept and refuse buttons. A click counts only while the window is unfolded and
    // the queue is still in the button's state, so one that comes after a change does nothing. The
    // local step runs first, then the answer goes out: 1 keeps the state behind the icon, 0
    // empties the queue.
    const auto button = [this](Part part, int32_t state, void (CRepQueUI::*then)(),
                               void (CPlayer::*tell)(int32_t), int32_t answer) {
        // Captures the arguments by copy, because the handler is called after AnswerClicks and
        // this lambda have ended.
        OnElement(parts_[part].Get(), UI::Clicked, [=, this](UI::GUIEvent&) {
            if (collapsed_ || State() != state) return false;
            (this->*then)();
            if (CPlayer* player = MainPlayer) (player->*tell)(answer);
            return false;
        });
    };
    OnElement(parts_[kLeaveQueue].Get(), UI::Clicked, [this](UI::GUIEvent&) {
        if (collapsed_ || State() != DungeonQueue::kWaiting) return false;
        Leave();
        if (CPlayer* player = MainPlayer) player->SendRepetitionQuit();
        return false;
    });
    button(kEnterButton, DungeonQueue::kEntryOffered, &CRepQueUI::ShowIcon, &CPlayer::SendRepetitionApply, 1);
    button(kEnterRefuse, DungeonQueue::kEntryOffered, &CRepQueUI::Leave, &CPlayer::SendRepetitionApply, 0);
    button(kInviteEnter, DungeonQueue::kInvited, &CRepQueUI::ShowIcon, &CPlayer::SendRepetitionApply, 1);
    button(kInviteRefuse, DungeonQueue::kInvited, &CRepQueUI::Leave, &CPlayer::SendRepetitionApply, 0);
    for (Window scores : {kScoreSigWin, kScoreWin})
        if (auto* window = dynamic_cast<UI::IGUIWindow*>(windows_[scores].Get()))
            OnElement(window->GetCloseButton(), UI::Clicked, [this](UI::GUIEvent&) {
                if (State() == DungeonQueue::kScores) ShowIcon();
                return false;
            });
    OnElement(parts_[kResetButton].Get(), UI::Clicked, [this](UI::GUIEvent&) {
        // Leave clears the state before the confirmation is sent, so a second click fails this
        // check and sends nothing.
        if (collapsed_ || State() != DungeonQueue::kReset) return false;
        Leave();
        if (CPlayer* player = MainPlayer) player->SendRepetitionConfirm();
        return false;
    });
}

// One static object serves every call, so the caller must not delete it.
UI::IScriptQueue* QueueScriptPiece() {
    static QueuePiece piece;
    return &piece;
}
