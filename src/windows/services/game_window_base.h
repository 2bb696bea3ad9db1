#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/element_ref.h"
#include "ui/gui_event.h"
#include "ui/gui_rect.h"

namespace UI {
class IGUIElement;
}

// The sound-table entries every window plays when the player opens or closes it.
constexpr int kWindowOpenSound = 100;
constexpr int kWindowCloseSound = 101;

// What every game window shares: its layout, the elements it needs from it, its place on the
// screen and the table of GUI events it answers. A window that misses an element it needs stays
// inert: hidden, deaf to events and skipped by the per-step and per-frame updates, instead of
// failing on the missing element later.
class GameWindowBase : public UI::IEventReceiver {
public:
    // The elements that still live stop sending events here.
    ~GameWindowBase() override;
    GameWindowBase(const GameWindowBase&) = delete;
    GameWindowBase& operator=(const GameWindowBase&) = delete;

    // Builds the window from its layout; false when something it needs is missing (the caller
    // goes on either way). A window without a layout of its own has nothing to build.
    virtual bool Init() { return true; }

    // The window's gate sees every event first and may answer it. Then only notifications
    // (type 0) from an element reach the event table: the first binding, in the order they were
    // made, that matches the event's kind and its element answers. Unbound events are not handled
    // and climb on.
    bool OnEvent(UI::GUIEvent* event) override;

    // Shows or hides the window and brings a shown one to the front; plays no sound. A window
    // whose layout comes with its own work has no element yet: it keeps the state it was told,
    // so that the rules opening and closing it hold already, and shows nothing.
    virtual void Show(bool show);
    virtual bool IsShown() const;
    // The player's open or close: the opposite of the current state, with its sound (while sound
    // is on); nothing at all on a window without its element, which the player could not see.
    void Toggle();

    // What the window table drives: the work of each interface step and of each frame, the
    // cool-down icons, and the player's settings read at entry and written at the end.
    virtual void UpdatePerStep() {}
    virtual void UpdatePerFrame() {}
    virtual void UpdateCoolDowns() {}
    virtual void LoadSettings() {}
    virtual void SaveSettings() {}

    bool IsInert() const { return inert_; }
    // Whether the window takes the mouse and key events themselves; every other window answers
    // notices only, so the game screen offers it nothing else.
    bool TakesInput() const { return takesInput_; }
    // The window's own element, or null when it has none (or it went).
    UI::IGUIElement* GetFrame() const { return frame_.Get(); }

protected:
    GameWindowBase() = default;

    // Loads "/UI/XML/<fileName>" under the data root and takes its top-level element `frameName`
    // as the window, hidden; a layout that does not load or lacks the element leaves the window
    // inert. False then.
    bool LoadLayout(const char* fileName, const char* frameName);
    // The same with the window's top-level element found by its id.
    bool LoadLayout(const char* fileName, int32_t frameId);
    // The same for a layout outside "/UI/XML/": `path` runs from the data root.
    bool LoadLayoutFile(const std::string& path, const char* frameName);
    // The window is the element made elsewhere (a template-built window).
    void SetFrame(UI::IGUIElement* frame);
    // The window can be dragged: once it was moved it comes back inside the screen, its left
    // edge first, then its right, its top and its bottom.
    void KeepOnScreen();
    // What KeepOnScreen does once the window was moved, for a window answering its own events.
    void MoveBackOnScreen();
    // The shared tooltip explains the element while the mouse is over it: the text of the
    // message key beside the element, facing the screen's centre, cleared when the mouse leaves.
    // Both events climb on.
    void Explain(UI::IGUIElement* element, const char* key);
    // For a window whose OnEvent answers mouse and key events as well (the cursor item, the
    // hot-key table).
    void TakeInput() { takesInput_ = true; }
    // An element the window needs, by name or id below the window: missing (or of another type),
    // it is logged and the window turns inert.
    template <class Element>
    Element* Require(UI::ElementRef<Element>& ref, const char* name) {
        return Keep(ref, FindChild(name, 0), name, 0);
    }
    template <class Element>
    Element* Require(UI::ElementRef<Element>& ref, int32_t id) {
        return Keep(ref, FindChild(nullptr, id), nullptr, id);
    }
    // An element the window needs by name below `parent`, one of the top-level windows of a page
    // made of several (whose elements share names with other pages'). A missing parent misses
    // the element as well.
    template <class Element>
    Element* Require(UI::ElementRef<Element>& ref, UI::IGUIElement* parent, const char* name) {
        return Keep(ref, FindBelow(parent, name), name, 0);
    }
    // A further top-level element of the window's layout, by name (a window made of several).
    template <class Element>
    Element* RequireTop(UI::ElementRef<Element>& ref, const char* name) {
        return Keep(ref, FindTop(name), name, 0);
    }

    // The window receives the element's events, and `handler` answers those of `kind`.
    using Handler = std::function<bool(UI::GUIEvent&)>;
    void On(UI::IGUIElement* element, UI::GUIEventKind kind, Handler handler);
    // `handler` answers the events of `kind` from any element whose id lies in [first,
    // first + count): elements the window listens to, and those whose events climb to it.
    void OnIds(int32_t first, int32_t count, UI::GUIEventKind kind, Handler handler);
    // `handler` answers the events of `kind` from this very element, not from another of the
    // same id; the binding leaves the element's receiver as it is (the window may listen to it,
    // or its events climb to the window or are offered to it).
    void OnElement(UI::IGUIElement* element, UI::GUIEventKind kind, Handler handler);
    // `handler` answers the events of `kind` from each of the list's rows (a list tells of a
    // click on a row with the row as the caller).
    void OnRows(UI::IGUIElement* list, UI::GUIEventKind kind, Handler handler);
    // `handler` answers the events of `kind` from the elements inside each of the list's rows
    // (a row's name or picture), which tell of the mouse with themselves as the caller.
    void OnRowChildren(UI::IGUIElement* list, UI::GUIEventKind kind, Handler handler);
    // The same for the list itself and each of its rows.
    void OnListAndRows(UI::IGUIElement* list, UI::GUIEventKind kind, const Handler& handler) {
        OnElement(list, kind, handler);
        OnRows(list, kind, handler);
    }
    // `handler` answers the events of `kind` from any element at all.
    void OnAny(UI::GUIEventKind kind, Handler handler);
    // `handler` answers every notification no binding made before it matched, whatever its kind.
    void OnRest(Handler handler);
    // What answers an event before the table, or nothing to go on: a window whose answer hangs on
    // its own state rather than on the element (one that closes when what it shows went, one
    // that swallows everything until it is built). It sees every event offered to the window.
    using Gate = std::function<std::optional<bool>(UI::GUIEvent&)>;
    void Before(Gate gate) { gate_ = std::move(gate); }
    // The window receives the element's events, which its bindings answer by the element's id.
    void Listen(UI::IGUIElement* element);

private:
    // The element found for a required one, kept when it is of the type asked for; otherwise the
    // name (or id) is logged and the window turns inert.
    template <class Element>
    Element* Keep(UI::ElementRef<Element>& ref, UI::IGUIElement* found, const char* name, int32_t id) {
        ref = UI::ElementRef<Element>(dynamic_cast<Element*>(found));
        if (!ref.Get()) Missing(name, id);
        return ref.Get();
    }

    // Matches an event of `kind` (or of any kind, kEveryKind) from an element whose id lies in
    // [firstId, lastId], from `element` itself, from one of the rows of the list `element`, or
    // from an element inside one of those rows.
    enum class Match : uint8_t { kIds, kElement, kRows, kRowChildren };
    struct Binding {
        int32_t kind;
        Match match;
        int32_t firstId;
        int32_t lastId;
        UI::ElementRef<UI::IGUIElement> element;
        Handler handler;
        bool Matches(int32_t eventKind, UI::IGUIElement& caller) const;
    };
    static constexpr int32_t kEveryKind = -1;

    // Loads the layout at `path` under the data root; false (the window inert) when it fails.
    bool LoadFile(const std::string& path);
    // Takes the found top-level element as the window, hidden; missing, the window turns inert.
    bool TakeFrame(UI::IGUIElement* frame, const char* name, int32_t id);
    UI::IGUIElement* FindChild(const char* name, int32_t id) const;
    static UI::IGUIElement* FindBelow(UI::IGUIElement* parent, const char* name);
    static UI::IGUIElement* FindTop(const char* name);
    void Missing(const char* name, int32_t id);

    void Bind(UI::IGUIElement* element, UI::GUIEventKind kind, Handler handler);

    Gate gate_;
    std::vector<Binding> bindings_;
    // One bit a kind some binding answers (every bit for one answering every kind, or a kind
    // past 63), so that an event of a kind no binding takes costs no scan.
    uint64_t kindsBound_ = 0;
    static uint64_t KindBit(int32_t kind);
    void AddBinding(Binding binding);
    std::vector<UI::ElementRef<UI::IGUIElement>> heard_;
    UI::ElementRef<UI::IGUIElement> frame_;
    std::string layout_;
    bool shown_ = false;
    bool inert_ = false;
    bool takesInput_ = false;
};

// Where a dragged window goes so that it lies inside the screen: its left edge at or below 0 goes
// to 0, then a right edge at or past the screen's width comes back to it, then the top edge as
// the left one, then the bottom edge as the right one. Each step keeps the other coordinate.
UI::GUIRect ClampToScreen(UI::GUIRect window, const UI::GUIRect& screen);

// Receivers for elements whose events their window leaves alone: one lets an event climb on to
// the parent, the other ends it there (as a module does with what no element took).
UI::IEventReceiver* PassingReceiver();
UI::IEventReceiver* EndingReceiver();

// The one instance of a window class. Its owner (the window table at the window's phase, or a
// test standing in for it) makes it with GetInstance; everyone else asks Find, which answers null
// until the owner made it, so no message handler or world step ever makes a window that never
// loaded its layout. A window derives from GameWindowOf<Itself> and befriends it.
template <class Window>
class GameWindowOf : public GameWindowBase {
public:
    static Window* GetInstance() {
        if (!instance_) instance_ = new Window();
        return Find();
    }
    static Window* Find() { return static_cast<Window*>(instance_); }
    static bool HasInstance() { return instance_ != nullptr; }
    static void DestroyInstance() {
        delete instance_;
        instance_ = nullptr;
    }
    // Where the instance is kept, for the window table's loops.
    static GameWindowBase* const* Slot() { return &instance_; }

protected:
    GameWindowOf() = default;

private:
    static inline GameWindowBase* instance_ = nullptr;
};
