#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/element_ref.h"
#include "ui/gui_event.h"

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

    // Only notifications (type 0) from an element reach the event table; the handler bound to
    // the event's kind and the element's id answers. Unbound events are not handled and climb on.
    bool OnEvent(UI::GUIEvent* event) override;

    // Shows or hides the window and brings a shown one to the front; plays no sound.
    virtual void Show(bool show);
    virtual bool IsShown() const;
    // The player's open or close: the opposite of the current state, with its sound.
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
    // The window is the element made elsewhere (a template-built window).
    void SetFrame(UI::IGUIElement* frame);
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

    // The window receives the element's events, and `handler` answers those of `kind`.
    using Handler = std::function<bool(UI::GUIEvent&)>;
    void On(UI::IGUIElement* element, UI::GUIEventKind kind, Handler handler);
    // The window receives the element's events (a window that answers them in its own OnEvent).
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

    struct Binding {
        int32_t kind;
        int32_t id;
        Handler handler;
    };

    UI::IGUIElement* FindChild(const char* name, int32_t id) const;
    static UI::IGUIElement* FindBelow(UI::IGUIElement* parent, const char* name);
    void Missing(const char* name, int32_t id);

    std::vector<Binding> bindings_;
    std::vector<UI::ElementRef<UI::IGUIElement>> heard_;
    UI::ElementRef<UI::IGUIElement> frame_;
    std::string layout_;
    bool shown_ = false;
    bool inert_ = false;
    bool takesInput_ = false;
};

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
