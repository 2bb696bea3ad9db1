#pragma once
#include <cstdint>
#include <span>
#include <vector>

class GameWindowBase;

namespace UI {
struct GUIEvent;
}

// When a window is made, and by whom.
enum class WindowPhase : uint8_t {
    ProgramStart,     // start-up makes it; shutdown deletes it
    LoginStage,       // the login stage makes it; the game screen's release deletes it
    LoginModule,      // the login module makes it on entry and deletes it on release
    Loading,          // every entry of the loading module makes it (or sets it up again)
    GameBeforeReady,  // the game screen's entry, before the screen turns ready
    GameAfterReady,   // the game screen's entry, after it turned ready
};

// One game window: when it is made, what drives it, where it stands in the event offer, and when
// it goes. The positions number the window's place in each ordered list from 1; 0 keeps it out
// of that list.
struct WindowRanks {
    // The game screen offers unclaimed GUI events to the windows in this order; a window that
    // stops keeps a handled event from the windows after it.
    uint8_t offer = 0;
    bool stops = false;
    // Every interface step: before the message pump, or after it.
    uint8_t stepBeforePump = 0;
    uint8_t step = 0;
    // The interface step's cool-down icons.
    uint8_t coolDowns = 0;
    // Every rendered frame.
    uint8_t frame = 0;
    // The game screen's release deletes it in this order.
    uint8_t release = 0;
    // The player's settings of the window: read once every game window is made, and written
    // (in table order) when the game screen is released.
    bool readsSettings = false;
    bool savesSettings = false;
};

struct WindowRow {
    const char* name;
    WindowPhase phase;
    // The window's instance slot: null until made.
    GameWindowBase* const* instance;
    // Makes the window and sets it up, at its phase.
    void (*make)();
    void (*destroy)();
    WindowRanks ranks;

    GameWindowBase* Window() const { return instance ? *instance : nullptr; }
};

// Every game window, in the order its phase makes them.
std::span<const WindowRow> WindowTable();

// The phase's windows made and set up, in table order.
void MakeWindows(WindowPhase phase);
// The phase's windows deleted, in table order (for the phases whose owner deletes them).
void DestroyWindows(WindowPhase phase);

// The rows of a list, in its order: those with a non-zero rank, by rank.
using WindowOrder = std::vector<const WindowRow*>;
WindowOrder OrderBy(uint8_t WindowRanks::*rank);
// The walk of an event offer, kept compact since every mouse move takes it: each window's
// instance slot and stop mark, in the order's order.
class WindowOffer {
public:
    explicit WindowOffer(const WindowOrder& order);
    // Offers the event to each made window (a mouse or key event only to those that take input);
    // true once a window that stops handled it.
    bool Offer(UI::GUIEvent* event) const;

private:
    struct Entry {
        GameWindowBase* const* instance;
        bool stops;
    };
    std::vector<Entry> entries_;
};

// The game screen's drives, each over the made windows (an inert one is skipped) in its order.
bool OfferToWindows(UI::GUIEvent* event);
void StepWindowsBeforePump();
void StepWindowsAfterPump();
void UpdateWindowCoolDowns();
void UpdateWindowsPerFrame();
void LoadWindowSettings();
void SaveWindowSettings();
// The game screen's release: every window with a release position, in that order.
void ReleaseWindows();
