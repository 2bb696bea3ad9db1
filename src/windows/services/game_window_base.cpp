/*
 * Builds a window from a layout file and routes GUI events to handlers kept in a table. The load
 * methods take a top-level element as the hidden frame, and later lookups search below it. The On
 * family appends bindings, while OnEvent asks the gate and then runs the first binding that
 * matches. A failed load or a missing element sets inert_, which nothing here clears; Show, Toggle
 * and the event table do nothing from then on.
 */
#include "windows/services/game_window_base.h"

#include "data/text_table.h"
#include "sbase/data_root.h"
#include "sbase/log.h"
#include "state/engine_handles.h"
#include "state/global_sound.h"
#include "ui/gui_element.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "windows/services/suspend_win.h"

bool GameWindowBase::OnEvent(UI::GUIEvent* event) {
    if (gate_ && event)
        if (const std::optional<bool> answer = gate_(*event)) return *answer;
    // The gate has its say even on an inert window; only the table is closed to it.
    if (inert_ || !event || event->type != UI::GUIEventGUI || !event->caller) return false;
    // Most windows bind none of an offered event's kind: the mask answers them without the scan.
    if (!(kindsBound_ & KindBit(event->guiKind))) return false;
    // The first match ends the search even when its handler returns false, so a narrow binding has
    // to be made before an OnAny or OnRest that would cover it.
    for (const Binding& binding : bindings_)
        if (binding.Matches(event->guiKind, *event->caller)) return binding.handler(*event);
    return false;
}

// Kind 5 gives bit 5. A kind outside 0 to 63, kEveryKind among them, gives all bits, so the mask
// may let an event through to a useless scan but never drops one that has a binding.
uint64_t GameWindowBase::KindBit(int32_t kind) {
    return kind >= 0 && kind < 64 ? uint64_t{1} << kind : ~uint64_t{0};
}

void GameWindowBase::AddBinding(Binding binding) {
    kindsBound_ |= KindBit(binding.kind);
    bindings_.push_back(std::move(binding));
}

bool GameWindowBase::Binding::Matches(int32_t eventKind, UI::IGUIElement& caller) const {
    if (kind != eventKind && kind != kEveryKind) return false;
    switch (match) {
        case Match::kIds: {
            const int32_t id = caller.GetID();
            return id >= firstId && id <= lastId;
        }
        case Match::kElement:
            // An element that went gives null here, which no caller's address equals.
            return &caller == element.Get();
        case Match::kRows: {
            // A list that went matches nothing; its rows went with it.
            const UI::IGUIElement* list = element.Get();
            return list && caller.parent == list;
        }
        case Match::kRowChildren: {
            const UI::IGUIElement* list = element.Get();
            // Only the direct children of a row match; anything nested deeper does not.
            return list && caller.parent && caller.parent->parent == list;
        }
    }
    return false;
}

void GameWindowBase::Show(bool show) {
    if (inert_) return;
    shown_ = show;
    UI::IGUIElement* frame = frame_.Get();
    if (!frame) return;
    frame->SetVisible(show);
    if (show && g_pGUIManager) g_pGUIManager->BringToTop(frame);
}

// The frame's own flag wins over shown_, because TakeFrame and Missing hide the frame without
// touching shown_.
bool GameWindowBase::IsShown() const {
    if (const UI::IGUIElement* frame = frame_.Get()) return frame->visible;
    return shown_;
}

void GameWindowBase::Toggle() {
    // A window with nothing to show has nothing to open: no state flips and no sound plays.
    if (inert_ || !frame_) return;
    Show(!IsShown());
    // The state is read again after Show, so the sound follows what an overriding Show really did,
    // not what was asked of it.
    PlaySoundByIndex(IsShown() ? kWindowOpenSound : kWindowCloseSound);
}

bool GameWindowBase::LoadLayout(const char* fileName, const char* frameName) {
    return LoadLayoutFile(std::string("/UI/XML/") + fileName, frameName);
}

bool GameWindowBase::LoadLayout(const char* fileName, int32_t frameId) {
    if (!LoadFile(std::string("/UI/XML/") + fileName)) return false;
    return TakeFrame(g_pGUIManager->GetElementById(frameId, false), nullptr, frameId);
}

bool GameWindowBase::LoadLayoutFile(const std::string& path, const char* frameName) {
    if (!LoadFile(path)) return false;
    return TakeFrame(g_pGUIManager->GetElementByName(frameName, false), frameName, 0);
}

bool GameWindowBase::LoadFile(const std::string& path) {
    // Kept before the load is tried, because the messages here and in Missing name the layout by
    // it.
    layout_ = path;
    if (!g_pGUIManager ||
        !InterfaceMgr::GetInstance()->LoadUI(sbase::GetLocalizationRoot() + layout_, false)) {
        sbase::LogMsg("%s: the layout does not load; the window stays inert", layout_.c_str());
        inert_ = true;
        return false;
    }
    return true;
}

bool GameWindowBase::TakeFrame(UI::IGUIElement* frame, const char* name, int32_t id) {
    if (!frame) {
        Missing(name, id);
        return false;
    }
    SetFrame(frame);
    frame->SetVisible(false);
    return true;
}

void GameWindowBase::SetFrame(UI::IGUIElement* frame) { frame_ = UI::ElementRef<UI::IGUIElement>(frame); }

// Without a frame the search covers the whole GUI, so the frame should be set before elements are
// required by names other layouts share.
UI::IGUIElement* GameWindowBase::FindChild(const char* name, int32_t id) const {
    if (UI::IGUIElement* frame = frame_.Get())
        return name ? frame->GetChildByName(name, true) : frame->GetChildById(id, true);
    if (!g_pGUIManager) return nullptr;
    return name ? g_pGUIManager->GetElementByName(name, true) : g_pGUIManager->GetElementById(id, true);
}

UI::IGUIElement* GameWindowBase::FindBelow(UI::IGUIElement* parent, const char* name) {
    return parent ? parent->GetChildByName(name, true) : nullptr;
}

UI::IGUIElement* GameWindowBase::FindTop(const char* name) {
    return g_pGUIManager ? g_pGUIManager->GetElementByName(name, false) : nullptr;
}

void GameWindowBase::Missing(const char* name, int32_t id) {
    if (name)
        sbase::LogMsg("%s: element %s is missing; the window stays inert", layout_.c_str(), name);
    else
        sbase::LogMsg("%s: element %d is missing; the window stays inert", layout_.c_str(), id);
    inert_ = true;
    // A frame given through SetFrame may be visible already, and Show no longer acts once inert_
    // is set, so it is hidden here directly.
    if (UI::IGUIElement* frame = frame_.Get()) frame->SetVisible(false);
}

void GameWindowBase::On(UI::IGUIElement* element, UI::GUIEventKind kind, Handler handler) {
    if (!element) return;
    Listen(element);
    Bind(element, kind, std::move(handler));
}

// The id is read once, now: changing the element's id later detaches the handler, and another
// element with the same id triggers it too.
void GameWindowBase::Bind(UI::IGUIElement* element, UI::GUIEventKind kind, Handler handler) {
    const int32_t id = element->GetID();
    AddBinding(Binding{kind, Match::kIds, id, id, {}, std::move(handler)});
}

void GameWindowBase::OnIds(int32_t first, int32_t count, UI::GUIEventKind kind, Handler handler) {
    if (count <= 0) return;
    // The last id is inclusive: 100 with a count of 5 ends at 104. Subtracting first lets a range
    // end at INT32_MAX without overflowing.
    AddBinding(Binding{kind, Match::kIds, first, first + (count - 1), {}, std::move(handler)});
}

void GameWindowBase::OnElement(UI::IGUIElement* element, UI::GUIEventKind kind, Handler handler) {
    if (!element) return;
    AddBinding(
        Binding{kind, Match::kElement, 0, 0, UI::ElementRef<UI::IGUIElement>(element), std::move(handler)});
}

void GameWindowBase::OnRows(UI::IGUIElement* list, UI::GUIEventKind kind, Handler handler) {
    if (!list) return;
    AddBinding(Binding{kind, Match::kRows, 0, 0, UI::ElementRef<UI::IGUIElement>(list), std::move(handler)});
}

void GameWindowBase::OnRowChildren(UI::IGUIElement* list, UI::GUIEventKind kind, Handler handler) {
    if (!list) return;
    AddBinding(
        Binding{kind, Match::kRowChildren, 0, 0, UI::ElementRef<UI::IGUIElement>(list), std::move(handler)});
}

void GameWindowBase::OnAny(UI::GUIEventKind kind, Handler handler) {
    AddBinding(Binding{kind, Match::kIds, INT32_MIN, INT32_MAX, {}, std::move(handler)});
}

// Sets every bit of the mask, so from here on each notification is checked against the table.
void GameWindowBase::OnRest(Handler handler) {
    AddBinding(Binding{kEveryKind, Match::kIds, INT32_MIN, INT32_MAX, {}, std::move(handler)});
}

// Needs the frame to be set already; called earlier, it binds nothing.
void GameWindowBase::KeepOnScreen() {
    UI::IGUIElement* frame = frame_.Get();
    if (!frame) return;
    On(frame, UI::WindowMoved, [this](UI::GUIEvent&) {
        MoveBackOnScreen();
        return true;
    });
}

void GameWindowBase::MoveBackOnScreen() {
    UI::IGUIElement* window = frame_.Get();
    if (!window || !g_pGUIManager) return;
    const UI::GUIRect now = window->GetAbsoluteRect();
    const UI::GUIRect kept = ClampToScreen(now, g_pGUIManager->GetRect());
    if (kept == now) return;
    const UI::GUIRect relative = window->GetRelativeRect();
    // The position is relative to the parent while the clamp works on absolute edges, so only the
    // shift is carried over: absolute -20 and relative -5 become 0 and 15.
    window->SetPosition(relative.left + kept.left - now.left, relative.top + kept.top - now.top);
}

// The handler keeps the pointer, not a copy of the text, so the key must live as long as the
// binding, as a string literal does.
void GameWindowBase::Explain(UI::IGUIElement* element, const char* key) {
    if (!element || !key) return;
    On(element, UI::Hovered, [key](UI::GUIEvent& event) {
        CSuspendWin* tooltip = CSuspendWin::Find();
        if (tooltip && event.caller) {
            tooltip->Clear();
            tooltip->AddText(TextTable::Instance()->GetMessage(key));
            tooltip->ShowAt(true, event.caller->GetAbsoluteRect());
        }
        return false;
    });
    // Bind is enough, since On has already made this window the element's receiver.
    Bind(element, UI::Left, [](UI::GUIEvent&) {
        if (CSuspendWin* tooltip = CSuspendWin::Find()) tooltip->Clear();
        return false;
    });
}

UI::GUIRect ClampToScreen(UI::GUIRect window, const UI::GUIRect& screen) {
    const float width = screen.right - screen.left;
    const float height = screen.bottom - screen.top;
    if (window.left <= 0.0f) window.Offset(-window.left, 0.0f);
    // On a screen 800 wide, a window from 700 to 900 moves to 600 to 800. One 1000 wide ends at
    // -200 to 800: the right edge is settled last and wins, as the bottom does.
    if (width <= window.right) window.Offset(width - window.right, 0.0f);
    if (window.top <= 0.0f) window.Offset(0.0f, -window.top);
    if (height <= window.bottom) window.Offset(0.0f, height - window.bottom);
    return window;
}

namespace {

class FixedAnswerReceiver : public UI::IEventReceiver {
public:
    explicit FixedAnswerReceiver(bool answer) : answer_(answer) {}
    bool OnEvent(UI::GUIEvent*) override { return answer_; }

private:
    bool answer_;
};

}  // namespace

// One object serves every caller and lives until the program ends, so callers must not delete it.
UI::IEventReceiver* PassingReceiver() {
    static FixedAnswerReceiver receiver(false);
    return &receiver;
}

UI::IEventReceiver* EndingReceiver() {
    static FixedAnswerReceiver receiver(true);
    return &receiver;
}

// Takes the place of the receiver the element had; heard_ remembers the element for the
// destructor.
void GameWindowBase::Listen(UI::IGUIElement* element) {
    if (!element) return;
    element->SetEventReceiver(this);
    heard_.emplace_back(element);
}

// An element that was given another receiver since keeps it.
GameWindowBase::~GameWindowBase() {
    // Elements outlive their windows (the GUI manager owns them): one still naming this window
    // would hand its next event to freed memory.
    for (const UI::ElementRef<UI::IGUIElement>& ref : heard_)
        if (UI::IGUIElement* element = ref.Get(); element && element->eventReceiver == this)
            element->SetEventReceiver(nullptr);
}
