#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/element_ref.h"
#include "ui/gui_text.h"
#include "windows/services/game_window_base.h"
#include "world/world_events.h"

// The main player's states as two rows of up to eight timed icons, beneficial states on the
// first, harmful ones on the second, each described by the status file. Resting on an icon shows
// the state's name, description and the seconds left; an icon goes when its time has run.
class CPlayerStates : public GameWindowOf<CPlayerStates> {
public:
    static constexpr int32_t kSlots = 8;
    static constexpr int32_t kFirstRowIcons = 610000;
    static constexpr int32_t kSecondRowIcons = 620000;
    // Below this many milliseconds left an icon is in its last stretch.
    static constexpr int32_t kSteadyMs = 5000;
    // Up to this many seconds left the tooltip counts them.
    static constexpr int32_t kLongestCount = 9000;

    // One shown state.
    struct State {
        int32_t id = -1;  // -1: the slot is empty
        int32_t seconds = 0;
        uint32_t endTick = 0;  // timeGetTime at which the state ends
        int32_t style = -1;
        int32_t kind = -1;
        int32_t priority = -1;
        std::wstring name;
        std::wstring note;
        float iconPos[2] = {0.0f, 0.0f};
        float iconSize[2] = {0.0f, 0.0f};
        bool Empty() const { return id == -1; }
    };
    // A shown state's id and the duration it came with.
    struct StateIcon {
        int32_t id;
        uint16_t seconds;
        bool operator==(const StateIcon&) const = default;
    };

    // Loads "/UI/XML/PlayerStates.xml": the two rows of icons in "StatesWnd" and the tooltip
    // "NoteWnd" with its name, note and time texts. False when an element is missing.
    bool Init() override;
    // Adds the `count` states (ids and durations in seconds side by side) to those shown; a count
    // of 0 or less clears them all.
    void SetStates(int32_t count, const int32_t* ids, const uint16_t* seconds);
    // Ends the states whose time has run, closing the gaps they leave, and counts down the
    // tooltip's seconds.
    void Update();
    void UpdatePerFrame() override { Update(); }

    // The shown states, the first row's before the second's.
    std::vector<StateIcon> GetStates() const;
    // The state in a row's slot (row 0 beneficial, 1 harmful).
    const State& GetSlot(int32_t row, int32_t slot) const { return rows_[row][slot].state; }
    // Whether a state was added or removed since the flag was last cleared.
    bool IsChanged() const { return changed_; }
    void ClearChanged() { changed_ = false; }
    UI::IGUIElement* GetNoteWindow() const { return noteWindow_.Get(); }
    UI::GUIText* GetNoteName() const { return nameText_.Get(); }
    UI::GUIText* GetNoteText() const { return noteText_.Get(); }
    UI::GUIText* GetNoteTime() const { return timeText_.Get(); }

private:
    friend class GameWindowOf<CPlayerStates>;
    // Resting on an icon shows its tooltip below it; leaving hides it.
    CPlayerStates();

    struct IconSlot {
        State state;
        UI::ElementRef<UI::IGUIElement> icon;
    };
    using Row = IconSlot[kSlots];

    void AddState(int32_t id, int32_t seconds, uint32_t now);
    void Receive(IconSlot& slot, const State& state);
    void Remove(Row& row, int32_t index);
    void ClearSlot(IconSlot& slot);
    // Shows the icons as their time left asks and ends the states whose time has run.
    void UpdateIcons(uint32_t now);
    // Fills the tooltip from the slot; false when there is nothing to show.
    bool FillTooltip(const IconSlot& slot, uint32_t now);
    void ShowTimeLeft(int32_t seconds);
    void HideTooltip();
    void ShowIconTooltip(const IconSlot& hovered);
    UI::GUIText* AddNoteText(UI::IGUIElement* window, float top, float bottom);

    State hovered_;
    Row rows_[2];
    UI::ElementRef<UI::IGUIElement> statesWindow_;
    UI::ElementRef<UI::IGUIElement> noteWindow_;
    UI::ElementRef<UI::GUIText> nameText_;
    UI::ElementRef<UI::GUIText> timeText_;
    UI::ElementRef<UI::GUIText> noteText_;
    bool changed_ = false;
    // Whether the icons stand as their time left asks until the tick count reaches nextDue_.
    bool settled_ = false;
    uint32_t nextDue_ = 0;
    // The seconds the time text shows, so that an unchanged count is not written again.
    int32_t shownSeconds_ = -1;
    Subscription states_ = WorldEvents().Subscribe<StatesListed>(
        [this](const StatesListed& listed) { SetStates(listed.count, listed.ids, listed.seconds); });
};
