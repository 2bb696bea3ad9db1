/*
 * Turns lists of state ids and durations into timed icons and runs them down frame by frame. A
 * list enters at SetStates, AddState reads each state's description and finds it a slot, and
 * Update later ends the states whose time is up and counts down the tooltip. Both rows stay packed
 * from their first slot, because UpdateIcons and Remove stop at the first empty one. Filling or
 * clearing a slot also drops settled_, so the next Update walks the icons instead of waiting for
 * nextDue_.
 */
#include "windows/status/player_states.h"

#include <cwchar>
#include <string>

#include "data/text_convert.h"
#include "data/text_table.h"
#include "platform/win/clock.h"
#include "state/engine_handles.h"
#include "ui/color.h"
#include "ui/gui_button.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/widget_template.h"
#include "windows/services/design_scale.h"
#include "windows/status/state_info.h"

namespace {

const Color kStateWhite(1.0f, 1.0f, 1.0f, 1.0f);
const Color kBeneficialName(0.0f, 1.0f, 0.0f, 1.0f);
const Color kHarmfulName(1.0f, 0.0f, 0.0f, 1.0f);
// The icons show their 36-pixel cells at this size.
constexpr float kStateIconScale = 0.75f;

// Milliseconds left until the end tick; the difference of two wrapping tick counts stays right
// across the wrap, where comparing the ticks themselves would end a fresh state at once.
int32_t StateMsLeft(uint32_t endTick, uint32_t now) { return static_cast<int32_t>(endTick - now); }

bool IsStateWhite(const Color& colour) {
    return colour.fr == 1.0f && colour.fg == 1.0f && colour.fb == 1.0f && colour.fa == 1.0f;
}

}  // namespace

bool CPlayerStates::Init() {
    if (!LoadLayout("PlayerStates.xml", "StatesWnd")) return false;
    UI::IGUIElement* window = GetFrame();
    statesWindow_ = UI::ElementRef<UI::IGUIElement>(window);
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t i = 0; i < kSlots; ++i)
            Require(rows_[row][i].icon, (row == 0 ? kFirstRowIcons : kSecondRowIcons) + i);
    UI::IGUIElement* note = g_pGUIManager->GetElementByName("NoteWnd", false);
    noteWindow_ = UI::ElementRef<UI::IGUIElement>(note);
    if (!note) Require(noteWindow_, "NoteWnd");
    // The icons are used below without a null check, so a missing one has to end Init here.
    if (IsInert()) return false;

    if (auto* frame = dynamic_cast<UI::IGUIWindow*>(window))
        if (UI::GUIButton* close = frame->GetCloseButton()) {
            close->SetTexture(nullptr);
            close->SetVisible(false);
        }
    window->SetIgnoreMouse(true);
    for (Row& row : rows_)
        for (IconSlot& slot : row) {
            UI::IGUIElement* icon = slot.icon.Get();
            icon->OnScale(kStateIconScale, kStateIconScale);
            icon->SetResponseMouse(true);
            Listen(icon);
            icon->SetVisible(false);
        }
    if (auto* frame = dynamic_cast<UI::IGUIWindow*>(note))
        if (UI::GUIButton* close = frame->GetCloseButton()) close->SetVisible(false);
    note->SetVisible(false);

    // The texts are made at the design size and scaled with the rest of the GUI.
    const UI::GUIScale scale = EnterDesignScale();
    nameText_ = UI::ElementRef<UI::GUIText>(AddNoteText(note, 4.0f, 19.0f));
    noteText_ = UI::ElementRef<UI::GUIText>(AddNoteText(note, 22.0f, 50.0f));
    timeText_ = UI::ElementRef<UI::GUIText>(AddNoteText(note, 58.0f, 72.0f));
    // The three texts have to be added before this call, which takes the GUI from the design size
    // back to the scale EnterDesignScale returned.
    g_pGUIManager->Scale(scale.x, scale.y);
    note->UpdateRenderBuffer();
    window->SetVisible(true);
    return true;
}

// The rectangle lists top and bottom before left and right, so each text is a column 158 wide,
// from 10 to 168. Without the template the text gets a null font and white.
UI::GUIText* CPlayerStates::AddNoteText(UI::IGUIElement* window, float top, float bottom) {
    const WidgetTemplate* look = InterfaceMgr::GetInstance()->GetTemplate("T_PlayerStateFont");
    UI::GUIText* text = g_pGUIManager->AddText(UI::GUIRect{top, bottom, 10.0f, 168.0f}, window, -1);
    text->Create(nullptr, look ? look->GetFont() : nullptr, look ? look->fontColor : kStateWhite);
    if (look) text->textFormat = look->textFormat;
    text->SetTexture(nullptr);
    text->SetResponseMouse(false);
    text->SetVisible(true);
    return text;
}

// A positive count only adds or renews: states absent from the list stay until their time runs
// out. Clearing raises changed_ only if some slot was filled, and empties hovered_ so that Update
// stops counting for the tooltip. All states of one list share a single tick, so equal durations
// end together.
void CPlayerStates::SetStates(int32_t count, const int32_t* ids, const uint16_t* seconds) {
    if (count <= 0) {
        for (Row& row : rows_)
            for (IconSlot& slot : row) {
                if (!slot.state.Empty()) changed_ = true;
                ClearSlot(slot);
            }
        hovered_ = State{};
    }
    if (count <= 0 || !ids || !seconds) return;
    const uint32_t now = platform::timeGetTime();
    for (int32_t i = 0; i < count; ++i) AddState(ids[i], seconds[i], now);
}

void CPlayerStates::AddState(int32_t id, int32_t seconds, uint32_t now) {
    const StateInfo info = ReadStateInfo(g_pStatusIni, id);
    State state;
    state.id = id;
    state.seconds = seconds;
    // Durations come from 16-bit values, so the longest is 65,535,000 ms, well inside the signed
    // range StateMsLeft needs. The sum may wrap past zero; the subtraction there undoes it.
    state.endTick = now + static_cast<uint32_t>(seconds) * 1000u;
    state.style = info.style;
    state.kind = info.kind;
    state.priority = info.priority;
    state.name = AnsiToWide(info.name.c_str());
    state.note = AnsiToWide(info.note.c_str());
    state.iconPos[0] = info.iconPos[0];
    state.iconPos[1] = info.iconPos[1];
    state.iconSize[0] = info.iconSize[0];
    state.iconSize[1] = info.iconSize[1];

    Row& row = rows_[state.style != 0 ? 0 : 1];
    // The first slot that fits wins. With kind 3 at priority 2 shown, a new state of kind 3 and
    // priority 2 takes its slot, while one of priority 1 has to look further along. The same id is
    // renewed in place. When all eight are taken and none gives way, the state is dropped and
    // changed_ stays as it was.
    for (IconSlot& slot : row) {
        const State& shown = slot.state;
        // A state of no kind (its section missing one) stands for itself alone.
        const bool replaces =
            shown.Empty() || shown.id == id ||
            (state.kind != -1 && shown.kind == state.kind && shown.priority <= state.priority);
        if (replaces) {
            Receive(slot, state);
            changed_ = true;
            return;
        }
    }
}

// Leaves the icon's visibility alone; dropping settled_ makes the next UpdateIcons show it.
void CPlayerStates::Receive(IconSlot& slot, const State& state) {
    slot.state = state;
    settled_ = false;
    if (UI::IGUIElement* icon = slot.icon.Get()) icon->SetTexturePos(state.iconPos[0], state.iconPos[1]);
}

void CPlayerStates::ClearSlot(IconSlot& slot) {
    slot.state = State{};
    settled_ = false;
    if (UI::IGUIElement* icon = slot.icon.Get()) {
        icon->SetVisible(false);
        icon->SetImageColor(kStateWhite);
    }
}

// Closes the gap by moving each later state one slot down: with slots 0 to 2 filled, removing 0
// puts 1 into 0 and 2 into 1 and leaves 2 empty. Visibility and alpha move along, so they must be
// read before ClearSlot hides and whitens the source icon.
void CPlayerStates::Remove(Row& row, int32_t index) {
    ClearSlot(row[index]);
    for (int32_t next = index + 1; next < kSlots && !row[next].state.Empty(); ++next) {
        IconSlot& from = row[next];
        IconSlot& to = row[next - 1];
        Receive(to, from.state);
        UI::IGUIElement* fromIcon = from.icon.Get();
        if (UI::IGUIElement* toIcon = to.icon.Get(); toIcon && fromIcon) {
            toIcon->SetVisible(fromIcon->visible);
            Color colour = toIcon->imageColor;
            colour.fa = fromIcon->imageColor.fa;
            toIcon->SetImageColor(colour);
        }
        ClearSlot(from);
    }
    changed_ = true;
}

void CPlayerStates::Update() {
    const uint32_t now = platform::timeGetTime();
    // Between a state's changes of look (its last stretch, its end) the icons stay as the last
    // pass left them, so a frame with nothing due passes them by.
    if (!settled_ || StateMsLeft(nextDue_, now) <= 0) UpdateIcons(now);
    UI::IGUIElement* note = noteWindow_.Get();
    if (!note || !note->visible || hovered_.Empty()) return;
    // Whole seconds, rounded down: at 1,999 ms the text says 1, and below 1,000 ms the tooltip
    // goes although the icon still has a moment left. hovered_ is a copy, so the count follows the
    // same state when Remove shifts the icons.
    const int32_t seconds = StateMsLeft(hovered_.endTick, now) / 1000;
    if (seconds <= 0)
        HideTooltip();
    else if (seconds <= kLongestCount)
        ShowTimeLeft(seconds);
}

void CPlayerStates::UpdateIcons(uint32_t now) {
    // Due again within a day at the latest: the ticks compare across the wrap within 24 days.
    int32_t due = 86'400'000;
    for (Row& row : rows_) {
        for (int32_t i = 0; i < kSlots && !row[i].state.Empty();) {
            IconSlot& slot = row[i];
            const int32_t left = StateMsLeft(slot.state.endTick, now);
            if (UI::IGUIElement* icon = slot.icon.Get()) {
                icon->SetVisible(true);
                // The last stretch leaves the icon as it is: its blink never changed its colour.
                if (left > kSteadyMs && !IsStateWhite(icon->imageColor)) icon->SetImageColor(kStateWhite);
            }
            if (left <= 0) {
                // Remove moves the next state into slot i, so i must not advance here.
                Remove(row, i);
                continue;
            }
            // The next moment this icon needs a pass: with 12,000 ms left that is in 7,000 ms,
            // when the last stretch begins; with 4,000 ms left it is the end itself. The earliest
            // one sets nextDue_.
            const int32_t next = left > kSteadyMs ? left - kSteadyMs : left;
            if (next < due) due = next;
            ++i;
        }
    }
    nextDue_ = now + static_cast<uint32_t>(due);
    settled_ = true;
}

void CPlayerStates::ShowTimeLeft(int32_t seconds) {
    UI::GUIText* time = timeText_.Get();
    if (!time || seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    TextTable* texts = TextTable::Instance();
    wchar_t text[128];
    std::swprintf(text, sizeof text / sizeof text[0], L"%ls%d%ls", texts->GetMessage("LastTime"), seconds,
                  texts->GetMessage("Second"));
    time->SetText(text);
}

void CPlayerStates::HideTooltip() {
    if (UI::IGUIElement* note = noteWindow_.Get()) note->SetVisible(false);
}

// True only with 1 to 9000 whole seconds left, and hovered_ changes in that case alone. The icon
// test also covers ShowIconTooltip, which uses the icon unchecked after a true result.
bool CPlayerStates::FillTooltip(const IconSlot& slot, uint32_t now) {
    if (slot.state.Empty() || !slot.icon) return false;
    if (UI::GUIText* name = nameText_.Get()) {
        name->SetFontColor(slot.state.style != 0 ? kBeneficialName : kHarmfulName);
        name->SetText(slot.state.name.c_str());
    }
    if (UI::GUIText* note = noteText_.Get()) note->SetText(slot.state.note.c_str());
    const int32_t seconds = StateMsLeft(slot.state.endTick, now) / 1000;
    if (seconds <= 0) {
        HideTooltip();
        return false;
    }
    if (seconds > kLongestCount) return false;
    shownSeconds_ = -1;
    ShowTimeLeft(seconds);
    hovered_ = slot.state;
    return true;
}

CPlayerStates::CPlayerStates() {
    OnAny(UI::Left, [this](UI::GUIEvent&) {
        HideTooltip();
        return false;
    });
    for (int32_t row = 0; row < 2; ++row) {
        const int32_t first = row == 0 ? kFirstRowIcons : kSecondRowIcons;
        OnIds(first, kSlots, UI::Hovered, [this, row, first](UI::GUIEvent& event) {
            // The ids run on along a row, so 610003 is slot 3 of the first row and 620000 slot 0
            // of the second.
            ShowIconTooltip(rows_[row][event.caller->GetID() - first]);
            return false;
        });
    }
}

void CPlayerStates::ShowIconTooltip(const IconSlot& hovered) {
    UI::IGUIElement* note = noteWindow_.Get();
    UI::IGUIElement* window = statesWindow_.Get();
    if (!FillTooltip(hovered, platform::timeGetTime())) {
        HideTooltip();
        return;
    }
    if (note && window && !note->visible) {
        // Below the icon, its right edge one pixel left of the icon's left edge.
        const UI::GUIRect icon = hovered.icon.Get()->GetRelativeRect();
        const UI::GUIRect states = window->GetRelativeRect();
        const UI::GUIRect own = note->GetRelativeRect();
        // The icon's rectangle is taken as relative to the states window, hence the sum: an icon
        // at left 40 in a window at 300 gives a right edge of 339, and a tooltip 178 wide starts
        // at 161.
        const float right = icon.left + states.left - 1.0f;
        const float top = icon.bottom + states.top + 1.0f;
        note->SetRect(UI::GUIRect{top, top + own.Height(), right - own.Width(), right});
        note->SetVisible(true);
        g_pGUIManager->BringToTop(note);
    }
}

std::vector<CPlayerStates::StateIcon> CPlayerStates::GetStates() const {
    std::vector<StateIcon> states;
    for (const Row& row : rows_)
        for (const IconSlot& slot : row)
            if (!slot.state.Empty())
                states.push_back({slot.state.id, static_cast<uint16_t>(slot.state.seconds)});
    return states;
}
